// UTF-8 out of Windows-1251 bytes, fast: each byte's UTF-8 is looked up in a table
// worked out once. A format that must escape some ASCII characters (GIFT's specials,
// CSV's quote, JSON's quote, backslash and controls) puts its escapes in the table, so
// converting and escaping are one walk over the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quizfile {

class Utf8Converter {
 public:
  // What one byte becomes in place of its UTF-8; at most kLongestPiece bytes.
  struct Escape {
    char byte;
    std::string_view text;
  };
  static constexpr std::size_t kLongestPiece = 7;

  explicit Utf8Converter(std::span<const Escape> escapes = {});

  // The room Put needs for `bytes` Windows-1251 bytes: the longest piece for each, and
  // the spare the last one's whole-word store writes past its end.
  std::size_t Room(std::size_t bytes) const noexcept { return bytes * longest_ + kSpare; }

  // Writes the UTF-8 of `cp1251` at `at`, which has Room for it; the end of what was
  // written.
  char* Put(char* at, std::string_view cp1251) const;

  // The same, appended to `out`.
  void Append(std::string& out, std::string_view cp1251) const;

 private:
  // A byte's piece with its length in the last byte, as one word: a single load and
  // store copy it, and the next piece overwrites what lies past this one.
  using Piece = std::uint64_t;
  static constexpr std::size_t kSpare = sizeof(Piece) - 1;

  std::array<Piece, 256> pieces_{};
  std::size_t longest_ = 0;
};

// The byte Windows-1251 leaves undefined, carried as the WHATWG Encoding Standard maps
// it, so that a text format brings back every stored byte. Only here: the editor's
// shared table keeps refusing a C1 control character as nothing a user means to type.
inline constexpr unsigned char kUndefinedByte = 0x98;
inline constexpr char32_t kUndefinedByteCharacter = 0x98;

// The plain conversion: the undefined byte 0x98 becomes U+0098, nothing is escaped.
const Utf8Converter& PlainUtf8();

}  // namespace quizfile
