// Runs a check in a child process: to change what only a child should (its limits), or to
// be a second process beside this one.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace support {

// The value `check` returns, computed in a child process; nothing when no such process
// could be made or it died.
inline std::optional<std::int32_t> RunInChild(const std::function<std::int32_t()>& check) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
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
