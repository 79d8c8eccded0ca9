// How Linux tells why a device may not be opened: from its mode and group
// and the process's and the user's groups.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "comm/port_access.h"

namespace tarnwick::comm {

// What the verdict is made from, gathered from the system apart from the
// judgement so that every combination can be tried.
struct AccessFacts {
  bool exists = false;
  bool readWrite = false;  // the effective IDs may open it for reading and writing
  mode_t mode = 0;
  gid_t deviceGroup = 0;
  std::string groupName;
  std::vector<gid_t> processGroups;  // the effective group and the supplementary ones
  std::vector<gid_t> accountGroups;  // the user's groups as the group database lists them
};

AccessFacts GatherAccessFacts(const std::string& path);
PortAccess JudgeAccess(const AccessFacts& facts);

}  // namespace tarnwick::comm
