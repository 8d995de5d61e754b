// The editor in a class folder: a replace record a student planted for the test's name and
// a lock the student holds on the folder never keep the editor's «OK» from answering, and
// the teacher's test is written where it belongs.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/tform1.h"
#include "tests/editor/editordriver.h"
#include "tests/support/accounts.h"
#include "tests/support/files.h"
#include "tests/support/modalcloser.h"
#include "tests/support/plantedrecord.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace editor_test {
namespace {

using support::Inode;
using support::PlainRecordName;

TEST(EditorClassFolder, APlantedRecordAndAStudentsLockNeverHoldTheOk) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs another account";
  support::TempFolder folder{support::TempFolder::Use::AsCurrentDir};
  chmod(folder.Path().c_str(), 0755);
  support::WriteTest(".testpair-evil0001", {support::Tagged("EVIL")});
  ASSERT_TRUE(support::PlantRecord("", "math", ".testpair-evil0001", Inode(".testpair-evil0001"),
                                   Inode(".testpair-evil0001_1"), "math"));
  for (const std::string& name : {std::string(".testpair-evil0001"),
                                  std::string(".testpair-evil0001_1"), PlainRecordName("math")}) {
    ASSERT_EQ(lchown(name.c_str(), support::kStudent.uid, support::kStudent.gid), 0);
  }
  std::optional<support::LockHolder> student;
  student.emplace(support::kStudent, folder.Path().string(), LOCK_EX);
  ASSERT_TRUE(student->Held());

  editor::TForm1 window;
  support::ShowWindow(window);
  EditorDriver teacher(window);
  // A timer due at once runs only if the window's thread gets back to its events.
  bool answered = false;
  QTimer::singleShot(0, &window, [&] { answered = true; });
  support::LockRescue rescue(student);
  teacher.ChooseNew();
  teacher.NameTest(QStringLiteral("math"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(rescue.Finish()) << "the «OK» waited for the student's lock";
  EXPECT_TRUE(answered);
  EXPECT_EQ(teacher.CurrentView(), View::Entry);
  EXPECT_TRUE(support::Exists("math")) << "the teacher's test is made";
  EXPECT_EQ(support::ReadWholeFile(".testpair-evil0001"),
            support::QuestionsFileBytes({support::Tagged("EVIL")}))
      << "the student's files are not moved into the teacher's test";
}

// A student who may read the teacher's test may lock its files in every way a reader can;
// the teacher's editor still writes the test anew, and says nothing of another editor.
TEST(EditorClassFolder, AStudentsLocksOnTheTestsFilesNeverMakeItOpenElsewhere) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs another account";
  support::TempFolder folder{support::TempFolder::Use::AsCurrentDir};
  chmod(folder.Path().c_str(), 0755);
  support::WriteTest("math", {support::Tagged("OLD")});
  const std::string questions = folder.Path("math");
  const std::string keys = folder.Path("math_1");
  const support::LockHolder onQuestions(support::kStudent, questions, LOCK_EX);
  const support::LockHolder onKeys(support::kStudent, keys, support::kReadRangeLock);
  ASSERT_TRUE(onQuestions.Held());
  ASSERT_TRUE(onKeys.Held());

  editor::TForm1 window;
  support::ShowWindow(window);
  EditorDriver teacher(window);
  teacher.ChooseNew();
  support::ModalCloser closer({support::Answer::Click("Да")});
  teacher.NameTest(QStringLiteral("math"));
  ASSERT_EQ(closer.Seen().size(), 1u) << "the replace question, and no refusal after it";
  EXPECT_EQ(teacher.CurrentView(), View::Entry);
  teacher.FillQuestion(QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("b"),
                       QStringLiteral("c"));
  teacher.ChooseOption(1);
  teacher.ClickNext();
  EXPECT_EQ(support::ReadWholeFile("math"),
            support::QuestionsFileBytes({{"new", "a", "b", "c", "a"}}));
}

}  // namespace
}  // namespace editor_test
