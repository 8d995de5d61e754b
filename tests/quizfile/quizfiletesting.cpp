#include "tests/quizfile/quizfiletesting.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"
#include "tests/support/testfiles.h"

extern char** environ;

namespace quizfiletesting {
namespace {

std::string ReadAll(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

bool TailIsZero(const testfiles::TextSlot& slot) {
  for (std::size_t i = 1u + slot.bytes[0]; i < slot.bytes.size(); ++i) {
    if (slot.bytes[i] != 0) return false;
  }
  return true;
}

}  // namespace

void WriteTest(const std::string& testName, const std::vector<RawQuestion>& questions) {
  std::vector<support::TestQuestion> stored;
  for (const RawQuestion& q : questions) {
    stored.push_back({q.question, q.options[0], q.options[1], q.options[2], q.key});
  }
  support::WriteTest(testName, stored);
}

std::vector<RawQuestion> ReadTest(const std::string& testName) {
  testfiles::TestFilePair pair;
  pair.Open(testName);
  std::vector<RawQuestion> questions;
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  try {
    for (;;) {
      pair.ReadNext(question, key);
      questions.push_back(
          {question.Question.Text(),
           {question.Answer1.Text(), question.Answer2.Text(), question.Answer3.Text()},
           key.CorrectAnswer.Text()});
    }
  } catch (const testfiles::IoError&) {
  }
  return questions;
}

bool UnusedBytesAreZero(const std::string& testName) {
  testfiles::TestFilePair pair;
  pair.Open(testName);
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  try {
    for (;;) {
      pair.ReadNext(question, key);
      for (const testfiles::TextSlot* slot :
           {&question.Question, &question.Answer1, &question.Answer2, &question.Answer3,
            &key.CorrectAnswer}) {
        if (!TailIsZero(*slot)) return false;
      }
    }
  } catch (const testfiles::IoError&) {
  }
  return true;
}

RawQuestion Simple(const std::string& tag, int right) {
  RawQuestion raw{"Q" + tag, {"a" + tag, "b" + tag, "c" + tag}, ""};
  raw.key = raw.options[static_cast<std::size_t>(right - 1)];
  return raw;
}

Imported ImportText(quizfile::FormatName format, const std::string& text,
                    const quizfile::FitOptions& fit, const quizfile::ReadingOptions& reading) {
  std::istringstream in(text);
  std::ostringstream messages;
  quizfile::Report report("in", messages);
  Imported imported;
  quizfile::MakeReader(format, reading)
      ->ReadAll(in, report, [&](quizfile::TextQuestion&& question) {
        const auto fitted = quizfile::Fit(question, fit, report);
        if (!fitted) return;
        quizfile::TellNotes(*fitted, report);
        const testfiles::QuestionRecord& q = fitted->question;
        imported.questions.push_back({q.Question.Text(),
                                      {q.Answer1.Text(), q.Answer2.Text(), q.Answer3.Text()},
                                      fitted->key.CorrectAnswer.Text()});
      });
  report.TellNotes();
  imported.messages = messages.str();
  return imported;
}

// Standard input is fed from a thread, so that a large input cannot block the child
// while the parent waits for its output.
RunResult RunQuizfile(const std::vector<std::string>& arguments, const std::string& folder,
                      const std::string& input, const std::vector<std::string>& environment,
                      const std::string& outputFile) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!outputFile.empty())
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY, 0);
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::vector<std::string> argumentStrings = {QUIZFILE_BINARY};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argumentStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The caller's locale is never inherited: English unless the test asks otherwise.
  std::vector<std::string> environmentStrings = {"LC_ALL=C.UTF-8"};
  for (const std::string& entry : environment) {
    if (entry.rfind("LC_ALL=", 0) == 0) environmentStrings.front() = entry;
    else environmentStrings.push_back(entry);
  }
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LANG", 0) != 0 && entry.rfind("LC_", 0) != 0)
      environmentStrings.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : environmentStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A child that stops reading early must not end the test with SIGPIPE: the feeder's
  // write then fails instead, and the child gets the default back.
  std::signal(SIGPIPE, SIG_IGN);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, QUIZFILE_BINARY, &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) throw std::runtime_error(std::string("spawn: ") + std::strerror(spawned));
  std::thread feeder([&] {
    std::size_t done = 0;
    while (done < input.size()) {
      const ssize_t n = write(in[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(in[1]);
  });
  RunResult result;
  std::thread errors([&] { result.err = ReadAll(err[0]); });
  result.out = ReadAll(out[0]);
  errors.join();
  feeder.join();
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The signals a test sends come with their default actions, whatever this process does
// with them.
Started StartQuizfile(const std::vector<std::string>& arguments, const std::string& folder) {
  int in[2];
  if (pipe(in) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> argumentStrings = {QUIZFILE_BINARY};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argumentStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, SIG_DFL);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (chdir(folder.c_str()) == 0) execv(QUIZFILE_BINARY, argv.data());
    _exit(127);
  }
  close(in[0]);
  return {pid, in[1]};
}

}  // namespace quizfiletesting
