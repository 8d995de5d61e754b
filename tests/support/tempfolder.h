// A fresh folder under the system's temporary folder, removed with all it holds; for the
// tests that name their files relatively, as the programs do, it is also the current
// directory while it lives.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace support {

class TempFolder {
 public:
  enum class Use { Apart, AsCurrentDir };

  explicit TempFolder(Use use = Use::Apart) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quiztest.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (use == Use::Apart) return;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    // Give back the rights a test took away, or removal would fail as a non-root user.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored)) chmod(it->path().c_str(), 0700);
    }
    chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // the current directory to go back to, if it was changed
};

// A test that works in its own temporary folder as the current directory.
class InTempFolder : public ::testing::Test {
 protected:
  TempFolder folder{TempFolder::Use::AsCurrentDir};
};

}  // namespace support
