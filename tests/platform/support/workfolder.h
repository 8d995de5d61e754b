// A test that works in a fresh temporary folder as its current directory, as the programs
// resolve relative test names against theirs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/platform/support/tempfolder.h"

namespace testsupport {

class InWorkFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  TempFolder folder;

 private:
  std::filesystem::path saved_;
};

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

// Whether anything is there under `name`; a name the system refuses names nothing.
inline bool Exists(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::exists(name, ignored);
}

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

}  // namespace testsupport
