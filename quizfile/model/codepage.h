// Windows-1251 to UTF-8 and back for whole tests, over the file layer's conversion: the
// way out is Utf8Converter's; the way in says which character the code page lacks and
// where.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quizfile {

// UTF-8 of Windows-1251 bytes; the undefined byte 0x98 becomes U+0098, and back.
std::string ToUtf8(std::string_view cp1251);

struct Unmappable {
  std::string character;   // its UTF-8 bytes
  std::size_t column = 0;  // 1-based, in characters
};

struct Encoded {
  std::string bytes;  // Windows-1251, '?' for each unmappable character
  std::optional<Unmappable> firstUnmappable;
  bool brokenUtf8 = false;  // a byte that starts no UTF-8 character
};

// Windows-1251 bytes of UTF-8 text.
Encoded ToCp1251(std::string_view utf8);

// Whether `bytes` are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// The character name a user can search for: "U+20AC".
std::string CodePointName(std::string_view utf8Character);

}  // namespace quizfile
