#include "quizfile/model/codepage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "testfiles/cp1251.h"

namespace quizfile {
namespace {

// One character's UTF-8 (never more than three bytes for Windows-1251) with its length
// in the fourth byte, as one word: a single load and store copy it, the next character
// overwrites what is past this one.
using PackedUtf8 = std::uint32_t;

PackedUtf8 Packed(const std::string& character) {
  std::array<char, 4> bytes{};
  std::copy(character.begin(), character.end(), bytes.begin());
  bytes.back() = static_cast<char>(character.size());
  PackedUtf8 packed = 0;
  std::memcpy(&packed, bytes.data(), sizeof packed);
  return packed;
}

std::size_t LengthOf(PackedUtf8 packed) {
  if constexpr (std::endian::native == std::endian::little) return packed >> 24;
  return packed & 0xFFU;
}

using Utf8Table = std::array<PackedUtf8, 256>;

// The byte Windows-1251 leaves undefined, carried as the WHATWG Encoding Standard maps
// it, so that a text format brings back every stored byte. Only here: the editor's
// shared table keeps refusing a C1 control character as nothing a user means to type.
constexpr unsigned char kUndefinedByte = 0x98;
constexpr char32_t kUndefinedByteCharacter = 0x98;

// Each byte's UTF-8 as the file layer converts it, worked out once.
const Utf8Table& TheUtf8Table() {
  static const Utf8Table table = [] {
    Utf8Table built;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      built[static_cast<std::size_t>(b)] =
          Packed(b == kUndefinedByte ? std::string("\xC2\x98")
                                     : testfiles::Utf8FromCp1251(std::string_view(&byte, 1)));
    }
    return built;
  }();
  return table;
}

std::optional<char> ByteOf(char32_t character) {
  if (character == kUndefinedByteCharacter) return static_cast<char>(kUndefinedByte);
  return testfiles::Cp1251ByteOf(character);
}

}  // namespace

std::string ToUtf8(std::string_view cp1251) {
  std::string out;
  AppendUtf8(out, cp1251);
  return out;
}

void AppendUtf8(std::string& out, std::string_view cp1251) {
  const std::size_t start = out.size();
  out.resize(start + Utf8Room(cp1251.size()));
  char* end = PutUtf8(out.data() + start, cp1251);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

// Unrolled because the loop's own counting was a third of the work for each byte.
char* PutUtf8(char* at, std::string_view cp1251) {
  const Utf8Table& table = TheUtf8Table();
#pragma GCC unroll 4
  for (const char c : cp1251) {
    const PackedUtf8 character = table[static_cast<unsigned char>(c)];
    std::memcpy(at, &character, sizeof character);
    at += LengthOf(character);
  }
  return at;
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
