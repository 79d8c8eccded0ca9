#pragma once

#include <string>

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

// Whether path can be opened, as far as can be told without opening it.
PortAccess CheckPortAccess(const std::string& path);

// A few words for beside the port ("開く権限がありません"), empty when nothing is wrong.
std::string AccessSummary(const PortAccess& access);
// What the user can do about a permission problem with path, in a sentence
// or two; empty for a missing device or none.
std::string AccessAdvice(const PortAccess& access, const std::string& path);

// Why opening path failed with the system's error systemError (errno, or
// GetLastError on Windows), for the user: "path: reason", then on Linux for
// a permission error what to do about it. Another program's hold on the
// port (EWOULDBLOCK from flock, ERROR_ACCESS_DENIED on Windows) is said as
// such.
std::string OpenFailureDetail(const std::string& path, int systemError);

}  // namespace tarnwick::comm
