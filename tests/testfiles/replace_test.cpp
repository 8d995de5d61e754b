// Replacing a test in a folder others use at the same time: an editor holding the test,
// a runner opening it meanwhile, two replaces at once, a process killed at any step of
// putting the new pair in place, and the temporary files a killed process leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "testfiles/ioerror.h"
#include "testfiles/stagedtestpair.h"
#include "testfiles/temporaryfiles.h"
#include "testfiles/testfilepair.h"
#include "platform/syscalls.h"
#include "tests/support/files.h"
#include "tests/support/halfdonereplace.h"
#include "tests/support/mounts.h"
#include "tests/support/raised.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace {

using support::Raised;
using support::ReadWholeFile;
using support::TaggedKey;
using support::TaggedQuestion;
using testfiles::StagedTestPair;
using testfiles::TestFilePair;

// A version of the test: `count` questions, each question and key tagged with the
// version's name, so a question of one version beside a key of another shows.
void Stage(StagedTestPair& staged, const std::string& name, const std::string& version, int count) {
  staged.Begin(name);
  for (int i = 0; i < count; ++i) {
    staged.Append(TaggedQuestion(version + std::to_string(i)),
                  TaggedKey(version + std::to_string(i)));
  }
}

void Replace(const std::string& name, const std::string& version, int count) {
  StagedTestPair staged;
  Stage(staged, name, version, count);
  staged.Commit(true);
}

std::string QuestionsOf(const std::string& version, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += support::BytesOf(TaggedQuestion(version + std::to_string(i)));
  return bytes;
}

std::string KeysOf(const std::string& version, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += support::BytesOf(TaggedKey(version + std::to_string(i)));
  return bytes;
}

// Which whole version the test on disk is, or "mixed".
std::string VersionOnDisk(const std::string& name, const std::vector<std::string>& versions,
                          int count) {
  const std::string questions = support::Exists(name) ? ReadWholeFile(name) : "";
  const std::string keys = support::Exists(name + "_1") ? ReadWholeFile(name + "_1") : "";
  for (const std::string& version : versions) {
    if (questions == QuestionsOf(version, count) && keys == KeysOf(version, count)) return version;
  }
  return "mixed";
}

std::vector<std::string> FolderNames() { return support::NamesBesideTests("."); }

int ExitCode(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReplaceTest : public support::InTempFolder {
 protected:
  void TearDown() override { platform::Syscalls() = platform::RealSyscalls(); }
};

// --- an editor holding the test ---

TEST_F(ReplaceTest, ATestAnEditorHoldsIsNotReplacedAndTheEditorWritesOn) {
  // The editor of "m", and of "m_1", whose questions file is the key file of "m".
  for (const char* held : {"m", "m_1"}) {
    Replace("m", "old", 2);
    TestFilePair editor;
    editor.Create(held);
    StagedTestPair staged;
    Stage(staged, "m", "new", 3);
    EXPECT_EQ(Raised([&] { staged.Commit(true); }), support::Expected(33, "I/O error 33")) << held;
    editor.Append(TaggedQuestion("x"), TaggedKey("x"));
    EXPECT_EQ(ReadWholeFile(held), support::BytesOf(TaggedQuestion("x")))
        << "written under its name";
    staged.Discard();
    editor.Close();
  }
  EXPECT_EQ(testfiles::AbandonedTemporaries(""), std::vector<std::string>{});
}

// --- a process killed at any step of putting the pair in place ---

constexpr int kKilled = 77;
int callsBeforeKill = 0;  // the call that many calls on is the one the process dies at

void CountCall() {
  if (--callsBeforeKill == 0) _exit(kKilled);
}

template <auto Member, typename Function>
struct Killing;

template <auto Member, typename Result, typename... Args>
struct Killing<Member, Result (*)(Args...)> {
  static Result Call(Args... args) {
    CountCall();
    return (platform::RealSyscalls().*Member)(args...);
  }
};

template <auto Member>
void Arm(platform::SystemCalls& table) {
  using Function = std::remove_reference_t<decltype(table.*Member)>;
  table.*Member = &Killing<Member, Function>::Call;
}

// Every entry of the table dies at its turn, as a kill -9 or a power cut would stop the
// process there (a power cut also loses what was not flushed, which the order of the
// flushes answers for).
void KillAtCall(int call) {
  callsBeforeKill = call;
  platform::SystemCalls& table = platform::Syscalls();
  using T = platform::SystemCalls;
  Arm<&T::open>(table);
  Arm<&T::read>(table);
  Arm<&T::write>(table);
  Arm<&T::ftruncate>(table);
  Arm<&T::lseek>(table);
  Arm<&T::close>(table);
  Arm<&T::stat>(table);
  Arm<&T::fstat>(table);
  Arm<&T::setStatusFlags>(table);
  Arm<&T::flock>(table);
  Arm<&T::fdatasync>(table);
  Arm<&T::unlink>(table);
  Arm<&T::sigaction>(table);
  Arm<&T::lstat>(table);
  Arm<&T::rename>(table);
  Arm<&T::fsync>(table);
  Arm<&T::geteuid>(table);
}

// A child that replaces `name` with the version "new" and dies at the call-th system
// call of the commit.
int ReplaceDyingAt(int call, const std::string& name = "t") {
  const pid_t child = fork();
  if (child == 0) {
    StagedTestPair staged;
    Stage(staged, name, "new", 4);
    KillAtCall(call);
    try {
      staged.Commit(true);
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  return ExitCode(child);
}

struct Contact {
  const char* what;
  void (*come)();
};

TEST_F(ReplaceTest, AKillAtAnyStepLeavesTheOldTestOrTheNewOneWholeForTheNextProgram) {
  const Contact contacts[] = {
      {"a runner", [] { TestFilePair().Open("t"); }},
      {"an import", [] { StagedTestPair().Begin("t"); }},
  };
  int call = 1;
  for (;; ++call) {
    for (const std::string& name : FolderNames()) std::filesystem::remove(name);
    Replace("t", "old", 3);
    const int code = ReplaceDyingAt(call);
    ASSERT_TRUE(code == kKilled || code == 0) << "call " << call << ": exit " << code;
    const Contact& contact = contacts[call % 2];
    contact.come();
    const std::string version = VersionOnDisk("t", {"old", "new"}, 3);
    EXPECT_TRUE(version == "old" || VersionOnDisk("t", {"new"}, 4) == "new")
        << "killed at call " << call << ", then " << contact.what << ": " << version;
    StagedTestPair().Begin("t");  // an import removes what the killed one left
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"t", "t_1"})) << "killed at call " << call;
    if (code == 0) break;
  }
  EXPECT_GT(call, 10) << "the commit made its system calls through the table";
}

