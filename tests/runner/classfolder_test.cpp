// The runner in a class folder others may read: a lock a classmate holds on the folder
// never keeps the window from answering, and a shuffled attempt holds only its order,
// so a test too large to shuffle is refused with a box instead of silence.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "testfiles/questiondeck.h"
#include "runner/tform1.h"
#include "shell/commandline.h"
#include "testfiles/testfilepair.h"
#include "tests/runner/runnerdriver.h"
#include "tests/support/accounts.h"
#include "tests/support/childprocess.h"
#include "tests/support/files.h"
#include "tests/support/memorylimit.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace runner_test {
namespace {

using support::kMemoryCanBeLimited;

class ClassFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chmod(folder_.Path().c_str(), 0755);
    support::WriteTest("history", support::TaggedQuestions(3));
  }

  RunnerDriver& Start(const shell::StartOptions& options) {
    form_.emplace(options);
    support::ShowWindow(*form_);
    driver_.emplace(*form_);
    return *driver_;
  }

  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  std::optional<runner::TForm1> form_;
  std::optional<RunnerDriver> driver_;
};

TEST_F(ClassFolderTest, AClassmatesLockOnTheFolderNeverHoldsTheWindow) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs another account";
  for (const int operation : {LOCK_EX, LOCK_SH}) {
    std::optional<support::LockHolder> classmate;
    classmate.emplace(support::kStudent, folder_.Path().string(), operation);
    ASSERT_TRUE(classmate->Held());
    RunnerDriver& w = Start(shell::StartOptions{});
    // A timer due at once runs only if the window's thread gets back to its events.
    bool answered = false;
    QTimer::singleShot(0, &*form_, [&] { answered = true; });
    support::LockRescue rescue(classmate);
    w.OpenTest(QStringLiteral("history"));
    w.ClickStart();
    QCoreApplication::processEvents();
    EXPECT_FALSE(rescue.Finish()) << "the window waited for the classmate's lock";
    EXPECT_TRUE(answered);
    EXPECT_EQ(w.QuestionText(), QStringLiteral("question 0"));
    driver_.reset();
    form_.reset();
  }
}

// Sparse files as anyone may make them with truncate: ten gigabytes of questions.
void WriteSparseTest(const std::string& name, std::uint64_t questions) {
  support::WriteTest(name, support::TaggedQuestions(1));
  ASSERT_EQ(truncate(name.c_str(), static_cast<off_t>(questions * testfiles::kQuestionRecordSize)),
            0);
  ASSERT_EQ(
      truncate((name + "_1").c_str(), static_cast<off_t>(questions * testfiles::kKeyRecordSize)),
      0);
}

TEST_F(ClassFolderTest, AShuffledTestTooLargeToTakeIsRefusedWithABox) {
  WriteSparseTest("huge", 10ULL * 1024 * 1024);
  shell::StartOptions options;
  options.shuffle = true;
  RunnerDriver& w = Start(options);
  w.OpenTest(QStringLiteral("huge"));
  const QStringList boxes = w.ClickStart();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("их нельзя перемешать"))) << boxes[0].toStdString();
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off")) << "nothing started";
}

// Nine hundred thousand questions shuffled in a process whose memory is limited far below
// what the records would take (over a gigabyte): the order alone is held, and each record
// is read as it is shown.
TEST_F(ClassFolderTest, AShuffledAttemptHoldsOnlyItsOrder) {
  if (!kMemoryCanBeLimited) GTEST_SKIP() << "the sanitizer's own reservations exceed any limit";
  constexpr std::uint64_t kQuestions = 900'000;
  WriteSparseTest("large", kQuestions);
  const std::optional<std::int32_t> shown = support::RunInChild([] {
    // What the process maps already, and half a gigabyte more: less than half of what
    // the records would take.
    std::uint64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t most = static_cast<rlim_t>(
        pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) + (512ULL << 20));
    const rlimit lowered{most, most};
    if (pages == 0 || setrlimit(RLIMIT_AS, &lowered) != 0) return -1;
    try {
      testfiles::TestFilePair pair;
      pair.Open("large");
      testfiles::QuestionDeck deck;
      deck.Deal(pair, 7);
      testfiles::QuestionRecord question{};
      testfiles::AnswerKeyRecord key{};
      std::int32_t tagged = 0;
      for (int i = 0; i < 1000; ++i) {
        deck.Next(pair, question, key);
        if (question.Question.View() == "question 0") ++tagged;
      }
      return deck.Size() == kQuestions ? tagged + 1 : -2;
    } catch (...) {
      return -3;
    }
  });
  ASSERT_TRUE(shown.has_value());
  EXPECT_GE(*shown, 1) << "dealt whole within the limit";
}

}  // namespace
}  // namespace runner_test
