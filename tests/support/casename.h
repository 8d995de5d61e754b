// Readable names for the cases of a table, so a test list shows what each case is.
#pragma once

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace support {

// `text` with everything but ASCII letters and digits turned into '_': gtest takes only
// letters, digits and underscores in a name.
inline std::string NameSafe(std::string_view text) {
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    name += (byte < 0x80 && std::isalnum(byte)) ? c : '_';
  }
  return name;
}

// "3_QUIZSMITH_EXE" for case 3 holding "QUIZSMITH.EXE", unique even where texts repeat.
inline std::string CaseName(std::size_t index, std::string_view text) {
  return std::to_string(index) + NameSafe(text);
}

// Prints a case as its name-safe `what`.
inline void PrintCaseName(std::string_view what, std::ostream* os) { *os << NameSafe(what); }

}  // namespace support
