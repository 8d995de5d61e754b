#include "quizfile/model/codepage.h"

#include <cstdio>

#include "testfiles/cp1251.h"
#include "quizfile/model/utf8converter.h"

namespace quizfile {
namespace {

// The byte 0x98, which Windows-1251 leaves undefined, read back from U+0098 as the
// WHATWG Encoding Standard maps it (see Utf8Converter).
std::optional<char> ByteOf(char32_t character) {
  if (character == kUndefinedByteCharacter) return static_cast<char>(kUndefinedByte);
  return testfiles::Cp1251ByteOf(character);
}

}  // namespace

std::string ToUtf8(std::string_view cp1251) {
  std::string out;
  PlainUtf8().Append(out, cp1251);
  return out;
}

Encoded ToCp1251(std::string_view utf8) {
  Encoded encoded;
  encoded.bytes.reserve(utf8.size());
  for (std::size_t column = 1; !utf8.empty(); ++column) {
    const testfiles::Utf8Character decoded = testfiles::DecodeUtf8(utf8);
    if (decoded.length == 0) {
      encoded.brokenUtf8 = true;
      encoded.bytes.push_back('?');
      utf8.remove_prefix(1);
      continue;
    }
    const std::optional<char> byte = ByteOf(decoded.character);
    encoded.bytes.push_back(byte.value_or('?'));
    if (!byte && !encoded.firstUnmappable) {
      encoded.firstUnmappable = Unmappable{std::string(utf8.substr(0, decoded.length)), column};
    }
    utf8.remove_prefix(decoded.length);
  }
  return encoded;
}

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = testfiles::DecodeUtf8(bytes).length;
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::string CodePointName(std::string_view utf8Character) {
  const testfiles::Utf8Character decoded = testfiles::DecodeUtf8(utf8Character);
  if (decoded.length == 0) return "?";
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(decoded.character));
  return name;
}

}  // namespace quizfile