// The version a runner reads through TestFilePair, or "mixed".
std::string VersionARunnerReads(const std::string& name) {
  TestFilePair runner;
  runner.Open(name);
  std::string questions;
  std::string keys;
  for (;;) {
    testfiles::QuestionRecord question{};
    testfiles::AnswerKeyRecord key{};
    try {
      runner.ReadNext(question, key);
    } catch (const testfiles::IoError&) {
      break;
    }
    questions += support::BytesOf(question);
    keys += support::BytesOf(key);
  }
  if (questions == QuestionsOf("old", 3) && keys == KeysOf("old", 3)) return "old";
  if (questions == QuestionsOf("new", 4) && keys == KeysOf("new", 4)) return "new";
  return "mixed";
}

// Where nothing can be finished the runner still reads one version whole: the new pair
// from where the record says it lies.
TEST_F(ReplaceTest, OnAReadOnlyMediumARunnerReadsOneVersionWholeAfterAKillAtAnyStep) {
  std::filesystem::create_directory("disk");
  std::filesystem::create_directory("medium");
  for (int call = 1;; ++call) {
    std::filesystem::remove_all("disk");
    std::filesystem::create_directory("disk");
    Replace("disk/t", "old", 3);
    const int code = ReplaceDyingAt(call, "disk/t");
    ASSERT_TRUE(code == kKilled || code == 0) << "call " << call << ": exit " << code;
    {
      const support::ScopedMount medium = support::ScopedMount::ReadOnlyView("disk", "medium");
      if (!medium.Mounted()) GTEST_SKIP() << "needs the right to mount";
      const std::string version = VersionARunnerReads("medium/t");
      EXPECT_NE(version, "mixed") << "killed at call " << call;
    }
    if (code == 0) break;
  }
}

// A power cut can tear the record's own write; a record whose name was cut to another
// test's ("math2" to "math") must not move the new pair onto that test.
TEST_F(ReplaceTest, ARecordCutShortIsDroppedAndMovesNothing) {
  Replace("math", "old", 3);
  Replace("math2", "old", 3);
  const pid_t child = fork();
  if (child == 0) {
    StagedTestPair staged;
    Stage(staged, "math2", "new", 4);
    platform::Syscalls().rename = [](const char*, const char*, unsigned int) -> int {
      _exit(kKilled);
    };
    staged.Commit(true);
    _exit(0);
  }
  ASSERT_EQ(ExitCode(child), kKilled);
  std::string record;
  for (const std::string& name : FolderNames()) {
    if (name.rfind(".testpair-replace-", 0) == 0) record = name;
  }
  ASSERT_FALSE(record.empty()) << "the record is written before the first rename";
  const std::string bytes = ReadWholeFile(record);
  ASSERT_EQ(bytes.substr(bytes.size() - 5), "math2");
  ASSERT_TRUE(support::WriteWholeFile(record, bytes.substr(0, bytes.size() - 1)));
  StagedTestPair().Begin("math2");  // an import into the folder
  EXPECT_EQ(VersionOnDisk("math", {"old"}, 3), "old");
  EXPECT_EQ(VersionOnDisk("math2", {"old"}, 3), "old");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"math", "math2", "math2_1", "math_1"}));
}

