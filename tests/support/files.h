// Reading and writing whole files directly, to set a scene or look at what landed on disk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/writerlocks.h"

namespace support {

// The whole content of `path`; empty when it can't be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` as the whole content of `path`; false when that fails.
inline bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// Whether anything is there under `name`; a name the system refuses names nothing.
inline bool Exists(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::exists(name, ignored);
}

// `count` bytes whose values tell their offsets apart (offset mod 251, plus `salt`).
inline std::string PatternBytes(std::size_t count, unsigned salt = 0) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<char>((i % 251 + salt) & 0xFFU);
  }
  return bytes;
}

// The names in `folder`, sorted, but for the hidden file the programs that write tests
// keep their locks in: once made it stays, as a lock file must.
inline std::vector<std::string> NamesBesideTests(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!platform::IsWriterLocksName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace support
