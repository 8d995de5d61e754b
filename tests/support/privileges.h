// Runs a check where permission bits count: as root (which bypasses them) the check runs
// in a child process that has become the user nobody.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace support {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// The value `check` returns, computed in a child process (to change what only a child
// should: its user, its limits); nothing when no such process could be made or it died.
inline std::optional<std::int32_t> RunInChild(const std::function<std::int32_t()>& check,
                                              bool dropPrivileges = false) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    if (dropPrivileges && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
          setresuid(kNobody, kNobody, kNobody) != 0) {
        _exit(2);
      }
    }
    const std::int32_t result = check();
    const bool sent = write(channel[1], &result, sizeof result) == sizeof result;
    _exit(sent ? 0 : 3);
  }
  close(channel[1]);
  std::int32_t result = 0;
  const bool received = read(channel[0], &result, sizeof result) == sizeof result;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

}  // namespace support

namespace support {

// The value `check` returns, computed without the rights to bypass permission bits;
// nothing when no such process could be made.
inline std::optional<std::int32_t> RunUnprivileged(const std::function<std::int32_t()>& check) {
  return RunInChild(check, true);
}

}  // namespace support
