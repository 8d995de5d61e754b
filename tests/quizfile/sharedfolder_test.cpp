// quizfile import in a folder others use: an editor holding the test, a name that is a file
// of another test, an import ended by a signal or killed, and a file-size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testfiles/testfilepair.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/model/pairreader.h"
#include "tests/support/halfdonereplace.h"
#include "tests/quizfile/quizfiletesting.h"
#include "tests/support/files.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace {

using quizfiletesting::ReadTest;
using quizfiletesting::RunQuizfile;
using quizfiletesting::Simple;
using quizfiletesting::WriteTest;
using support::ReadWholeFile;
using support::WriteWholeFile;

const char kTwoQuestions[] = "Q1\nA) a\nB) b\nC) c\nANSWER: A\n\nQ2\nA) a\nB) b\nC) c\nANSWER: C\n";

class QuizfileSharedFolder : public quizfiletesting::InQuizfileFolder {
 protected:
  std::size_t Staged() const {
    const std::vector<std::string> names = Names();
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(),
                      [](const std::string& n) { return n.rfind(".testpair-", 0) == 0; }));
  }
};

TEST_F(QuizfileSharedFolder, ForceRefusesATestAnEditorHoldsInTheEditorsWords) {
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  testfiles::TestFilePair editor;
  editor.Create(At("m"));
  const auto refused = Run({"import", "in.txt", "--name", "m", "--force"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "quizfile: m: the files of the test «m» are open in another editor. Close the test "
            "there or choose another name.\n");
  editor.Append(support::TaggedQuestion("0"), support::TaggedKey("0"));
  EXPECT_EQ(ReadWholeFile(At("m")), support::BytesOf(support::TaggedQuestion("0")))
      << "the editor still writes into the files under the test's name";
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "m", "m_1"}));
  editor.Close();
  EXPECT_EQ(Run({"import", "in.txt", "--name", "m", "--force"}).status, 0);
  EXPECT_EQ(ReadTest(At("m")).size(), 2u);
}

TEST_F(QuizfileSharedFolder, ANameWhoseFileIsAnotherTestsIsRefusedByNameEvenWithForce) {
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  WriteTest(At("a"), {Simple("a")});
  const std::string keys = ReadWholeFile(At("a_1"));
  for (const bool force : {false, true}) {
    std::vector<std::string> arguments = {"import", "in.txt", "--name", "a_1"};
    if (force) arguments.push_back("--force");
    const auto refused = Run(arguments);
    EXPECT_EQ(refused.status, 2) << force;
    EXPECT_EQ(
        refused.err,
        "quizfile: a_1: a_1 is the key file of the test a; replacing it would spoil that test\n");
    EXPECT_EQ(ReadWholeFile(At("a_1")), keys);
  }
  WriteTest(At("b_1"), {Simple("b")});
  const auto refused = Run({"import", "in.txt", "--name", "b", "--force"});
  EXPECT_EQ(refused.err,
            "quizfile: b: b_1 is the questions file of the test b_1; replacing it would spoil that "
            "test\n");
}

// Standard input kept open holds the import in the middle, its staged files made and
// written to, for as long as the test likes.
class SignalledImport : public QuizfileSharedFolder, public ::testing::WithParamInterface<int> {
 protected:
  // Starts an import (replacing any test "t") of a large text from standard input and
  // sends `signal` in the middle.
  int ImportEndedBy(int signal) {
    const quizfiletesting::Started import = quizfiletesting::StartQuizfile(
        {"import", "-", "--format", "aiken", "--name", "t", "--force"}, folder.Path());
    std::string text;
    for (int i = 0; i < 20000; ++i)
      text += "Q" + std::to_string(i) + "\nA) a\nB) b\nC) c\nANSWER: B\n\n";
    const bool written =
        write(import.input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Bounded: a quizfile that never stages its files fails the test instead of hanging it.
    for (int i = 0; i < 1000 && Staged() < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(written);
    EXPECT_EQ(Staged(), 2u) << "the import is under way";
    kill(import.pid, signal);
    close(import.input);
    int status = 0;
    waitpid(import.pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
  }
};

TEST_P(SignalledImport, RemovesItsStagedFilesAndEndsByTheSignal) {
  EXPECT_EQ(ImportEndedBy(GetParam()), GetParam());
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledImport, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           return std::string(sigabbrev_np(signal.param));
                         });

TEST_F(SignalledImport, AKilledImportsFilesAreNamedByCheckAndRemovedByTheNextImport) {
  WriteTest(At("t"), {Simple("old")});
  EXPECT_EQ(ImportEndedBy(SIGKILL), SIGKILL);
  ASSERT_EQ(Staged(), 2u) << "nothing runs on the way out of a kill -9";
  EXPECT_EQ(ReadTest(At("t")).size(), 1u) << "the old test is untouched";
  const auto checked = Run({"check", "t"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(std::count(checked.out.begin(), checked.out.end(), '\n'), 2) << checked.out;
  EXPECT_NE(
      checked.out.find(": a temporary file an interrupted import left; the next import into this "
                       "folder removes it\n"),
      std::string::npos)
      << checked.out;
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  EXPECT_EQ(Run({"import", "in.txt", "--name", "u"}).status, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "t", "t_1", "u", "u_1"}));
  EXPECT_EQ(Run({"check", "t"}).status, 0);
}

// A file-size limit ends neither command without a word; it is said as the editor says it.
TEST_F(QuizfileSharedFolder, AFileSizeLimitIsReportedAndNothingIsLeftHalfWritten) {
  std::string text;
  for (int i = 0; i < 400; ++i)
    text += "Q" + std::to_string(i) + "\nA) a\nB) b\nC) c\nANSWER: B\n\n";
  WriteWholeFile(At("in.txt"), text);
  ASSERT_EQ(Run({"import", "in.txt", "--name", "t"}).status, 0);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  if (saved.rlim_max < limited.rlim_cur) GTEST_SKIP() << "the hard file-size limit is lower";
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const auto exported = Run({"export", "t", "--output", "out.txt"});
  const auto imported = Run({"import", "in.txt", "--name", "u"});
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(exported.status, 2);
  EXPECT_EQ(exported.err, "quizfile: out.txt: I/O error 223\n");
  EXPECT_EQ(imported.status, 2);
  EXPECT_EQ(imported.err, "quizfile: u: I/O error 223\n");
  EXPECT_FALSE(std::filesystem::exists(At("u")));
}

}  // namespace

namespace {

// Another account's staged pair and replace record, as a student leaves them beside the
// teacher's test: named with their owner by check, never followed by show, and never in
// the way of import --force.
TEST_F(QuizfileSharedFolder, AnotherAccountsStagedFilesAndRecordAreNamedAndIgnored) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to give files to another account";
  support::WriteTest(At("t"), {support::Tagged("T0")});
  support::WriteTest(At(".testpair-evil0001"), {support::Tagged("EVIL")});
  struct stat questions = {}, keys = {};
  ASSERT_EQ(lstat(At(".testpair-evil0001").c_str(), &questions), 0);
  ASSERT_EQ(lstat(At(".testpair-evil0001_1").c_str(), &keys), 0);
  const std::string record = ".testpair-replace-af63e94c860202a3";  // the hash of "t"
  ASSERT_TRUE(WriteWholeFile(At(record), ".testpair-evil0001\n" + std::to_string(questions.st_ino) +
                                             "\n" + std::to_string(keys.st_ino) + "\nt"));
  for (const std::string& name :
       {std::string(".testpair-evil0001"), std::string(".testpair-evil0001_1"), record}) {
    ASSERT_EQ(lchown(At(name).c_str(), 65534, 65534), 0);
  }