// --- runners and replaces at once ---

TEST_F(ReplaceTest, ARunnerOpeningDuringReplacesGetsOneVersionWhole) {
  constexpr int kReplaces = 150;
  Replace("t", "a", 1);
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  const pid_t runner = fork();
  if (runner == 0) {
    close(stop[1]);
    fcntl(stop[0], F_SETFL, O_NONBLOCK);
    int mixed = 0;
    char ignored = 0;
    while (read(stop[0], &ignored, 1) != 0) {
      TestFilePair pair;
      testfiles::QuestionRecord question{};
      testfiles::AnswerKeyRecord key{};
      try {
        pair.Open("t");
        pair.ReadNext(question, key);
      } catch (const testfiles::IoError&) {
        ++mixed;  // a runner that cannot take the test is as bad as a mixed one
        continue;
      }
      if (question.Answer2.Text() != key.CorrectAnswer.Text()) ++mixed;  // "two a0" twice
    }
    _exit(std::min(mixed, 100));
  }
  close(stop[0]);
  for (int i = 0; i < kReplaces; ++i) Replace("t", i % 2 == 0 ? "b" : "a", 1);
  close(stop[1]);
  EXPECT_EQ(ExitCode(runner), 0) << "opens that paired one version's questions with another's keys";
}

// The moment the race above hits: the replace finishes between the runner's look at where
// the pair lies and its opening of the new questions file.
TEST_F(ReplaceTest, ARunnerWhoseNewFileMovedBeforeItsOpeningLooksAgain) {
  TestFilePair pair;
  {
    const support::HalfDoneReplace replace("t", support::Tagged("a0"), support::Tagged("b0"));
    ASSERT_EQ(Raised([&] { pair.Open("t"); }), std::nullopt);
    EXPECT_TRUE(support::HalfDoneReplace::FinishedMeanwhile());
  }
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  pair.ReadNext(question, key);
  EXPECT_TRUE(support::SameBytes(question, TaggedQuestion("b0")));
  EXPECT_TRUE(support::SameBytes(key, TaggedKey("b0")));
}

TEST_F(ReplaceTest, TwoReplacesAtOnceRunOneAfterTheOther) {
  constexpr int kRounds = 60;
  for (int round = 0; round < kRounds; ++round) {
    Replace("t", "old", 2);
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = fork();
      if (children[i] != 0) continue;
      close(start[1]);
      char ignored = 0;
      // The read ends when the start gate closes; what it returns says nothing more.
      [[maybe_unused]] const ssize_t opened = read(start[0], &ignored, 1);
      try {
        Replace("t", i == 0 ? "a" : "b", 2);
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
    close(start[0]);
    close(start[1]);
    EXPECT_EQ(ExitCode(children[0]), 0);
    EXPECT_EQ(ExitCode(children[1]), 0);
    const std::string version = VersionOnDisk("t", {"a", "b"}, 2);
    ASSERT_NE(version, "mixed") << "round " << round;
    ASSERT_EQ(FolderNames(), (std::vector<std::string>{"t", "t_1"})) << "round " << round;
  }
}

// --- what a killed process leaves ---

TEST_F(ReplaceTest, FilesNoLiveProcessHoldsAreRecognisedAndTheNextImportRemovesThem) {
  StagedTestPair live;
  Stage(live, "other", "live", 1);
  const pid_t killed = fork();
  if (killed == 0) {
    StagedTestPair staged;
    Stage(staged, "t", "new", 2);
    _exit(0);  // as a kill -9: nothing runs on the way out
  }
  ASSERT_EQ(ExitCode(killed), 0);
  ASSERT_TRUE(support::WriteWholeFile(".quizfile-abcd1234", "an older version's"));
  EXPECT_EQ(FolderNames().size(), 5U)
      << "the live pair, the killed pair and the older version's file";
  std::vector<std::string> abandoned = testfiles::AbandonedTemporaries("");
  std::sort(abandoned.begin(), abandoned.end());
  ASSERT_EQ(abandoned.size(), 3U) << "the killed pair's two files and the older version's";
  EXPECT_EQ(abandoned[0], ".quizfile-abcd1234");

  StagedTestPair next;
  Stage(next, "t", "next", 1);
  EXPECT_EQ(testfiles::AbandonedTemporaries(""), std::vector<std::string>{});
  EXPECT_EQ(FolderNames().size(), 4U) << "only the two live staged pairs";
  next.Commit(false);
  live.Commit(false);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"other", "other_1", "t", "t_1"}));
}

class TerminationTest : public ReplaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationTest, RemovesTheStagedFilesAndEndsTheProcessByTheSignal) {
  const pid_t child = fork();
  if (child == 0) {
    StagedTestPair staged;
    Stage(staged, "t", "new", 2);
    raise(GetParam());
    _exit(0);
  }
  EXPECT_EQ(ExitCode(child), 128 + GetParam());
  EXPECT_EQ(FolderNames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           return std::string(sigabbrev_np(signal.param));
                         });

}  // namespace
