// Real accounts for the exam's tests: the exam group, a teacher in it and two students
// outside it, made when missing (the tests run as root), and programs run as them.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exam/frame.h"
#include "tests/support/childprocess.h"

namespace examtesting {

inline constexpr const char* kExamGroup = "quizsmith-exam";

struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

inline std::optional<Account> Find(const std::string& name) {
  const struct passwd* entry = getpwnam(name.c_str());
  if (entry == nullptr) return std::nullopt;
  return Account{name, entry->pw_uid, entry->pw_gid};
}

inline bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// The group, and the account `name` (in the group when `member`), made when missing.
inline std::optional<Account> Ensure(const std::string& name, bool member) {
  if (getgrnam(kExamGroup) == nullptr && !Run(std::string("groupadd --system ") + kExamGroup)) {
    return std::nullopt;
  }
  if (!Find(name)) {
    const std::string groups = member ? std::string(" -G ") + kExamGroup : std::string();
    Run("useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin" +
        groups + " " + name + " >/dev/null 2>&1");
  }
  return Find(name);
}

inline gid_t ExamGroup() { return getgrnam(kExamGroup)->gr_gid; }

// In a child process: becomes `account` for good (its own groups only), then runs `check`.
inline std::optional<std::int32_t> AsAccount(const Account& account,
                                             const std::function<std::int32_t()>& check) {
  return support::RunInChild([&]() -> std::int32_t {
    if (initgroups(account.name.c_str(), account.gid) != 0 || setgid(account.gid) != 0 ||
        setuid(account.uid) != 0) {
      return -1000;
    }
    return check();
  });
}

struct Ran {
  int status = -1;  // the exit status, or -1 when it did not exit by itself
  std::string out;
};

// Runs `argv` as the calling process is, with `environment`, `input` on its standard
// input and its standard output collected (standard error dropped), for at most ten seconds.
inline Ran RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment, const std::string& input) {
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // The refusals a test expects are its to check, not the log's to show.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    // A program that reads nothing leaves its input unread; what it wrote still counts.
  }
  close(in[1]);
  Ran ran;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char block[4096];
  for (;;) {
    struct pollfd wait = {out[0], POLLIN, 0};
    if (poll(&wait, 1, 200) == 0) {
      if (std::chrono::steady_clock::now() > giveUp) break;
      continue;
    }
    const ssize_t got = read(out[0], block, sizeof block);
    if (got <= 0) break;
    ran.out.append(block, static_cast<std::size_t>(got));
  }
  close(out[0]);
  // Its output ended: it is ending too, or it is killed once the time is up.
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    usleep(10000);
  }
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// The frames a stream of bytes holds, in order, as far as they are whole.
inline std::vector<exam::Frame> FramesIn(const std::string& bytes) {
  exam::FrameReader reader;
  reader.Feed(bytes);
  std::vector<exam::Frame> frames;
  while (std::optional<exam::Frame> frame = reader.Take()) frames.push_back(*frame);
  return frames;
}

inline std::string Encoded(const std::vector<exam::Frame>& frames) {
  std::string bytes;
  for (const exam::Frame& frame : frames) bytes += exam::Encoded(frame);
  return bytes;
}

}  // namespace examtesting
