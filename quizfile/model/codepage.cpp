#include "quizfile/model/codepage.h"

#include <array>
#include <cstdio>

#include "testfiles/cp1251.h"
#include "quizfile/model/utf8converter.h"

namespace quizfile {
namespace {

// Every character Windows-1251 has stands below U+2123 (the trade mark sign), so a
// table of the characters up to it, worked out once from the file layer's conversion,
// answers each character with one look; a million questions' characters are looked up.
class ByteTable {
 public:
  static constexpr char32_t kEnd = 0x2123;

  ByteTable() {
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      const char byte = static_cast<char>(b);
      const std::string utf8 = testfiles::Utf8FromCp1251(std::string_view(&byte, 1));
      const testfiles::Utf8Character decoded = testfiles::DecodeUtf8(utf8);
      if (decoded.length != 0 && decoded.character < kEnd && decoded.character >= 0x80) {
        bytes_[decoded.character] = static_cast<unsigned char>(b);
      }
    }
    // The byte 0x98, which Windows-1251 leaves undefined, read back from U+0098 as the
    // WHATWG Encoding Standard maps it (see Utf8Converter).
    bytes_[kUndefinedByteCharacter] = kUndefinedByte;
  }

  std::optional<char> ByteOf(char32_t character) const {
    if (character < 0x80) return static_cast<char>(character);
    if (character >= kEnd || bytes_[character] == 0) return std::nullopt;
    return static_cast<char>(bytes_[character]);
  }

 private:
  std::array<unsigned char, kEnd> bytes_{};  // 0: none, as no character above ASCII has it
};

const ByteTable& Bytes() {
  static const ByteTable table;
  return table;
}

// The character at the start of `utf8`: two-byte characters (all of Cyrillic) decoded
// here, the rest by the file layer, which tells every malformed sequence.
testfiles::Utf8Character Decode(std::string_view utf8) {
  if (utf8.size() >= 2) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const auto next = static_cast<unsigned char>(utf8[1]);
    if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0U) == 0x80U) {
      return {static_cast<char32_t>(((lead & 0x1FU) << 6U) | (next & 0x3FU)), 2};
    }
  }
  return testfiles::DecodeUtf8(utf8);
}

}  // namespace

std::string ToUtf8(std::string_view cp1251) {
  std::string out;
  PlainUtf8().Append(out, cp1251);
  return out;
}

// One byte for each character, which is never more than its UTF-8; ASCII passes as it is.
Encoded ToCp1251(std::string_view utf8) {
  const ByteTable& table = Bytes();
  Encoded encoded;
  encoded.bytes.resize(utf8.size());
  char* out = encoded.bytes.data();
  for (std::size_t column = 1; !utf8.empty(); ++column) {
    if (static_cast<unsigned char>(utf8.front()) < 0x80) {
      *out++ = utf8.front();
      utf8.remove_prefix(1);
      continue;
    }
    const testfiles::Utf8Character decoded = Decode(utf8);
    if (decoded.length == 0) {
      encoded.brokenUtf8 = true;
      *out++ = '?';
      utf8.remove_prefix(1);
      continue;
    }
    const std::optional<char> byte = table.ByteOf(decoded.character);
    *out++ = byte.value_or('?');
    if (!byte && !encoded.firstUnmappable) {
      encoded.firstUnmappable = Unmappable{std::string(utf8.substr(0, decoded.length)), column};
    }
    utf8.remove_prefix(decoded.length);
  }
  encoded.bytes.resize(static_cast<std::size_t>(out - encoded.bytes.data()));
  return encoded;
}

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    if (static_cast<unsigned char>(bytes.front()) < 0x80) {
      bytes.remove_prefix(1);
      continue;
    }
    const std::size_t length = Decode(bytes).length;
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
