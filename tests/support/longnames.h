// Relative names of a chosen length, to test the edges of what a name may be.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace support {

// A relative name of exactly `length` characters, each `unit` (one character in UTF-8),
// laid out as folders of 50 characters so that no part exceeds what the system allows;
// the folders are made when `makeFolders`.
inline std::string NameOfLength(std::size_t length, const std::string& unit = "n",
                                bool makeFolders = true) {
  std::string name;
  std::size_t count = 0;
  while (count < length) {
    if (count % 51 == 50 && count + 1 < length) {
      if (makeFolders) std::filesystem::create_directory(name);
      name += '/';
    } else {
      name += unit;
    }
    ++count;
  }
  return name;
}

}  // namespace support
