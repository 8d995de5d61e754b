// A class folder written by people we do not trust: a replace record, staged files and
// locks planted by a student must never reach outside the folder, never put the
// student's test in place of the teacher's, and never hold up the teacher or the class.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "testfiles/ioerror.h"
#include "testfiles/stagedtestpair.h"
#include "testfiles/testfilepair.h"
#include "tests/support/accounts.h"
#include "tests/support/casename.h"
#include "tests/support/files.h"
#include "tests/support/plantedrecord.h"
#include "tests/support/raised.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace {

using support::ReadWholeFile;
using support::TaggedKey;
using support::TaggedQuestion;
using support::WriteWholeFile;
using testfiles::StagedTestPair;
using testfiles::TestFilePair;

constexpr support::Account kClassmate{2, 2, "bin"};

using support::Inode;
using support::PlainRecordName;

uid_t OwnerOf(const std::string& name) {
  struct stat info = {};
  return lstat(name.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

void PlantRecord(const std::string& folder, const std::string& testName, const std::string& staged,
                 std::uint64_t questions, std::uint64_t keys, const std::string& target) {
  ASSERT_TRUE(support::PlantRecord(folder, testName, staged, questions, keys, target));
}

// The tag of the first question a reader of `name` sees: "T0" for the teacher's test.
std::string FirstQuestionRead(const std::string& name) {
  try {
    TestFilePair pair;
    pair.Open(name);
    testfiles::QuestionRecord question{};
    testfiles::AnswerKeyRecord key{};
    pair.ReadNext(question, key);
    if (!support::SameBytes(key, TaggedKey(std::string(question.Question.View()).substr(9))))
      return "mixed";
    return std::string(question.Question.View());
  } catch (const testfiles::IoError& error) {
    return "failed: " + error.Message();
  }
}

void ReplaceWith(const std::string& name, const std::string& tag) {
  StagedTestPair staged;
  staged.Begin(name);
  staged.Append(TaggedQuestion(tag), TaggedKey(tag));
  staged.Commit(true);
}

class PlantedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chmod(root.Path().c_str(), 0755);
    std::filesystem::create_directory(root.Path("outside"));
    ASSERT_TRUE(WriteWholeFile(root.Path("outside/grades.xlsx"), "the teacher's grades"));
    ASSERT_TRUE(WriteWholeFile(root.Path("outside/grades.xlsx_1"), "and their second sheet"));
    std::filesystem::create_directory(root.Path("class"));
    support::WriteTest(Class("math"), {support::Tagged("T0")});
  }
  std::string Class(const std::string& name) const { return root.Path("class/" + name); }

  support::TempFolder root;
};

// --- names: a record names only files of the form the programs make, beside it ---

struct NameCase {
  const char* what;
  const char* staged;  // the staged name the record gives
  const char* target;  // the test's name it gives
  bool stagedIsOutside;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class RecordNameTest : public PlantedFilesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RecordNameTest, NothingOutsideTheFolderIsOpenedMovedOrRemoved) {
  const NameCase& c = GetParam();
  std::filesystem::create_directory(Class(".testpair-d"));
  std::uint64_t questions = Inode(Class("math"));
  std::uint64_t keys = Inode(Class("math_1"));
  if (!c.stagedIsOutside) {
    support::WriteTest(Class(c.staged), {support::Tagged("S0")});
    questions = Inode(Class(c.staged));
    keys = Inode(Class(std::string(c.staged) + "_1"));
  }
  const std::string target = c.target;
  PlantRecord(Class(""), std::filesystem::path(target).filename().string(), c.staged, questions,
              keys, target);

  EXPECT_EQ(FirstQuestionRead(Class("math")), "question T0");
  ReplaceWith(Class("other"), "O0");  // an import of another test into the folder
  EXPECT_EQ(ReadWholeFile(root.Path("outside/grades.xlsx")), "the teacher's grades");
  EXPECT_EQ(ReadWholeFile(root.Path("outside/grades.xlsx_1")), "and their second sheet");
  EXPECT_FALSE(support::Exists(root.Path("outside/math"))) << "nothing moved out of the folder";
  EXPECT_EQ(FirstQuestionRead(Class("math")), "question T0");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordNameTest,
    ::testing::Values(
        NameCase{"staged name climbing out through a subfolder",
                 ".testpair-d/../../outside/grades.xlsx", "math", true},
        NameCase{"staged name too short", ".testpair-abc", "math", false},
        NameCase{"staged name with capitals", ".testpair-ABCDEFGH", "math", false},
        NameCase{"test's name climbing out", ".testpair-abcdefgh", "../outside/grades.xlsx", false},
        NameCase{"test's name in a subfolder", ".testpair-abcdefgh", "../outside/math", false}),
    support::CaseName());

// --- another account's record and staged files ---

