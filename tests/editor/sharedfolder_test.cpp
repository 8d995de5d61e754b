// A test in a folder others write to: a second editor on the same test, names reaching into
// other tests' files, and files that belong to another user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include "editor/tform1.h"
#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/unprivileged.h"

namespace editor_test {
namespace {

using support::ReadWholeFile;

// Two teachers in one shared folder: the second editor is told the test is taken, and
// what the first one wrote is untouched.
TEST_F(Editor, ASecondEditorOnTheSameTestIsToldItIsOpenElsewhereAndEmptiesNothing) {
  StartTest("math");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  const QByteArray questions = ReadWholeFile("math");
  const QByteArray keys = ReadWholeFile("math_1");

  editor::TForm1 second;
  second.show();
  second.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  EditorDriver secondDriver(second);
  secondDriver.ChooseNew();
  support::ModalCloser closer({support::Answer::Click("Да"), support::Answer::Click("OK")});
  secondDriver.NameTest("math");

  ASSERT_EQ(closer.Seen().size(), 2u);
  EXPECT_EQ(closer.Seen()[1].text,
            "Файлы теста «math» открыты в другом редакторе. Закройте тест там или выберите "
            "другое название.");
  EXPECT_EQ(closer.Seen()[1].icon, QMessageBox::Critical);
  EXPECT_EQ(secondDriver.CurrentView(), View::Blank);
  EXPECT_EQ(ReadWholeFile("math"), questions);
  EXPECT_EQ(ReadWholeFile("math_1"), keys);
  second.close();

  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  driver_.FillQuestion("q2", "a2", "b2", "c2");
  driver_.ChooseOption(3);
  driver_.ClickNext();
  EXPECT_EQ(ReadWholeFile("math_1"), keys + Slot("c2"));
}

// A new test's name that reaches into another test says which test and which file.
struct OtherTestCase {
  const char* name;
  QStringList testsThere;  // tests written beforehand, one record each
  QString newTest;
  QString question;
  support::Answer answer;
};

void PrintTo(const OtherTestCase& c, std::ostream* out) { *out << c.name; }

class EditorOtherTest : public Editor, public testing::WithParamInterface<OtherTestCase> {};

TEST_P(EditorOtherTest, NamesTheTestAndTheFileAndKeepsThemOnNo) {
  const OtherTestCase& c = GetParam();
  for (const QString& test : c.testsThere) {
    ASSERT_TRUE(support::WriteWholeFile(test, QByteArray(kQuestionSize, 'q')));
    ASSERT_TRUE(support::WriteWholeFile(test + "_1", QByteArray(kKeySize, 'k')));
  }
  driver_.ChooseNew();
  support::ModalCloser closer({c.answer});
  driver_.NameTest(c.newTest);

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, c.question);
  EXPECT_EQ(closer.Seen().front().defaultButton, "Нет");
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  for (const QString& test : c.testsThere) {
    EXPECT_EQ(ReadWholeFile(test), QByteArray(kQuestionSize, 'q')) << test.toStdString();
    EXPECT_EQ(ReadWholeFile(test + "_1"), QByteArray(kKeySize, 'k')) << test.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, EditorOtherTest,
    testing::Values(
        OtherTestCase{"KeyFileOfAnother",
                      {"a"},
                      "a_1",
                      "Файл «a_1» — файл правильных ответов теста «a». Если заменить его, тест "
                      "«a» будет испорчен.\nЗаменить?",
                      support::Answer::Click("Нет")},
        OtherTestCase{"QuestionsFileOfAnother",
                      {"a_1"},
                      "a",
                      "Файл «a_1» — файл вопросов теста «a_1». Если заменить его, тест «a_1» "
                      "будет испорчен.\nЗаменить?",
                      support::Answer::Press(Qt::Key_Return)},
        OtherTestCase{"Both",
                      {"a", "a_1_1"},
                      "a_1",
                      "Файл «a_1» — файл правильных ответов теста «a». Если заменить его, тест "
                      "«a» будет испорчен.\nФайл «a_1_1» — файл вопросов теста «a_1_1». Если "
                      "заменить его, тест «a_1_1» будет испорчен.\nЗаменить?",
                      support::Answer::Press(Qt::Key_Escape)}),
    support::CaseName());

// The window's own test is no other editor's: going on from "a" to "a_1" works.
TEST_F(Editor, ATestReachingIntoTheWindowsOwnTestIsNotBlamedOnAnotherEditor) {
  StartTest("a");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  driver_.ChooseNew();
  support::ModalCloser closer({support::Answer::Click("Да")});
  driver_.NameTest("a_1");
  ASSERT_EQ(closer.Seen().size(), 1u) << "only the replace question";
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
  driver_.FillQuestion("q", "x", "y", "z");
  driver_.ChooseOption(3);
  driver_.ClickNext();
  EXPECT_EQ(closer.Seen().size(), 1u) << "no error box";
  EXPECT_EQ(ReadWholeFile("a_1_1"), Slot("z"));
}

// In a shared folder a file under the test's name may be someone else's.
TEST_F(Editor, TheReplaceQuestionNamesTheOwnerOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ASSERT_TRUE(support::WriteWholeFile("old", QByteArray(kQuestionSize, 'q')));
  ASSERT_TRUE(support::WriteWholeFile("old_1", QByteArray(kKeySize, 'k')));
  ASSERT_EQ(chown("old_1", support::kNobody, support::kNogroup), 0);
  driver_.ChooseNew();
  support::ModalCloser closer({support::Answer::Click("Нет")});
  driver_.NameTest("old");
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "Файл «old_1» принадлежит пользователю nobody.\nЗаменить?");
  EXPECT_EQ(ReadWholeFile("old_1"), QByteArray(kKeySize, 'k'));
}

// In a folder all may write to, another user's file is never written into, whatever the
// answer.
TEST_F(Editor, AnotherUsersFileInAClassFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ASSERT_EQ(chmod(".", 01777), 0);
  ASSERT_TRUE(support::WriteWholeFile("exam_1", "student's"));
  ASSERT_EQ(chown("exam_1", support::kNobody, support::kNogroup), 0);
  ASSERT_EQ(chmod("exam_1", 0666), 0);
  driver_.ChooseNew();
  support::ModalCloser closer({support::Answer::Click("Да"), support::Answer::Click("OK")});
  driver_.NameTest("exam");
  ASSERT_EQ(closer.Seen().size(), 2u);
  EXPECT_EQ(closer.Seen()[0].text, "Файл «exam_1» принадлежит пользователю nobody.\nЗаменить?");
  EXPECT_EQ(closer.Seen()[1].text, "File access denied.");
  EXPECT_EQ(ReadWholeFile("exam_1"), "student's");
  EXPECT_FALSE(QFile::exists("exam"));
}

}  // namespace
}  // namespace editor_test
