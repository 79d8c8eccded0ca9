#include "files/cp932.h"

#include "toolkit/cp932.h"

namespace tarnwick::files {

EEncodingError::EEncodingError(std::string character, const std::string& where)
    : Exception(
          (where.empty() ? std::string() : "[" + where + "] の") +
          toolkit::Format("文字 %s はファイルの文字コード (Shift-JIS) で表せないため保存できません",
                          {toolkit::DescribeCharacter(character)})),
      character_(std::move(character)) {}

std::string EncodeCp932(std::string_view utf8) {
  toolkit::Cp932Encoding encoded = toolkit::TryEncodeCp932(utf8);
  if (!encoded.unmappable.empty()) {
    throw EEncodingError(encoded.unmappable);
  }
  return std::move(encoded.bytes);
}

std::string DecodeCp932(std::string_view bytes) {
  return toolkit::DecodeCp932(bytes);
}

}  // namespace tarnwick::files
