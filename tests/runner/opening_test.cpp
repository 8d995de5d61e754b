// Opening a test: the name panel, the names that cannot be opened, files that end early or
// unevenly, a read-only test and one that grows while it is taken.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "testfiles/testfilepair.h"
#include "shell/errorbox.h"
#include "tests/runner/runnerwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/qtprinters.h"
#include "tests/support/raised.h"
#include "tests/support/testfiles.h"

namespace runner_test {
namespace {

// "Открыть" hides Panel 2 and shows Panel 3 in its place, while Panel 1 stays visible beside them.
// The three button states read in the order "Начать", "Далее", "Закончить", and choosing the menu
// command alone leaves the first two enabled.
TEST_F(RunnerWindowTest, OpenSwapsThePictureForTheNamePanel) {
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  EXPECT_FALSE(w.Panel(2)->isVisible());
  EXPECT_TRUE(w.Panel(3)->isVisible());
  EXPECT_EQ(w.Panel(3)->geometry(), QRect(1, -4, 280, 109));
  EXPECT_TRUE(w.Panel(1)->isVisible());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));

  // A second "Открыть" keeps the name typed before.
  w.TypeName(QStringLiteral("математика"));
  // The menu command is chosen again with no "OK" in between, so the name was only typed, never
  // opened, when the panel is asked for a second time.
  w.ChooseOpen();
  EXPECT_EQ(w.Child<QLineEdit>("Edit2")->text(), QStringLiteral("математика"));
}

// Test files that end early or unevenly: the run stops at the last whole pair of records.
struct ShapeCase {
  const char* what;
  int questions;      // whole question records
  int keys;           // whole key records
  int trailingBytes;  // a partial record after the questions
  // The smaller of questions and keys in each case, since a question counts only with its key: 3
  // questions and 2 keys give 2, and so do 2 questions and 3 keys. A partial record adds nothing.
  int shownBeforeStop;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.what; }

class FileShapeTest : public RunnerWindowTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FileShapeTest, StopsWhereTheRecordsRunOut) {
  const ShapeCase& c = GetParam();
  std::vector<TestQuestion> questions;
  // Writes as many whole pairs as the longer file needs, so that the resizing below only cuts.
  // Growing a file instead would pad it with zero bytes, a record no case asks for.
  for (int i = 0; i < std::max(c.questions, c.keys); ++i) {
    const std::string n = std::to_string(i + 1);
    // The key equals the first option, so choosing option 1 scores on every question and the final
    // score equals the number of questions shown.
    questions.push_back({"question " + n, "right " + n, "wrong", "wrong", "right " + n});
  }
  WriteTest("shape", questions);
  // With 2 questions and 476 trailing bytes, the 3 records written are cut to 2 * 1024 + 476 =
  // 2524 bytes, so the tail is the real beginning of question 3.
  std::filesystem::resize_file("shape", static_cast<std::uintmax_t>(c.questions) * 1024 +
                                            static_cast<std::uintmax_t>(c.trailingBytes));
  std::filesystem::resize_file("shape_1", static_cast<std::uintmax_t>(c.keys) * 256);

  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("shape"));
  // With no whole pair to read, the label keeps the text it had before any question and there is
  // no run to walk through.
  if (c.shownBeforeStop == 0) {
    EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос"));
    EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off")) << "a failed start changes nothing";
    return;
  }
  // "Далее" is clicked after the last readable question too. That click scores it, finds no
  // further pair and leaves only "Закончить" enabled, with the same question still on screen;
  // finishing must then not score it a second time.
  for (int i = 0; i < c.shownBeforeStop; ++i) {
    EXPECT_EQ(w.QuestionText(), QStringLiteral("question %1").arg(i + 1));
    w.ChooseOption(1);
    w.ClickNext();
  }
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("off off on"));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("question %1").arg(c.shownBeforeStop));
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(c.shownBeforeStop)}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FileShapeTest,
                         ::testing::Values(ShapeCase{"both_empty", 0, 0, 0, 0},
                                           ShapeCase{"key_shorter", 3, 2, 0, 2},
                                           ShapeCase{"key_longer", 2, 3, 0, 2},
                                           ShapeCase{"partial_last_record", 2, 3, 476, 2},
                                           ShapeCase{"only_a_partial_record", 0, 1, 476, 0}),
                         support::CaseName());

// Names that can't be opened: "OK" reports the file layer's message, "Начать" says nothing.
struct BadNameCase {
  const char* what;
  // Stored when the case is registered but run inside the test body, after the fixture has made
  // its temporary folder current, so the relative names are created there.
  std::function<void()> prepare;
  std::string name;
  const char* message;  // the message fixed for this failure, or nullptr
};
void PrintTo(const BadNameCase& c, std::ostream* out) { *out << c.what; }

