// Naming a new test: the names refused, the question before an existing test is emptied,
// and what "OK" puts on the disk first.
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include "shell/applicationtitle.h"
#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/typetext.h"
#include "tests/support/unprivileged.h"

namespace editor_test {
namespace {

using support::ReadWholeFile;

// One name that can't become a test, and the message it ends in. The name is a QString because two
// of the cases build theirs by repeating a letter.
struct CreateFailure {
  const char* what;
  QString testName;
  const char* shown;
  // A folder's name counts as an existing test, so the replace question comes first.
  bool asksFirst = false;
};
void PrintTo(const CreateFailure& c, std::ostream* out) { *out << c.what; }

class EditorCreateFailures : public Editor, public testing::WithParamInterface<CreateFailure> {};

// Each name goes through "OK" and must end in an error box, with neither panel left showing and
// nothing new on the disk.
TEST_P(EditorCreateFailures, ShowTheFileLayersMessageAndLeaveTheWindowBlank) {
  ASSERT_TRUE(QDir().mkdir("folder"));
  driver_.ChooseNew();
  std::vector<support::Answer> answers{support::Answer::Click("OK")};
  // The question shows before the error, so its answer has to stand first: for "folder" the two
  // boxes get "Да", then "OK".
  if (GetParam().asksFirst) answers.insert(answers.begin(), support::Answer::Click("Да"));
  // Set up before the name is confirmed, because a modal box holds up the very click that opened
  // it until someone answers.
  support::ModalCloser closer(answers);
  driver_.NameTest(GetParam().testName);

  ASSERT_EQ(closer.Seen().size(), answers.size());
  const support::SeenBox& box = closer.Seen().back();
  EXPECT_EQ(box.title, shell::ApplicationTitle());
  EXPECT_EQ(box.text, QString::fromUtf8(GetParam().shown));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(driver_.CurrentView(), View::Blank);
  // The folder made above is still the one entry, so a refused name leaves no half of a file pair
  // behind.
  EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"folder"});
}

INSTANTIATE_TEST_SUITE_P(
    Names, EditorCreateFailures,
    testing::Values(CreateFailure{"MissingFolder", "missing/test", "Invalid filename."},
                    CreateFailure{"FolderName", "folder", "File access denied.", true},
                    CreateFailure{"Empty", "", "Invalid filename."},
                    CreateFailure{"TooLong", QString(258, QLatin1Char('a')), "Invalid filename."},
                    CreateFailure{"FarTooLong", QString(300, QLatin1Char('a')),
                                  "Invalid filename."}),
    support::CaseName());

TEST_F(Editor, CreatingInAReadOnlyFolderIsRefused) {
  ASSERT_TRUE(QDir().mkdir("locked"));
  const auto openToAll =
      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
  // The path "locked/test" is looked up from the current folder, so another user must be able to
  // enter that one. Otherwise the refusal would come from the wrong folder.
  ASSERT_TRUE(QFile::setPermissions(".", openToAll));
  ASSERT_TRUE(QFile::setPermissions("locked", openToAll & ~QFile::WriteOwner));
  driver_.ChooseNew();
  // The name is typed ahead of the guarded block, so that just the click on "OK" runs inside it.
  support::ReplaceText(driver_.Field(5), "locked/test");
  support::ModalCloser closer(QStringLiteral("OK"));
  {
    support::CheckedAsNobody nobody;
    if (!nobody.Enforced()) GTEST_SKIP() << "can't check permissions as another user";
    driver_.ClickOk();
  }
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "File access denied.");
  EXPECT_EQ(driver_.CurrentView(), View::Blank);
  EXPECT_FALSE(QFile::exists("locked/test"));
}

// An existing test is replaced only when the teacher says so.
struct ReplaceCase {
  const char* what;
  // Whether "old" is written beforehand; keysExist says the same of "old_1". Either file alone is
  // enough for the question to come up.
  bool questionsExist;
  bool keysExist;
  support::Answer answer;
  bool replaced;
};
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.what; }

