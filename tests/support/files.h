// Reading and writing whole files directly, to set a scene or look at what landed on disk.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace support {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `count` bytes whose values tell their offsets apart (offset mod 251, plus `salt`).
inline std::string PatternBytes(std::size_t count, unsigned salt = 0) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<char>((i % 251 + salt) & 0xFFU);
  }
  return bytes;
}

}  // namespace support