  const auto checked = Run({"check", "t"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find(".testpair-evil0001: a staged file of the account nobody"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find(".testpair-evil0001_1: a staged file of the account nobody"),
            std::string::npos);
  EXPECT_NE(checked.out.find(record + ": a replace record of the account nobody"),
            std::string::npos);
  const auto shown = Run({"show", "t"});
  EXPECT_NE(shown.out.find("question T0"), std::string::npos) << shown.out;
  EXPECT_EQ(shown.out.find("EVIL"), std::string::npos);

  WriteWholeFile(At("in.txt"), kTwoQuestions);
  EXPECT_EQ(Run({"import", "in.txt", "--name", "t", "--force"}).status, 0);
  EXPECT_EQ(ReadTest(At("t")).size(), 2u);
  EXPECT_TRUE(support::Exists(At(record))) << "the student's record is left to the student";
}

// In a sticky folder anyone may make a file under an account's lock name; it is never
// used (the account's lock is in its cache folder), and check names it with its maker.
TEST_F(QuizfileSharedFolder, ALockFilePlantedUnderAnotherAccountsNameIsNamedAndNeverUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to give files to another account";
  ASSERT_EQ(chmod(folder.Path().c_str(), 01777), 0);
  const std::string cache = At("cache");
  ASSERT_EQ(setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);
  support::WriteTest(At("t"), {support::Tagged("T0")});
  const std::string planted = ".testpair-locks-0";  // the name of root's own
  ASSERT_TRUE(WriteWholeFile(At(planted), ""));
  ASSERT_EQ(lchown(At(planted).c_str(), 65534, 65534), 0);

  const auto checked = Run({"check", "t"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find(planted + ": a lock file the account nobody made under another "
                                       "account's name"),
            std::string::npos)
      << checked.out;
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  EXPECT_EQ(Run({"import", "in.txt", "--name", "t", "--force"}).status, 0);
  EXPECT_EQ(ReadTest(At("t")).size(), 2u);
  EXPECT_TRUE(support::Exists(cache + "/quizsmith/locks")) << "the lock is taken there";

  ASSERT_EQ(unlink(At(planted).c_str()), 0);
  EXPECT_EQ(Run({"check", "t"}).status, 0) << "nothing else is named";
  unsetenv("XDG_CACHE_HOME");
}

// quizfile's readers open a pair as the runner does, and survive the same race.
TEST(QuizfileReader, AReaderWhoseNewFileMovedBeforeItsOpeningLooksAgain) {
  support::TempFolder folder{support::TempFolder::Use::AsCurrentDir};
  std::string question;
  {
    const support::HalfDoneReplace replace("t", support::Tagged("a0"), support::Tagged("b0"));
    try {
      quizfile::PairReader reader("t");
      const testfiles::QuestionRecord* record = nullptr;
      const testfiles::AnswerKeyRecord* key = nullptr;
      ASSERT_TRUE(reader.Next(record, key));
      question = std::string(record->Question.View());
    } catch (const quizfile::Trouble& trouble) {
      FAIL() << trouble.what();
    }
    EXPECT_TRUE(support::HalfDoneReplace::FinishedMeanwhile());
  }
  EXPECT_EQ(question, "question b0");
}

}  // namespace