class EditorReplace : public Editor, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(EditorReplace, AsksBeforeEmptyingAnExistingTest) {
  const QByteArray oldQuestions(kQuestionSize, 'q');
  const QByteArray oldKeys(kKeySize, 'k');
  if (GetParam().questionsExist) {
    ASSERT_TRUE(support::WriteWholeFile("old", oldQuestions));
  }
  if (GetParam().keysExist) {
    ASSERT_TRUE(support::WriteWholeFile("old_1", oldKeys));
  }
  driver_.ChooseNew();
  support::ModalCloser closer({GetParam().answer});
  driver_.NameTest("old");

  ASSERT_EQ(closer.Seen().size(), 1u);
  const support::SeenBox& box = closer.Seen().front();
  EXPECT_EQ(box.title, shell::ApplicationTitle());
  EXPECT_EQ(box.text, "Тест с таким названием уже существует. Заменить его?");
  EXPECT_EQ(box.icon, QMessageBox::Question);
  EXPECT_EQ(box.buttons, (QStringList{"Да", "Нет"}));
  EXPECT_EQ(box.defaultButton, "Нет");
  EXPECT_EQ(box.escapeButton, "Нет");
  // After "Да" both files exist and are empty, even in the case where "old" wasn't there before.
  if (GetParam().replaced) {
    EXPECT_EQ(ReadWholeFile("old"), QByteArray());
    EXPECT_EQ(ReadWholeFile("old_1"), QByteArray());
    EXPECT_EQ(driver_.CurrentView(), View::Entry);
    return;
  }
  // After a refusal a file that was missing must still be missing: asking may not create the other
  // half of the pair.
  EXPECT_EQ(QFile::exists("old"), GetParam().questionsExist);
  EXPECT_EQ(QFile::exists("old_1"), GetParam().keysExist);
  if (GetParam().questionsExist) {
    EXPECT_EQ(ReadWholeFile("old"), oldQuestions);
  }
  if (GetParam().keysExist) {
    EXPECT_EQ(ReadWholeFile("old_1"), oldKeys);
  }
  // The name panel stays up with the name in it, so the teacher can change it and try again.
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(driver_.Field(5)->text(), "old");
}

// Escape and Enter both count as "Нет", because that button is the escape button and the default
// one. Emptying a test takes a deliberate click on "Да".
INSTANTIATE_TEST_SUITE_P(
    Answers, EditorReplace,
    testing::Values(
        ReplaceCase{"No", true, true, support::Answer::Click("Нет"), false},
        ReplaceCase{"Escape", true, true, support::Answer::Press(Qt::Key_Escape), false},
        ReplaceCase{"Enter", true, true, support::Answer::Press(Qt::Key_Return), false},
        ReplaceCase{"Yes", true, true, support::Answer::Click("Да"), true},
        ReplaceCase{"OnlyKeysNo", false, true, support::Answer::Click("Нет"), false},
        ReplaceCase{"OnlyQuestionsNo", true, false, support::Answer::Click("Нет"), false},
        ReplaceCase{"OnlyKeysYes", false, true, support::Answer::Click("Да"), true}),
    support::CaseName());

TEST_F(Editor, ANewTestNameAsksNothing) {
  driver_.ChooseNew();
  // Nothing should need this answer. If a box did come up, it would be closed and recorded, and
  // the test would fail instead of hanging.
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.NameTest("fresh");
  EXPECT_TRUE(closer.Seen().empty());
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
}

// The name goes to the file system, not into a record, so characters that the entry fields turn
// into question marks are kept here.
TEST_F(Editor, TheNameFieldTakesAnyCharacterOfAFileName) {
  driver_.ChooseNew();
  support::ReplaceText(driver_.Field(5), QStringLiteral("漢字"));
  EXPECT_EQ(driver_.Field(5)->text(), QStringLiteral("漢字"));
  driver_.ClickOk();
  EXPECT_TRUE(QFile::exists(QStringLiteral("漢字_1")));
}

TEST_F(Editor, OkOnANewTestPutsTheTestGivenUpOnTheDisk) {
  StartTest("first");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  // Set up after the first test has its question, so the counts below belong to the change from
  // the first test to the second.
  support::ScopedFaults faults;
  StartTest("second");
  EXPECT_EQ(support::flushPlan.calls, 4) << "the first test's two files, then the new ones";
  EXPECT_EQ(support::folderFlushPlan.calls, 1) << "the new test's names";
}

}  // namespace
}  // namespace editor_test
