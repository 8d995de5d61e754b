// File permissions that bind even when the tests run as root.
#pragma once

#include <unistd.h>

namespace support {

// While alive, the process's file accesses are checked as the user nobody when it runs
// as root (root passes every permission bit); for any other user it changes nothing.
class CheckedAsNobody {
 public:
  CheckedAsNobody() : wasRoot_(geteuid() == 0) {
    if (wasRoot_) switched_ = seteuid(kNobody) == 0;
  }
  ~CheckedAsNobody() {
    if (switched_) static_cast<void>(seteuid(0));
  }
  CheckedAsNobody(const CheckedAsNobody&) = delete;
  CheckedAsNobody& operator=(const CheckedAsNobody&) = delete;

  // Whether permission bits are now enforced.
  bool Enforced() const { return !wasRoot_ || switched_; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool wasRoot_;
  bool switched_ = false;
};

}  // namespace support
