#include "files/cp932.h"

#include "toolkit/cp932.h"

namespace tarnwick::files {

EEncodingError::EEncodingError(const std::string& character)
    : Exception(toolkit::Format(
          "文字 %s はファイルの文字コード (Shift-JIS) で表せないため保存できません", {character})) {
}

std::string EncodeCp932(std::string_view utf8) {
  toolkit::Cp932Encoding encoded = toolkit::TryEncodeCp932(utf8);
  if (!encoded.unmappable.empty()) {
    throw EEncodingError(toolkit::DescribeCharacter(encoded.unmappable));
  }
  return std::move(encoded.bytes);
}

std::string DecodeCp932(std::string_view bytes) {
  return toolkit::DecodeCp932(bytes);
}

}  // namespace tarnwick::files