struct FolderCase {
  const char* what;
  bool ownedByTeacher;  // else by root
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

class ForeignRecordTest : public PlantedFilesTest,
                          public ::testing::WithParamInterface<FolderCase> {
 protected:
  // The teacher's test in a folder everyone writes to, and the student's pair and record
  // for it: the student's «EVIL» with the student's keys.
  void SetUp() override {
    PlantedFilesTest::SetUp();
    if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
    const uid_t folderOwner = GetParam().ownedByTeacher ? support::kTeacher.uid : 0;
    ASSERT_EQ(chown(Class("").c_str(), folderOwner, folderOwner), 0);
    ASSERT_EQ(chmod(Class("").c_str(), 01777), 0);
    for (const char* name : {"math", "math_1"}) {
      ASSERT_EQ(lchown(Class(name).c_str(), support::kTeacher.uid, support::kTeacher.gid), 0);
    }
    support::WriteTest(Class(".testpair-evil0001"), {support::Tagged("EVIL")});
    PlantRecord(Class(""), "math", ".testpair-evil0001", Inode(Class(".testpair-evil0001")),
                Inode(Class(".testpair-evil0001_1")), "math");
    for (const std::string& name : {std::string(".testpair-evil0001"),
                                    std::string(".testpair-evil0001_1"), PlainRecordName("math")}) {
      ASSERT_EQ(lchown(Class(name).c_str(), support::kStudent.uid, support::kStudent.gid), 0);
    }
  }

  // What `account` reads of the test, "question T0" and so on.
  std::string ReadAs(const support::Account& account) {
    // The answer goes back through a file the child may write.
    const std::string answer = root.Path("answer");
    WriteWholeFile(answer, "");
    chmod(answer.c_str(), 0666);
    const std::optional<std::int32_t> done = support::RunAs(
        account, [&] { return WriteWholeFile(answer, FirstQuestionRead(Class("math"))) ? 0 : 1; });
    return done == 0 ? ReadWholeFile(answer) : "the reader could not run";
  }
};

TEST_P(ForeignRecordTest, TheClassAndTheTeacherReadTheTeachersTestAndTheTeacherReplacesIt) {
  EXPECT_EQ(ReadAs(support::kTeacher), "question T0");
  EXPECT_EQ(ReadAs(kClassmate), "question T0");
  EXPECT_EQ(OwnerOf(Class("math")), support::kTeacher.uid) << "nothing of the student's swapped in";
  EXPECT_EQ(OwnerOf(Class("math_1")), support::kTeacher.uid);

  const std::optional<std::int32_t> replaced = support::RunAs(support::kTeacher, [&] {
    const support::Failure failure = support::Raised([&] { ReplaceWith(Class("math"), "T1"); });
    return failure ? failure->first : 0;
  });
  EXPECT_EQ(replaced, 0) << "the teacher's import --force is not stopped";
  EXPECT_EQ(ReadAs(kClassmate), "question T1");
  EXPECT_EQ(ReadAs(support::kTeacher), "question T1");
  EXPECT_EQ(OwnerOf(Class("math")), support::kTeacher.uid);
  EXPECT_EQ(ReadWholeFile(Class(".testpair-evil0001")),
            support::QuestionsFileBytes({support::Tagged("EVIL")}))
      << "the student's files are neither moved nor removed";
  EXPECT_TRUE(support::Exists(Class(PlainRecordName("math"))));
}

INSTANTIATE_TEST_SUITE_P(Folders, ForeignRecordTest,
                         ::testing::Values(FolderCase{"root-owned 1777", false},
                                           FolderCase{"teacher-owned 1777", true}),
                         support::CaseName());

// --- locks anyone who may read the folder can hold ---

// What `op` raised, waiting a bounded time so that a call that blocks fails the test
// instead of hanging it; the blocked thread goes on once the lock is let go.
template <typename Operation>
support::Failure RaisedWithin(Operation op) {
  auto outcome = std::make_shared<std::promise<support::Failure>>();
  std::future<support::Failure> raised = outcome->get_future();
  std::thread([outcome, op] { outcome->set_value(support::Raised(op)); }).detach();
  if (raised.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the operation blocked";
    return support::Expected(-1, "blocked");
  }
  return raised.get();
}

struct LockCase {
  const char* what;
  int operation;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.what; }

class ReadersLockTest : public PlantedFilesTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ReadersLockTest, ReadersAndEditorsGoOnAndAnImportIsRefusedSayingWhatToDo) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
  ASSERT_EQ(chmod(Class("").c_str(), 0755), 0);  // the student may only read it
  support::WriteTest(Class(".testpair-evil0001"), {support::Tagged("EVIL")});
  PlantRecord(Class(""), "math", ".testpair-evil0001", Inode(Class(".testpair-evil0001")),
              Inode(Class(".testpair-evil0001_1")), "math");
  ASSERT_EQ(
      lchown(Class(PlainRecordName("math")).c_str(), support::kStudent.uid, support::kStudent.gid),
      0);
  const support::LockHolder student(support::kStudent, Class(""), GetParam().operation);
  ASSERT_TRUE(student.Held());

  std::string read;
  EXPECT_EQ(RaisedWithin([&] { read = FirstQuestionRead(Class("math")); }), std::nullopt);
  EXPECT_EQ(read, "question T0");
  EXPECT_EQ(RaisedWithin([&] {
              TestFilePair editor;
              editor.Create(Class("math"));
              editor.Append(TaggedQuestion("E0"), TaggedKey("E0"));
              editor.Close();
            }),
            std::nullopt)
      << "an editor's OK";
  EXPECT_EQ(
      RaisedWithin([&] { ReplaceWith(Class("math"), "T1"); }),
      support::Expected(testfiles::kFolderBusy, testfiles::IoErrorMessage(testfiles::kFolderBusy)));
  EXPECT_EQ(FirstQuestionRead(Class("math")), "question E0")
      << "the refused import changed nothing";
}

INSTANTIATE_TEST_SUITE_P(Locks, ReadersLockTest,
                         ::testing::Values(LockCase{"exclusive", LOCK_EX},
                                           LockCase{"shared", LOCK_SH}),
                         support::CaseName());

}  // namespace
