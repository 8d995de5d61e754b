// Real accounts of the system, for scenes in a folder several people share: a teacher and
// a student, each working in a process of their own with the rights the system gives them.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/childprocess.h"

namespace support {

struct Account {
  uid_t uid;
  gid_t gid;
  const char* login;
};

// Accounts every Debian system has, neither of which may pass a permission bit.
inline constexpr Account kStudent{65534, 65534, "nobody"};
inline constexpr Account kTeacher{1, 1, "daemon"};

// Whether this process may act as other accounts (it runs as root).
inline bool CanActAsOthers() { return geteuid() == 0; }

// The value `work` returns, computed in a child process that is `account` alone (real and
// effective, no other groups but `extraGroup` when given); nothing when it could not be.
inline std::optional<std::int32_t> RunAs(const Account& account,
                                         const std::function<std::int32_t()>& work,
                                         std::optional<gid_t> extraGroup = std::nullopt) {
  return RunInChild([&]() -> std::int32_t {
    const gid_t groups[1] = {extraGroup.value_or(account.gid)};
    if (setgroups(1, groups) != 0 || setresgid(account.gid, account.gid, account.gid) != 0 ||
        setresuid(account.uid, account.uid, account.uid) != 0) {
      _exit(4);
    }
    return work();
  });
}

// Makes `path` a folder owned by `owner` with `mode` (set after, so the umask takes none of it).
inline bool MakeFolder(const std::string& path, uid_t owner, gid_t group, mode_t mode) {
  return mkdir(path.c_str(), 0700) == 0 && chown(path.c_str(), owner, group) == 0 &&
         chmod(path.c_str(), mode) == 0;
}

// What LockHolder's `operation` may be besides flock(2)'s LOCK_EX and LOCK_SH: a POSIX
// read lock over the whole file, as byte-range tools take through a descriptor opened for
// reading.
inline constexpr int kReadRangeLock = 0x100;

// A process of `account` that holds a lock until the holder is destroyed: `take`, run in
// that process, takes it and says whether it could.
class LockHolder {
 public:
  LockHolder(const Account& account, const std::function<bool()>& take) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release_[1]);
      const gid_t groups[1] = {account.gid};
      if (setgroups(1, groups) != 0 || setresgid(account.gid, account.gid, account.gid) != 0 ||
          setresuid(account.uid, account.uid, account.uid) != 0) {
        _exit(4);
      }
      const char held = take() ? 1 : 0;
      if (write(ready[1], &held, 1) != 1) _exit(5);
      char ignored = 0;
      while (read(release_[0], &ignored, 1) < 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release_[0]);
    char held = 0;
    held_ = read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
  }
  // A lock on `path` (a folder or a file the account may read) opened for reading: what
  // `flock -x PATH sleep 600` does, or a read lock over its bytes (kReadRangeLock).
  LockHolder(const Account& account, const std::string& path, int operation)
      : LockHolder(account, [path, operation] {
          const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
          if (fd < 0) return false;
          if (operation != kReadRangeLock) return flock(fd, operation) == 0;
          struct flock range = {};
          range.l_type = F_RDLCK;
          range.l_whence = SEEK_SET;
          return fcntl(fd, F_SETLK, &range) == 0;
        }) {}
  ~LockHolder() {
    if (pid_ <= 0) return;
    close(release_[1]);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether the other process holds the lock now.
  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool held_ = false;
};

// Lets a holder go after a few seconds, should the window under test still be waiting on
// its lock then, and says whether it had to: how a test sees that a window's thread never
// waits on another account's lock, without timing it.
class LockRescue {
 public:
  explicit LockRescue(std::optional<support::LockHolder>& holder)
      : thread_([this, &holder] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(5), [this] { return finished_; })) {
            fired_ = true;
            holder.reset();
          }
        }) {}
  ~LockRescue() { Finish(); }
  LockRescue(const LockRescue&) = delete;
  LockRescue& operator=(const LockRescue&) = delete;

  // Whether the holder had to be let go for the window to go on.
  bool Finish() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace support
