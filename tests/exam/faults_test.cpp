// The exam helper when the system refuses one of its calls: every call of one kind fails,
// and the helper neither hands out a question whose start is not recorded nor reports a
// score as kept that is not on disk. Sealing the process fails closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "exam/examsession.h"
#include "exam/messages.h"
#include "platform/account.h"
#include "platform/processseal.h"
#include "platform/syscalls.h"
#include "tests/exam/examtesting.h"
#include "tests/support/casename.h"
#include <sys/wait.h>

namespace {

using exam::Frame;
using platform::SystemCalls;

// Takes the place of a system call and fails at once: nothing is called through, errno holds `Err`
// and the result is -1 in the call's own type. `R` and `A...` repeat the signature of the entry
// replaced, so `Refuse<EIO, off_t, int, off_t, int>` fits `lseek`.
template <int Err, class R, class... A>
R Refuse(A...) {
  errno = Err;
  return static_cast<R>(-1);
}

struct Fault {
  const char* what;
  std::function<void(SystemCalls&)> spoil;
  friend void PrintTo(const Fault& c, std::ostream* out) { *out << c.what; }
};

// Spoils the process-wide table for one scope. The end puts back the real calls as a whole, not
// the table as it was before, so a nested scope would undo the outer one too.
class ScopedTable {
 public:
  explicit ScopedTable(const Fault& fault) { fault.spoil(platform::Syscalls()); }
  ~ScopedTable() { platform::Syscalls() = platform::RealSyscalls(); }
  ScopedTable(const ScopedTable&) = delete;
  ScopedTable& operator=(const ScopedTable&) = delete;
};

class HelperFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(HelperFaultTest, NeitherAQuestionUnrecordedNorAScoreClaimedKept) {
  const examtesting::ExamLayout layout;
  const std::string login = platform::CurrentAccount().login;
  const std::string results = layout.results + "/" + login + ".csv";
  const std::string starts = layout.results + "/started/" + login + ".csv";
  std::vector<Frame> replies;
  {
    // The session is made before the table is spoiled and destroyed after it is restored, so the
    // fault covers just the six answers. The inner scope also ends both before the files are read
    // back.
    exam::ExamSession session(layout.Config(5));
    const ScopedTable spoiled(GetParam());
    for (const Frame& request :
         {Frame{exam::request::kOpen, "exam"}, Frame{exam::request::kStart, "exam"},
          exam::AnswerFrame(2), Frame{exam::request::kNext, ""}, exam::AnswerFrame(2),
          Frame{exam::request::kFinish, ""}}) {
      replies.push_back(session.Answer(request));
    }
  }
  // Replies follow the order of the requests: index 1 answers the start and index 5 the finish. A
  // row does not say whether its fault stops the start; both outcomes are accepted, each with its
  // own check.
  const bool started = exam::Question(replies[1]).has_value();
  if (started) {
    EXPECT_NE(support::ReadWholeFile(starts).find("\"exam\""), std::string::npos)
        << "a question was given out with no start on disk";
  } else {
    EXPECT_TRUE(replies[1].type == exam::reply::kError || replies[1].type == exam::reply::kProblem);
  }
  const std::optional<exam::Total> total = exam::TotalOf(replies[5]);
  EXPECT_EQ(total.has_value(), started);
  if (total && total->notSaved == 0) {
    EXPECT_NE(support::ReadWholeFile(results).find("\"exam\","), std::string::npos)
        << "a score reported kept is not on disk";
  }
  if (total && total->notSaved != 0) {
    // Bytes that reached the file before a later call failed must not stay: while the reply says
    // the score was not saved, the file may hold no line for the test.
    EXPECT_EQ(support::ReadWholeFile(results).find("\"exam\","), std::string::npos)
        << "a score reported lost left a line";
    EXPECT_EQ(total->score, 0) << "a score not kept is not told";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachCall, HelperFaultTest,
    ::testing::Values(
        Fault{
            "open",
            [](SystemCalls& table) { table.open = Refuse<EACCES, int, const char*, int, mode_t>; }},
        Fault{"openat2",
              [](SystemCalls& table) {
                table.openat2 = Refuse<EACCES, int, int, const char*, int, unsigned long long>;
              }},
        Fault{"openat",
              [](SystemCalls& table) {
                table.openat = Refuse<EACCES, int, int, const char*, int, mode_t>;
              }},
        Fault{"openat2_and_openat",
              [](SystemCalls& table) {
                // ENOSYS says the kernel lacks openat2, unlike the EACCES above, which refuses one
                // open. openat is refused along with it, so a walk that falls back from the first
                // to the second meets a failure there too.
                table.openat2 = Refuse<ENOSYS, int, int, const char*, int, unsigned long long>;
                table.openat = Refuse<EMFILE, int, int, const char*, int, mode_t>;
              }},
        Fault{"read",
              [](SystemCalls& table) { table.read = Refuse<EIO, ssize_t, int, void*, size_t>; }},
        Fault{"write",
              [](SystemCalls& table) {
                table.write = Refuse<ENOSPC, ssize_t, int, const void*, size_t>;
              }},
        Fault{"fstat",
              [](SystemCalls& table) { table.fstat = Refuse<EIO, int, int, struct stat*>; }},
        Fault{"flock", [](SystemCalls& table) { table.flock = Refuse<EAGAIN, int, int, int>; }},
        Fault{"fdatasync", [](SystemCalls& table) { table.fdatasync = Refuse<EIO, int, int>; }},
        Fault{"mkdirat",
              [](SystemCalls& table) {
                table.mkdirat = Refuse<EACCES, int, int, const char*, mode_t>;
              }},
        Fault{"fchmod", [](SystemCalls& table) { table.fchmod = Refuse<EPERM, int, int, mode_t>; }},
        Fault{"lseek",
              [](SystemCalls& table) { table.lseek = Refuse<EIO, off_t, int, off_t, int>; }},
        Fault{"ftruncate",
              [](SystemCalls& table) { table.ftruncate = Refuse<EIO, int, int, off_t>; }},
        Fault{"close", [](SystemCalls& table) { table.close = Refuse<EIO, int, int>; }}),
    support::CaseName());

// Where the kernel has no openat2, the walk a part at a time holds the same rules.
TEST(HelperWithoutOpenat2Test, TakesTheWholeAttemptAndStillRefusesLinks) {
  const examtesting::ExamLayout layout;
  // The link leads to the good test in the same folder, so what is refused is the link itself and
  // not where it goes.
  std::filesystem::create_symlink(layout.tests + "/exam", layout.tests + "/linked");
  const ScopedTable noOpenat2({"no_openat2", [](SystemCalls& table) {
                                 table.openat2 =
                                     Refuse<ENOSYS, int, int, const char*, int, unsigned long long>;
                               }});
  exam::ExamSession session(layout.Config());
  EXPECT_EQ(exam::ErrorCode(session.Answer({exam::request::kOpen, "linked"})), 1921);
  EXPECT_EQ(exam::Question(session.Answer({exam::request::kStart, "exam"}))->question,
            "question 0");
  session.Answer(exam::AnswerFrame(2));
  EXPECT_EQ(exam::TotalOf(session.Answer({exam::request::kFinish, ""})), (exam::Total{1, 1, 3, 0}));
}

class SealFaultTest : public ::testing::TestWithParam<Fault> {};

// The exit code of `check` run in a child process: sealing closes every descriptor a
// child could report through, so only its exit code comes back.
int ExitCodeOfChild(int (*check)()) {
  const pid_t child = fork();
  // `_exit` keeps the child from running the parent's exit handlers and flushing its copied
  // buffers a second time.
  if (child == 0) _exit(check());
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which no exit status, 0 to 255, can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(SealFaultTest, IsRefusedAndSaysSo) {
  static const Fault* fault = nullptr;
  // A plain function pointer takes only a lambda without captures, so the case travels through a
  // static, which the forked child has in its copy of memory.
  fault = &GetParam();
  EXPECT_EQ(ExitCodeOfChild([] {
              // Spoiled in the child, so the parent's table stays real and needs no restoring.
              fault->spoil(platform::Syscalls());
              return platform::SealProcess() != 0 ? 1 : 0;
            }),
            1);
}

// One call is refused per row and the others stay real, so a seal that misses a single step must
// already be reported as failed.
INSTANTIATE_TEST_SUITE_P(
    EachCall, SealFaultTest,
    ::testing::Values(
        Fault{"not_dumpable",
              [](SystemCalls& table) { table.setDumpable = Refuse<EINVAL, int, int>; }},
        Fault{"no_core",
              [](SystemCalls& table) {
                table.setrlimit = Refuse<EPERM, int, int, const struct rlimit*>;
              }},
        Fault{"close_descriptors",
              [](SystemCalls& table) { table.closeFrom = Refuse<EINVAL, int, unsigned int>; }},
        Fault{"error_to_nowhere",
              [](SystemCalls& table) { table.dup2 = Refuse<EBADF, int, int, int>; }},
        Fault{"dev_null",
              [](SystemCalls& table) {
                table.open = Refuse<ENOENT, int, const char*, int, mode_t>;
              }}),
    support::CaseName());

TEST(SealTest, LeavesOnlyThePipePairAndNoEnvironment) {
  const int sealed = ExitCodeOfChild([] {
    setenv("LD_LIBRARY_PATH", "/tmp", 1);
    const int extra = open("/dev/null", O_RDONLY);  // no O_CLOEXEC: inherited
    // Below 3 the descriptor would have taken a standard stream's place. The -1 comes out of
    // `_exit` as 255, so it cannot pass for the 7 expected.
    if (extra < 3 || platform::SealProcess() != 0) return -1;
    const bool closed = fcntl(extra, F_GETFD) < 0;
    // One bit per property: 1 for the closed descriptor, 2 for the empty environment, 4 for not
    // dumpable. All three give 1 + 2 + 4 = 7; a 5 would mean that the environment was left.
    return (closed ? 1 : 0) | (environ == nullptr || environ[0] == nullptr ? 2 : 0) |
           (prctl(PR_GET_DUMPABLE) == 0 ? 4 : 0);
  });
  EXPECT_EQ(sealed, 7);
}

}  // namespace
