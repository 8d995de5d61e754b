// Conversions between the windows' Unicode text (UTF-8) and the test files'
// single-byte Windows-1251 text. Neither conversion can fail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace testfiles {

// Windows-1251 bytes of `utf8`; a character the code page lacks becomes '?'.
std::string Cp1251FromUtf8(std::string_view utf8);

// UTF-8 text of Windows-1251 `bytes`; the one byte the code page leaves undefined
// becomes U+FFFD.
std::string Utf8FromCp1251(std::string_view bytes);

// The character that starts `utf8` and its length in bytes; length 0 when no well-formed
// UTF-8 sequence starts there (a stray byte, a cut or overlong sequence, a surrogate).
struct Utf8Character {
  char32_t character = 0;
  std::size_t length = 0;
};
Utf8Character DecodeUtf8(std::string_view utf8);

// The Windows-1251 byte of `character`, if the code page has it.
std::optional<char> Cp1251ByteOf(char32_t character);

}  // namespace testfiles
