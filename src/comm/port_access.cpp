#include "comm/port_access.h"

#include "toolkit/errors.h"

namespace tarnwick::comm {

std::string AccessSummary(const PortAccess& access) {
  switch (access.problem) {
    case AccessProblem::kNone:
      return {};
    case AccessProblem::kMissing:
      return "デバイスがありません";
    case AccessProblem::kNotInGroup:
    case AccessProblem::kGroupNeedsNewLogin:
    case AccessProblem::kDenied:
      return "開く権限がありません";
  }
  return {};
}

std::string AccessAdvice(const PortAccess& access, const std::string& path) {
  using toolkit::Format;
  switch (access.problem) {
    case AccessProblem::kNotInGroup:
      return Format(
          "%s を開く権限がありません。このユーザーは %s グループに入っていません。"
          "グループに加えて (sudo adduser ユーザー名 %s) ログインし直して下さい。",
          {path, access.group, access.group});
    case AccessProblem::kGroupNeedsNewLogin:
      return Format(
          "%s を開く権限がありません。%s グループへの参加はログインし直すまで効きません。",
          {path, access.group});
    case AccessProblem::kDenied:
      return Format("%s を開く権限がありません。", {path});
    case AccessProblem::kNone:
    case AccessProblem::kMissing:
      break;
  }
  return {};
}

}  // namespace tarnwick::comm
