// Conversions between the windows' Unicode text (UTF-8) and the test files'
// single-byte Windows-1251 text. Neither conversion can fail.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Windows-1251 bytes of `utf8`; a character the code page lacks becomes '?'.
std::string Cp1251FromUtf8(std::string_view utf8);

// UTF-8 text of Windows-1251 `bytes`; the one byte the code page leaves undefined
// becomes U+FFFD.
std::string Utf8FromCp1251(std::string_view bytes);

}  // namespace common
