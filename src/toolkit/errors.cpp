#include "toolkit/errors.h"

#include <climits>
#include <new>

namespace tarnwick::toolkit {

EFOpenError::EFOpenError(const std::string& path)
    : Exception(Format("ﾌｧｲﾙ %s は開けません", {path})) {}

EFOpenError::EFOpenError(const std::string& pattern, const std::string& path)
    : Exception(Format(pattern, {path})) {}

EFTooLargeError::EFTooLargeError(const std::string& path)
    : EFOpenError("ﾌｧｲﾙ %s は大きすぎるため開けません (16 MiB まで)", path) {}

EFCreateError::EFCreateError(const std::string& path)
    : Exception(Format("ﾌｧｲﾙ %s を作成できません", {path})) {}

EFCreateError::EFCreateError(const std::string& pattern, const std::string& path)
    : Exception(Format(pattern, {path})) {}

EFOutOfMemoryError::EFOutOfMemoryError(const std::string& path)
    : EFOpenError("ﾌｧｲﾙ %s は開けません (ﾒﾓﾘが足りません)", path) {}

EFTooLargeToSaveError::EFTooLargeToSaveError(const std::string& path)
    : EFCreateError("ﾌｧｲﾙ %s は大きすぎるため保存できません (16 MiB まで)", path) {}

EFHalfWrittenError::EFHalfWrittenError(const std::string& path)
    : EFCreateError(
          "ﾌｧｲﾙ %s への書き込みが途中で失敗しました。ﾌｧｲﾙの内容が壊れている可能性があります",
          path) {}

EConvertError::EConvertError(const std::string& text)
    : Exception(Format("'%s' は整数ではありません", {text})) {}

std::string UserText(const std::exception& error) {
  // The library's name for it means nothing to a user.
  if (dynamic_cast<const std::bad_alloc*>(&error)) return "ﾒﾓﾘが足りないため続けられません";
  return error.what();
}

std::string Format(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
        next < args.size()) {
      out += args[next++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

int StrToInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) throw EConvertError(text);
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') throw EConvertError(text);
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) throw EConvertError(text);
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) throw EConvertError(text);
  return static_cast<int>(value);
}

}  // namespace tarnwick::toolkit
