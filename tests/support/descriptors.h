// The descriptors this process holds, to see what a program leaves open.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace support {

// Descriptors this process holds now.
inline std::size_t OpenDescriptorCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++n;
  }
  return n;
}

// How many of this process's descriptors are open on the file `name`.
inline int OpenDescriptorsTo(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path target = fs::weakly_canonical(fs::absolute(name));
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path link = fs::read_symlink(entry.path(), error);
    if (!error && link == target) ++count;
  }
  return count;
}

}  // namespace support
