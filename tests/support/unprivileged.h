// File permissions that bind even when the tests run as root, who passes every
// permission bit.
#pragma once

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace support {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// While alive, the process's file accesses are checked as the user nobody in the group
// nogroup, with no other groups, when it runs as root; for any other user it changes
// nothing. The whole process switches, so a check in its scope may drive a window.
class CheckedAsNobody {
 public:
  CheckedAsNobody() : wasRoot_(geteuid() == 0) {
    if (!wasRoot_) return;
    const int count = getgroups(0, nullptr);
    if (count < 0) return;
    groups_.resize(static_cast<std::size_t>(count));
    if (getgroups(count, groups_.data()) != count) return;
    group_ = getegid();
    // The group first: once the user is nobody, the group may no longer be changed.
    switched_ = setgroups(0, nullptr) == 0 && setegid(kNogroup) == 0 && seteuid(kNobody) == 0;
    if (!switched_) Restore();
  }
  ~CheckedAsNobody() {
    if (switched_) Restore();
  }
  CheckedAsNobody(const CheckedAsNobody&) = delete;
  CheckedAsNobody& operator=(const CheckedAsNobody&) = delete;

  // Whether permission bits are now enforced.
  bool Enforced() const { return !wasRoot_ || switched_; }

 private:
  void Restore() {
    // A test that could not get its privileges back would report nonsense from here on.
    if (seteuid(0) != 0 || setegid(group_) != 0 || setgroups(groups_.size(), groups_.data()) != 0) {
      std::abort();
    }
  }

  bool wasRoot_;
  bool switched_ = false;
  gid_t group_ = 0;
  std::vector<gid_t> groups_;
};

}  // namespace support
