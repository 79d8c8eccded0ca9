#include "comm/port_access_posix.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tarnwick::comm {

namespace {

bool Contains(const std::vector<gid_t>& groups, gid_t group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::vector<gid_t> ProcessGroups() {
  std::vector<gid_t> groups{getegid()};
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> more(static_cast<size_t>(count));
    const int got = getgroups(count, more.data());
    if (got > 0) groups.insert(groups.end(), more.begin(), more.begin() + got);
  }
  return groups;
}

std::vector<gid_t> AccountGroups() {
  const passwd* user = getpwuid(geteuid());
  if (user == nullptr) return {};
  int count = 32;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
    // count now says how many there are.
    groups.resize(static_cast<size_t>(count));
    if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) return {};
  }
  groups.resize(static_cast<size_t>(count));
  return groups;
}

}  // namespace

AccessFacts GatherAccessFacts(const std::string& path) {
  AccessFacts facts;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return facts;
  facts.exists = true;
  facts.readWrite = faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
  facts.mode = info.st_mode;
  facts.deviceGroup = info.st_gid;
  if (const group* g = getgrgid(info.st_gid)) {
    facts.groupName = g->gr_name;
  } else {
    facts.groupName = std::to_string(info.st_gid);
  }
  // Only a denial needs the groups explained.
  if (!facts.readWrite) {
    facts.processGroups = ProcessGroups();
    facts.accountGroups = AccountGroups();
  }
  return facts;
}

PortAccess JudgeAccess(const AccessFacts& facts) {
  if (!facts.exists) return {AccessProblem::kMissing, {}};
  if (facts.readWrite) return {AccessProblem::kNone, {}};
  const bool groupMayUse = (facts.mode & S_IRGRP) && (facts.mode & S_IWGRP);
  if (groupMayUse && !Contains(facts.processGroups, facts.deviceGroup)) {
    return {Contains(facts.accountGroups, facts.deviceGroup) ? AccessProblem::kGroupNeedsNewLogin
                                                             : AccessProblem::kNotInGroup,
            facts.groupName};
  }
  return {AccessProblem::kDenied, facts.groupName};
}

PortAccess CheckPortAccess(const std::string& path) {
  return JudgeAccess(GatherAccessFacts(path));
}

std::string OpenFailureDetail(const std::string& path, int systemError) {
  if (systemError == EWOULDBLOCK) return path + ": 別のプログラムが開いています";
  std::string detail = path + ": " + std::generic_category().message(systemError);
  if (systemError != EACCES && systemError != EPERM) return detail;
  std::string advice = AccessAdvice(CheckPortAccess(path), path);
  // The facts may not show why (a device that went away meanwhile, a
  // security module): serial devices on Debian are the dialout group's.
  if (advice.empty())
    advice = "dialout グループに加えて (sudo adduser ユーザー名 dialout) ログインし直して下さい。";
  return detail + "\n" + advice;
}

}  // namespace tarnwick::comm
