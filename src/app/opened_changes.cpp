#include "app/opened_changes.h"

#include <algorithm>

#include "app/setting_titles.h"

namespace tarnwick::app {

namespace {

// A box taller than the screen would hide its OK button: a file whose every
// text is damaged (one saved by an editor in another code page) names this
// many settings per heading and counts the rest.
constexpr size_t kListedPerHeading = 8;

void AddSection(std::string& text, const char* heading, const std::vector<std::string>& titles) {
  if (titles.empty()) return;
  text += "\r\n\r\n";
  text += heading;
  const size_t listed = std::min(titles.size(), kListedPerHeading);
  for (size_t i = 0; i < listed; ++i)
    text += "\r\n[" + titles[i] + "]";
  if (titles.size() > listed) {
    text += "\r\nほか " + std::to_string(titles.size() - listed) + " 件の設定";
  }
}

}  // namespace

OpenedChangesBox DescribeOpenedChanges(const TFormSetDA128& form, const std::string& path,
                                       const std::vector<files::AlteredText>& altered) {
  if (altered.empty()) return {};
  std::vector<std::string> dropped;
  std::vector<std::string> replaced;
  ForEachSetting(form, [&](const SettingView& setting) {
    const auto found = std::find_if(altered.begin(), altered.end(),
                                    [&](const auto& a) { return a.edit == &setting.control; });
    if (found == altered.end()) return;
    if (found->controlCharsDropped) dropped.push_back(setting.title);
    if (found->notCp932) replaced.push_back(setting.title);
  });
  OpenedChangesBox box;
  box.text = "ﾌｧｲﾙ " + path + " の次の設定は、ﾌｧｲﾙにあるとおりには読み込めませんでした。";
  AddSection(box.text, "制御文字を取り除きました:", dropped);
  AddSection(box.text,
             "Shift-JIS (CP932) の文字でないﾊﾞｲﾄを「\xEF\xBF\xBD」で表示しています。"
             "保存する前に入力し直して下さい:",
             replaced);
  // A "�" left in place makes every save fail until it is retyped.
  const bool saveRefused = !replaced.empty();
  box.caption = saveRefused ? "警告" : "情報";
  box.icon = saveRefused ? toolkit::MsgIcon::kWarning : toolkit::MsgIcon::kInformation;
  return box;
}

}  // namespace tarnwick::app
