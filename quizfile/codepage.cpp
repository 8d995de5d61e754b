/*
 * Converts text between Windows-1251 and UTF-8 with tables built once, at first use, from
 * common::Utf8FromCp1251. Towards UTF-8 each byte picks a packed word that is stored whole.
 * Towards Windows-1251 DecodeOne checks and decodes one character at a time, and a reverse map
 * gives its byte, or '?' stands in. IsUtf8 and CodePointName use the same decoder, so they agree
 * with the conversion on what is well formed.
 */
#include "quizfile/codepage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "common/cp1251.h"

namespace quizfile {
namespace {

// One character's UTF-8 (never more than three bytes for Windows-1251) with its length
// in the fourth byte, as one word: a single load and store copy it, the next character
// overwrites what is past this one.
using Utf8Character = std::uint32_t;

// The bytes D0 90 are laid out as D0 90 00 02, which a little-endian machine reads as 0x020090D0.
// A character of four bytes would lose its last one to the length.
Utf8Character Packed(const std::string& character) {
  std::array<char, 4> bytes{};
  std::copy(character.begin(), character.end(), bytes.begin());
  bytes.back() = static_cast<char>(character.size());
  Utf8Character packed = 0;
  std::memcpy(&packed, bytes.data(), sizeof packed);
  return packed;
}

// The length has the highest address, so it is the top byte of a little-endian word and the lowest
// of a big-endian one.
std::size_t LengthOf(Utf8Character packed) {
  if constexpr (std::endian::native == std::endian::little) return packed >> 24;
  return packed & 0xFFU;
}

struct Tables {
  std::array<std::string, 256> utf8;
  std::array<Utf8Character, 256> utf8Characters;
  std::unordered_map<char32_t, char> cp1251;
};

// Plain char may be signed, and 0xD0 would then compare as a negative number.
unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Length and code point of the well-formed UTF-8 character starting `s`; length 0
// when none starts there.
std::size_t DecodeOne(std::string_view s, char32_t& codePoint) {
  if (s.empty()) return 0;
  const unsigned char lead = Byte(s, 0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0FU;
    // Only the second byte's range narrows: below A0 after E0 is an overlong form, above 9F after
    // ED a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07U;
    // These limits keep four-byte characters within U+10000 to U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so that no byte past the end is read.
  if (s.size() < length || Byte(s, 1) < low || Byte(s, 1) > high) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (i > 1 && (Byte(s, i) < 0x80 || Byte(s, i) > 0xBF)) return 0;
    // Six bits join per byte: E2 84 96 goes from 0x2 to 0x84 to 0x2116.
    codePoint = (codePoint << 6) | (Byte(s, i) & 0x3FU);
  }
  return length;
}

const Tables& TheTables() {
  static const Tables tables = [] {
    Tables built;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      built.utf8[static_cast<std::size_t>(b)] = common::Utf8FromCp1251(std::string_view(&byte, 1));
      char32_t codePoint = 0;
      const std::string& character = built.utf8[static_cast<std::size_t>(b)];
      built.utf8Characters[static_cast<std::size_t>(b)] = Packed(character);
      // 0x98 has no character assigned in Windows-1251, so it stays out of the reverse map.
      if (b != 0x98 && DecodeOne(character, codePoint) == character.size()) {
        built.cp1251.emplace(codePoint, byte);
      }
    }
    return built;
  }();
  return tables;
}

}  // namespace

std::string ToUtf8(std::string_view cp1251) {
  std::string out;
  AppendUtf8(out, cp1251);
  return out;
}

void AppendUtf8(std::string& out, std::string_view cp1251) {
  const std::size_t start = out.size();
  // Resizing may move the buffer, so cp1251 must not view into out.
  out.resize(start + Utf8Room(cp1251.size()));
  char* end = PutUtf8(out.data() + start, cp1251);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

// Unrolled because the loop's own counting was a third of the work for each byte.
char* PutUtf8(char* at, std::string_view cp1251) {
  const std::array<Utf8Character, 256>& characters = TheTables().utf8Characters;
#pragma GCC unroll 4
  for (const char c : cp1251) {
    const Utf8Character character = characters[static_cast<unsigned char>(c)];
    // Four bytes are written even for a shorter character, so n input bytes can need room for 3n +
    // 1.
    std::memcpy(at, &character, sizeof character);
    at += LengthOf(character);
  }
  return at;
}

Encoded ToCp1251(std::string_view utf8) {
  const Tables& tables = TheTables();
  Encoded encoded;
  encoded.bytes.reserve(utf8.size());
  for (std::size_t column = 1; !utf8.empty(); ++column) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeOne(utf8, codePoint);
    if (length == 0) {
      encoded.brokenUtf8 = true;
      encoded.bytes.push_back('?');
      // Dropping a single byte lets decoding resume at the next one: D0 41 becomes '?' and then
      // 'A'.
      utf8.remove_prefix(1);
      continue;
    }
    if (codePoint < 0x80) {
      encoded.bytes.push_back(static_cast<char>(codePoint));
      utf8.remove_prefix(1);
      continue;
    }
    const auto found = tables.cp1251.find(codePoint);
    if (found != tables.cp1251.end()) {
      encoded.bytes.push_back(found->second);
    } else {
      encoded.bytes.push_back('?');
      if (!encoded.firstUnmappable) {
        // The column counts characters from 1, not bytes, and a broken byte counts as one.
        encoded.firstUnmappable = Unmappable{std::string(utf8.substr(0, length)), column};
      }
    }
    utf8.remove_prefix(length);
  }
  return encoded;
}

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeOne(bytes, codePoint);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

// Names the first character alone and ignores what follows; four hex digits are the minimum, so
// U+1F600 gets five.
std::string CodePointName(std::string_view utf8Character) {
  char32_t codePoint = 0;
  if (DecodeOne(utf8Character, codePoint) == 0) return "?";
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace quizfile
