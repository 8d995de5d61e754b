#include "testfiles/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace testfiles {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The characters of the bytes 0x80–0xFF; 0x98 is the one the code page leaves undefined.
// A fixed table rather than the C library's converters: it cannot fail at run time and
// needs no locale data installed.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

struct Encoding {
  char16_t character;
  unsigned char byte;
};

// The same table turned round and sorted by character, for a binary search.
constexpr std::array<Encoding, 127> SortedEncodings() {
  std::array<Encoding, 127> encodings{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == kReplacementCharacter) continue;
    encodings[n++] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
  }
  std::sort(encodings.begin(), encodings.end(),
            [](const Encoding& a, const Encoding& b) { return a.character < b.character; });
  return encodings;
}

constexpr std::array<Encoding, 127> kEncodings = SortedEncodings();

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

void AppendUtf8(char32_t character, std::string& out) {
  if (character < 0x80) {
    out.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (character >> 6)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    // Every character of the code page lies below U+10000.
    out.push_back(static_cast<char>(0xE0 | (character >> 12)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
}

}  // namespace

std::optional<char> Cp1251ByteOf(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  const auto* found = std::lower_bound(
      kEncodings.begin(), kEncodings.end(), character,
      [](const Encoding& e, char32_t c) { return static_cast<char32_t>(e.character) < c; });
  if (found == kEncodings.end() || found->character != character) return std::nullopt;
  return static_cast<char>(found->byte);
}

// Overlong forms, surrogates and cut sequences are not well-formed, so a character the
// code page lacks is told apart from broken input.
Utf8Character DecodeUtf8(std::string_view s) {
  if (s.empty()) return {};
  const unsigned char lead = Byte(s, 0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t character = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0FU;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07U;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (s.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = Byte(s, i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
    character = (character << 6) | (next & 0x3FU);
  }
  return {character, length};
}

// What the code page lacks becomes '?', one per character; a broken byte likewise.
std::string Cp1251FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Character decoded = DecodeUtf8(utf8);
    const std::optional<char> byte =
        decoded.length == 0 ? std::nullopt : Cp1251ByteOf(decoded.character);
    out.push_back(byte.value_or('?'));
    utf8.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
  }
  return out;
}

std::string Utf8FromCp1251(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(byte < 0x80 ? byte : kUpperHalf[byte - 0x80U], out);
  }
  return out;
}

}  // namespace testfiles
