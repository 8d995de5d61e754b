// Readable names for the cases of a parameterised test, made of what each case holds.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace support {

// "3_QUIZSMITH_EXE" for case 3 holding "QUIZSMITH.EXE": gtest takes only letters,
// digits and underscores.
inline std::string CaseName(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    name += (byte < 0x80 && std::isalnum(byte)) ? c : '_';
  }
  return name;
}

}  // namespace support