class BadNameTest : public RunnerWindowTest, public ::testing::WithParamInterface<BadNameCase> {
 protected:
  // Opens the same name directly through the file layer to learn which message the window should
  // show. ASSERT macros need a function returning void, so an unexpected success is recorded with
  // ADD_FAILURE and an empty string is returned.
  std::string FileLayerMessage() {
    const support::Failure raised =
        support::Raised([this] { testfiles::TestFilePair().Open(GetParam().name); });
    if (!raised) {
      ADD_FAILURE() << "the name opened";
      return {};
    }
    return raised->second;
  }
};

TEST_P(BadNameTest, OkShowsTheErrorAndKeepsTheNamePanel) {
  const BadNameCase& c = GetParam();
  c.prepare();
  // Taken after prepare(), because the message depends on the files and links it creates.
  const std::string message = FileLayerMessage();
  // A null message leaves the wording open; the box is still compared with whatever the file layer
  // raised.
  if (c.message != nullptr) {
    EXPECT_EQ(message, c.message);
  }
  RunnerDriver& w = driver_;
  EXPECT_EQ(w.OpenTest(Shown(c.name)),
            QStringList({shell::ErrorBoxText(QString::fromStdString(message))}));
  EXPECT_TRUE(w.Panel(3)->isVisible());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
}

TEST_P(BadNameTest, StartSaysNothingAndChangesNothing) {
  GetParam().prepare();
  RunnerDriver& w = driver_;
  // The steps are spelled out because OpenTest would click "OK", which brings up the error box
  // that this test must do without.
  w.ChooseOpen();
  w.TypeName(Shown(GetParam().name));
  EXPECT_TRUE(w.ClickStart().isEmpty());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос"));
}

// Each of the nine cases runs under both tests above.
INSTANTIATE_TEST_SUITE_P(
    BadNames, BadNameTest,
    ::testing::Values(BadNameCase{"missing_test", [] {}, "nosuch", "File not found"},
                      BadNameCase{"missing_key", [] { std::ofstream("lonely").put('x'); }, "lonely",
                                  "File not found"},
                      BadNameCase{"missing_folder", [] {}, "nofolder/test", "Invalid filename"},
                      BadNameCase{"folder", [] { std::filesystem::create_directory("folder"); },
                                  "folder", "File access denied"},
                      BadNameCase{"fifo", [] { mkfifo("fifo", 0666); }, "fifo",
                                  "File access denied"},
                      BadNameCase{"fifo_as_key",
                                  [] {
                                    // The question file is an ordinary one, so the refusal can
                                    // only come from the key file, piped_1.
                                    std::ofstream("piped").put('x');
                                    // Opening a FIFO for reading normally blocks until a writer
                                    // appears, so a plain open would hang here instead of failing.
                                    mkfifo("piped_1", 0666);
                                  },
                                  "piped", "File access denied"},
                      BadNameCase{"link_to_dev_zero",
                                  [] { std::filesystem::create_symlink("/dev/zero", "zero"); },
                                  "zero", "File access denied"},
                      BadNameCase{"empty_name", [] {}, "", nullptr},
                      BadNameCase{"over_long_name", [] {}, std::string(300, 'n'), nullptr}),
    support::CaseName());

TEST_F(RunnerWindowTest, TakesAReadOnlyTest) {
  WriteTest("locked", Geography());
  // Both files of the pair lose write permission, so the test can be taken only if neither is
  // opened for writing.
  for (const char* file : {"locked", "locked_1"}) {
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  }
  EXPECT_EQ(driver_.TakeTest(QStringLiteral("locked"), {2, 3, 1}),
            QStringList({kScoreText.arg(3)}));
}

TEST_F(RunnerWindowTest, ReadsQuestionsAppendedWhileTheTestIsTaken) {
  // Appended through the file layer, as the editor appends while the test is open.
  testfiles::TestFilePair writer;
  // The writer stays open until the end of the test, so the window has to open and read files that
  // another object holds open.
  writer.Create("growing");
  const TestQuestion first{"first", "one", "", "", "one"};
  writer.Append(support::QuestionRecordOf(first), support::KeyRecordOf(first));

  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("growing"));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("first"));
  w.ChooseOption(1);

  const TestQuestion second{"second", "two", "", "", "two"};
  // Appended after the first question is on screen, so "Далее" finds the second only if the end of
  // the files is judged at the click and not remembered from opening.
  writer.Append(support::QuestionRecordOf(second), support::KeyRecordOf(second));
  w.ClickNext();
  EXPECT_EQ(w.QuestionText(), QStringLiteral("second"));
  w.ChooseOption(1);
  // "Далее" scored the first question and "Закончить" scores the second, which makes 2.
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(2)}));
  writer.Close();
}

}  // namespace
}  // namespace runner_test
