// Mounts for real faults: a tiny file system that fills up, a read-only view of a folder.
// Each is undone at the end of its scope; without the right to mount, Mounted() is false.
#pragma once

#include <sys/mount.h>

#include <string>
#include <utility>

namespace support {

class ScopedMount {
 public:
  // A tmpfs of `size` (as mount(8) writes it, "64k") on the folder `target`.
  static ScopedMount SmallDisk(const std::string& target, const std::string& size) {
    ScopedMount m(target);
    const std::string options = "size=" + size;
    m.mounted_ = mount("tmpfs", target.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return m;
  }

  // The folder `source` seen read-only at the folder `target`.
  static ScopedMount ReadOnlyView(const std::string& source, const std::string& target) {
    ScopedMount m(target);
    if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) return m;
    m.mounted_ = true;
    if (mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      umount(target.c_str());
      m.mounted_ = false;
    }
    return m;
  }

  ScopedMount(ScopedMount&& other) noexcept : target_(other.target_), mounted_(other.mounted_) {
    other.mounted_ = false;
  }
  ScopedMount& operator=(ScopedMount&&) = delete;
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ~ScopedMount() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  }

  bool Mounted() const { return mounted_; }

 private:
  explicit ScopedMount(std::string target) : target_(std::move(target)) {}
  std::string target_;
  bool mounted_ = false;
};

}  // namespace support
