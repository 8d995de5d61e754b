/*
 * Builds a table of each Windows-1251 byte's UTF-8 or escape, then converts text with one lookup
 * and one eight-byte store per byte. The constructor also records the longest piece, from which
 * Room sizes the buffer Put fills; Append does that sizing itself.
 */
#include "quizfile/model/utf8converter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "testfiles/cp1251.h"

namespace quizfile {
namespace {

// Text must fit in seven bytes, as the eighth holds the length: a doubled quote becomes 22 22 00
// 00 00 00 00 02, and LengthOf gives 2.
std::uint64_t Packed(std::string_view text) {
  std::array<char, 8> bytes{};
  std::copy(text.begin(), text.end(), bytes.begin());
  bytes.back() = static_cast<char>(text.size());
  std::uint64_t packed = 0;
  std::memcpy(&packed, bytes.data(), sizeof packed);
  return packed;
}

std::size_t LengthOf(std::uint64_t packed) {
  if constexpr (std::endian::native == std::endian::little) return packed >> 56;
  return packed & 0xFFU;
}

}  // namespace

// Each byte's UTF-8 as the file layer converts it (0x98 aside), then the escapes over it.
Utf8Converter::Utf8Converter(std::span<const Escape> escapes) {
  for (std::size_t b = 0; b < pieces_.size(); ++b) {
    const char byte = static_cast<char>(b);
    const std::string utf8 =
        b == kUndefinedByte ? "\xC2\x98" : testfiles::Utf8FromCp1251(std::string_view(&byte, 1));
    pieces_[b] = Packed(utf8);
    longest_ = std::max(longest_, utf8.size());
  }
  for (const Escape& escape : escapes) {
    const std::string_view text = escape.text.substr(0, kLongestPiece);
    pieces_[static_cast<unsigned char>(escape.byte)] = Packed(text);
    // The maximum never shrinks when an escape replaces a longer piece, so Room may overestimate
    // but not fall short.
    longest_ = std::max(longest_, text.size());
  }
}

// Unrolled because the loop's own counting was a third of the work for each byte.
char* Utf8Converter::Put(char* at, std::string_view cp1251) const {
#pragma GCC unroll 4
  for (const char c : cp1251) {
    const Piece piece = pieces_[static_cast<unsigned char>(c)];
    std::memcpy(at, &piece, sizeof piece);
    at += LengthOf(piece);
  }
  return at;
}

void Utf8Converter::Append(std::string& out, std::string_view cp1251) const {
  const std::size_t start = out.size();
  // With longest_ at 3, three bytes get 3 * 3 + 7 = 16, trimmed below. This may move the buffer,
  // so cp1251 must not point into out.
  out.resize(start + Room(cp1251.size()));
  char* end = Put(out.data() + start, cp1251);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

const Utf8Converter& PlainUtf8() {
  static const Utf8Converter plain;
  return plain;
}

}  // namespace quizfile
