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

}  // namespace
}  // namespace editor_test
