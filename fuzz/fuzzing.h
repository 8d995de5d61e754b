// What both fuzz targets need: a broken invariant that aborts with its name, and the
// name of a test in a temporary folder kept for the whole run.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzzing {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// The folder the test files are written to; removed at exit.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quizfuzz.XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  std::string TestName() const { return (path_ / "test").string(); }

 private:
  std::filesystem::path path_;
};

inline const std::string& TestName() {
  static const WorkFolder folder;
  static const std::string name = folder.TestName();
  return name;
}

}  // namespace fuzzing
