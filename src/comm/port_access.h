#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarnwick::comm {

// Why this process could not open a serial device for reading and writing.
enum class AccessProblem {
  kNone,
  kMissing,
  // The device's group may use it and the user is not a member.
  kNotInGroup,
  // The user was added to that group after logging in: the running session
  // does not have it yet.
  kGroupNeedsNewLogin,
  // Denied for a reason a group would not cure.
  kDenied,
};

struct PortAccess {
  AccessProblem problem = AccessProblem::kNone;
  std::string group;  // the device's group, by name where it has one
};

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
inline PortAccess CheckPortAccess(const std::string& path) {
  return JudgeAccess(GatherAccessFacts(path));
}

// A few words for beside the port ("開く権限がありません"), empty when nothing is wrong.
std::string AccessSummary(const PortAccess& access);
// What the user can do about a permission problem with path, in a sentence
// or two; empty for a missing device or none.
std::string AccessAdvice(const PortAccess& access, const std::string& path);

// Why opening path failed with the system's error systemError, for the user:
// "path: reason", then for a permission error what to do about it. Another
// program's lock (EWOULDBLOCK from flock) is said as such.
std::string OpenFailureDetail(const std::string& path, int systemError);

}  // namespace tarnwick::comm
