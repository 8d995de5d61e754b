// A class folder written by people we do not trust: a replace record, staged files and
// locks planted by a student must never reach outside the folder, never put the
// student's test in place of the teacher's, and never hold up the teacher or the class.
#include <gtest/gtest.h>
#include <fcntl.h>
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
#include "testfiles/writerlock.h"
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

// --- locks anyone who may read the folder or its tests can hold ---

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
  const char* file;  // in the class folder; "" for the folder itself
  int operation;     // flock's, or support::kReadRangeLock
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.what; }

class ReadersLockTest : public PlantedFilesTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ReadersLockTest, NeitherReadersNorEditorsNorImportsWaitOnIt) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
  ASSERT_EQ(chmod(Class("").c_str(), 0755), 0);  // the student may only read it
  support::WriteTest(Class(".testpair-evil0001"), {support::Tagged("EVIL")});
  PlantRecord(Class(""), "math", ".testpair-evil0001", Inode(Class(".testpair-evil0001")),
              Inode(Class(".testpair-evil0001_1")), "math");
  ASSERT_EQ(
      lchown(Class(PlainRecordName("math")).c_str(), support::kStudent.uid, support::kStudent.gid),
      0);
  ReplaceWith(Class("math"), "T0");  // the folder has its writers' lock file from now on
  const support::LockHolder student(support::kStudent, Class(GetParam().file),
                                    GetParam().operation);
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
  EXPECT_EQ(FirstQuestionRead(Class("math")), "question E0");
  EXPECT_EQ(RaisedWithin([&] { ReplaceWith(Class("math"), "T1"); }), std::nullopt) << "an import";
  EXPECT_EQ(FirstQuestionRead(Class("math")), "question T1");
}

INSTANTIATE_TEST_SUITE_P(
    Locks, ReadersLockTest,
    ::testing::Values(LockCase{"folder exclusive", "", LOCK_EX},
                      LockCase{"folder shared", "", LOCK_SH},
                      LockCase{"questions file exclusive", "math", LOCK_EX},
                      LockCase{"key file shared", "math_1", LOCK_SH},
                      LockCase{"questions file byte range", "math", support::kReadRangeLock},
                      LockCase{"key file byte range", "math_1", support::kReadRangeLock}),
    support::CaseName());

// --- the writers' own lock ---

// Whether `account` may open `name` at all, for reading or for writing.
bool MayOpen(const support::Account& account, const std::string& name,
             std::optional<gid_t> group = std::nullopt) {
  const std::optional<std::int32_t> opened = support::RunAs(
      account,
      [&]() -> std::int32_t {
        for (const int how : {O_RDONLY, O_WRONLY}) {
          const int fd = open(name.c_str(), how | O_NOFOLLOW | O_NONBLOCK);
          if (fd >= 0) return 1;
        }
        return 0;
      },
      group);
  return opened.value_or(1) == 1;
}

// A writer of the folder holding its lock, in a process of its own.
support::LockHolder WriterHoldingTheFolder(const support::Account& account,
                                           const std::string& testName,
                                           std::optional<gid_t> group = std::nullopt) {
  const support::Account member{account.uid, group.value_or(account.gid), account.login};
  return support::LockHolder(member, [testName] {
    static testfiles::WriterLock held;
    held = testfiles::WriterLock::OnFolderOf(testName);
    return held.Held();
  });
}

// In a teachers' folder (2775) the lock file opens for the group's writers, so two
// teachers' imports keep out of each other's way, and for no student at all.
TEST_F(PlantedFilesTest, OnlyThoseWhoMayWriteTheFolderOpenItsLockFile) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
  constexpr gid_t kTeachers = 2;  // the group "bin", which the student is not in
  ASSERT_EQ(chown(Class("").c_str(), 0, kTeachers), 0);
  ASSERT_EQ(chmod(Class("").c_str(), 02775), 0);
  const mode_t umaskBefore = umask(022);  // the lock file's rights must not hang on it
  ReplaceWith(Class("math"), "T1");
  umask(umaskBefore);
  const std::string locks = Class(".testpair-locks");
  struct stat info = {};
  ASSERT_EQ(lstat(locks.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0220u);
  EXPECT_EQ(info.st_gid, kTeachers);
  EXPECT_FALSE(MayOpen(support::kStudent, locks));
  EXPECT_TRUE(MayOpen(support::kTeacher, locks, kTeachers));

  const support::LockHolder colleague =
      WriterHoldingTheFolder(support::kTeacher, Class("math"), kTeachers);
  ASSERT_TRUE(colleague.Held());
  EXPECT_EQ(
      RaisedWithin([&] { ReplaceWith(Class("math"), "T2"); }),
      support::Expected(testfiles::kFolderBusy, testfiles::IoErrorMessage(testfiles::kFolderBusy)))
      << "another teacher's import holds the folder";
  EXPECT_EQ(FirstQuestionRead(Class("math")), "question T1")
      << "the refused import changed nothing";
}

// In a sticky folder anyone may make any name: a lock file a student made under the
// teacher's name is never used, and the teacher's own lock then lives in the teacher's
// cache folder, where it still keeps the teacher's imports apart.
TEST_F(PlantedFilesTest, ALockFilePlantedUnderTheTeachersNameIsNeverUsed) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
  const support::Account teacher = support::kTeacher;
  ASSERT_EQ(chmod(Class("").c_str(), 01777), 0);
  ASSERT_EQ(chown(Class("math").c_str(), teacher.uid, teacher.gid), 0);
  ASSERT_EQ(chown(Class("math_1").c_str(), teacher.uid, teacher.gid), 0);
  const std::string cache = root.Path("teachers-cache");
  ASSERT_TRUE(support::MakeFolder(cache, teacher.uid, teacher.gid, 0700));
  ASSERT_EQ(setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);
  const std::string planted = Class(".testpair-locks-" + std::to_string(teacher.uid));
  ASSERT_TRUE(WriteWholeFile(planted, "mine"));
  ASSERT_EQ(chmod(planted.c_str(), 0666), 0);
  ASSERT_EQ(lchown(planted.c_str(), support::kStudent.uid, support::kStudent.gid), 0);
  // Every lock there is on it: flock's, and a write lock over all its bytes.
  const support::LockHolder student(support::kStudent, [planted] {
    const int fd = open(planted.c_str(), O_RDWR | O_CLOEXEC);
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    return fd >= 0 && flock(fd, LOCK_EX) == 0 && fcntl(fd, F_OFD_SETLK, &range) == 0;
  });
  ASSERT_TRUE(student.Held());

  const auto teacherReplaces = [&](const std::string& tag) {
    return support::RunAs(teacher, [&]() -> std::int32_t {
      try {
        ReplaceWith(Class("math"), tag);
        return 0;
      } catch (const testfiles::IoError& error) {
        return error.Code();
      }
    });
  };
  EXPECT_EQ(teacherReplaces("T1"), 0);
  EXPECT_EQ(FirstQuestionRead(Class("math")), "question T1");
  {
    const support::LockHolder otherImport = WriterHoldingTheFolder(teacher, Class("math"));
    ASSERT_TRUE(otherImport.Held());
    EXPECT_EQ(teacherReplaces("T2"), testfiles::kFolderBusy);
  }
  EXPECT_EQ(FirstQuestionRead(Class("math")), "question T1");
  EXPECT_EQ(ReadWholeFile(planted), "mine") << "the student's file is left as it was";
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace
