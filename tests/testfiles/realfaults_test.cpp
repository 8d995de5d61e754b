// Faults made real on this machine: missing rights, a full disk, a read-only medium, the
// limit of open files. Where the process may not make one the test says so and skips.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testfiles/recordfile.h"
#include "testfiles/testfilepair.h"
#include "platform/fileservices.h"
#include "tests/support/childprocess.h"
#include "tests/support/files.h"
#include "tests/support/mounts.h"
#include "tests/support/raised.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/unprivileged.h"

namespace {

using support::BytesOf;
using support::Expected;
using support::Raised;
using support::ReadWholeFile;
using support::SameBytes;
using support::TaggedKey;
using support::TaggedQuestion;
using support::TaggedQuestions;
using support::WriteTest;
using support::WriteWholeFile;
using testfiles::AnswerKeyRecord;
using testfiles::QuestionRecord;
using testfiles::RecordFile;
using testfiles::TestFilePair;

constexpr std::int32_t kNoFailure = 0;
constexpr std::int32_t kUnexpected = -1;

// The code `op` raised, 0 when none: something a child process can hand back.
template <typename Operation>
std::int32_t CodeRaised(Operation op) {
  try {
    op();
  } catch (const testfiles::IoError& e) {
    return e.Code();
  } catch (...) {
    return kUnexpected;
  }
  return kNoFailure;
}

class RealFaultTest : public support::InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    // The unprivileged user must reach the folder and may make files in it.
    chmod(folder.Path().c_str(), 0777);
  }

  // The code an operation raised where permission bits count.
  static std::int32_t WithoutPrivileges(const std::function<std::int32_t()>& check) {
    const support::CheckedAsNobody nobody;
    if (!nobody.Enforced()) {
      ADD_FAILURE() << "could not run the check as an unprivileged user";
      return kUnexpected;
    }
    return check();
  }
};

#define SKIP_UNLESS(condition, why) \
  if (!(condition)) GTEST_SKIP() << why

// Checks of missing rights, which root would bypass: they run as the user nobody.
class PermissionTest : public RealFaultTest {
 protected:
  void SetUp() override {
    RealFaultTest::SetUp();
    SKIP_UNLESS(support::CheckedAsNobody().Enforced(),
                "cannot run a check as an unprivileged user here");
  }
};

// --- missing rights ---

TEST_F(PermissionTest, MissingRightsAreFileAccessDenied) {
  WriteTest("locked", TaggedQuestions(1));
  chmod("locked", 0000);
  WriteTest("readonly", TaggedQuestions(1));
  chmod("readonly", 0444);
  std::filesystem::create_directory("closed");
  WriteTest("closed/math", TaggedQuestions(1));
  chmod("closed", 0000);
  std::filesystem::create_directory("nowrite");
  chmod("nowrite", 0555);

  const struct {
    const char* what;
    std::function<void()> op;
  } cases[] = {
      {"opening a file without read rights", [] { TestFilePair().Open("locked"); }},
      {"opening a read-only file for writing", [] { RecordFile().OpenExisting("readonly", 1024); }},
      {"creating over a read-only file", [] { RecordFile().OpenForWriting("readonly", 1024); }},
      {"opening in a folder that may not be searched", [] { TestFilePair().Open("closed/math"); }},
      {"creating in a folder that may not be written",
       [] { TestFilePair().Create("nowrite/math"); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutPrivileges([&] { return CodeRaised(c.op); }), 5) << c.what;
  }
  EXPECT_EQ(testfiles::IoErrorMessage(5), "File access denied");
  EXPECT_FALSE(std::filesystem::exists("nowrite/math"));
}

TEST_F(PermissionTest, CreateOverAReadOnlyKeyFileKeepsItsContent) {
  WriteTest("math", TaggedQuestions(2));
  chmod("math", 0666);
  chmod("math_1", 0444);
  const std::string keys = ReadWholeFile("math_1");
  const std::string questions = ReadWholeFile("math");
  const std::int32_t code = WithoutPrivileges([] {
    TestFilePair pair;
    const std::int32_t raised = CodeRaised([&] { pair.Create("math"); });
    // Neither file is left open: the test was not created.
    if (pair.Questions().IsOpen() || pair.Keys().IsOpen()) return kUnexpected;
    return raised;
  });
  EXPECT_EQ(code, 5);
  EXPECT_TRUE(ReadWholeFile("math") == questions) << "the questions file changed";
  EXPECT_TRUE(ReadWholeFile("math_1") == keys) << "the key file changed";
}

TEST_F(PermissionTest, AReadOnlyTestOpensAndReads) {
  WriteTest("math", TaggedQuestions(2));
  chmod("math", 0444);
  chmod("math_1", 0444);
  const std::int32_t code = WithoutPrivileges([] {
    return CodeRaised([] {
      TestFilePair pair;
      pair.Open("math");
      QuestionRecord q{};
      AnswerKeyRecord k{};
      pair.ReadNext(q, k);
      pair.ReadNext(q, k);
      if (!SameBytes(q, TaggedQuestion("1")) || !SameBytes(k, TaggedKey("1"))) {
        throw testfiles::IoError(-1);
      }
      pair.Close();
    });
  });
  EXPECT_EQ(code, kNoFailure);
}

// --- a full disk ---

class FullDiskTest : public RealFaultTest {
 protected:
  void SetUp() override {
    RealFaultTest::SetUp();
    std::filesystem::create_directory("disk");
    disk_.emplace(support::ScopedMount::SmallDisk(folder.Path("disk"), "64k"));
  }
  void TearDown() override {
    disk_.reset();
    RealFaultTest::TearDown();
  }
  bool Mounted() const { return disk_ && disk_->Mounted(); }

 private:
  std::optional<support::ScopedMount> disk_;
};

TEST_F(FullDiskTest, AWriteCutShortIsDiskFullAndTheNextOneIsTheSystemsRefusal) {
  SKIP_UNLESS(Mounted(), "needs root to mount a small tmpfs as a full disk");
  // Records of 1000 bytes straddle the pages the disk is allotted in, so the write that
  // meets the end lands only partly.
  RecordFile file;
  file.OpenForWriting("disk/f", 1000);
  const std::string record = support::PatternBytes(1000);
  const auto bytes = std::as_bytes(std::span<const char>(record.data(), record.size()));
  support::Failure first;
  int written = 0;
  while (!(first = Raised([&] { file.WriteRecord(bytes); }))) ++written;
  EXPECT_EQ(first, Expected(101, "Disk full"));
  EXPECT_GT(written, 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Position(), std::filesystem::file_size("disk/f"));
  EXPECT_EQ(Raised([&] { file.WriteRecord(bytes); }), Expected(112, "I/O error 112"));
}

TEST_F(FullDiskTest, AppendOnAFullDiskKeepsThePairInStep) {
  SKIP_UNLESS(Mounted(), "needs root to mount a small tmpfs as a full disk");
  TestFilePair pair;
  pair.Create("disk/math");
  int appended = 0;
  support::Failure failure;
  while (!(failure = Raised([&] { pair.Append(TaggedQuestion("q"), TaggedKey("k")); }))) ++appended;
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->first == 112 || failure->first == 101) << failure->first;
  const auto questions = std::filesystem::file_size("disk/math");
  const auto keys = std::filesystem::file_size("disk/math_1");
  EXPECT_EQ(questions, 1024U * static_cast<unsigned>(appended));
  EXPECT_EQ(keys, 256U * static_cast<unsigned>(appended));
  EXPECT_GT(appended, 0);
}

// The file layer refuses a device as a test, so the device's descriptor is made here and
// handed to the platform's write, which the layer's writes go through.
TEST_F(RealFaultTest, WritingToTheFullDeviceIsTheSystemsDiskFull) {
  SKIP_UNLESS(std::filesystem::exists("/dev/full"), "no /dev/full on this system");
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const AnswerKeyRecord key = TaggedKey("0");
  const platform::TransferResult result = platform::WriteFile(fd, &key, sizeof key);
  close(fd);
  EXPECT_EQ(result.error, 112);
  EXPECT_EQ(testfiles::IoError(result.error).Message(), "I/O error 112");
}

// --- a read-only medium ---

TEST_F(RealFaultTest, ATestOnAReadOnlyMediumOpensAndReadsButCannotBeCreated) {
  std::filesystem::create_directory("source");
  std::filesystem::create_directory("view");
  WriteTest("source/math", TaggedQuestions(2));
  const support::ScopedMount view =
      support::ScopedMount::ReadOnlyView(folder.Path("source"), folder.Path("view"));
  SKIP_UNLESS(view.Mounted(), "needs root to mount a read-only view of a folder");

  TestFilePair pair;
  pair.Open("view/math");
  QuestionRecord q{};
  AnswerKeyRecord k{};
  pair.ReadNext(q, k);
  pair.ReadNext(q, k);
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("1")));
  EXPECT_TRUE(SameBytes(k, TaggedKey("1")));
  EXPECT_EQ(Raised([&] { pair.ReadNext(q, k); }), Expected(100, "Read beyond end of file"));

  TestFilePair editor;
  EXPECT_EQ(Raised([&] { editor.Create("view/math"); }), Expected(5, "File access denied"));
  RecordFile forWriting;
  EXPECT_EQ(Raised([&] { forWriting.OpenExisting("view/math", 1024); }),
            Expected(5, "File access denied"));
  EXPECT_EQ(std::filesystem::file_size("source/math"), 2048U);
}

// --- too many open files ---

// In a child whose limit of descriptors is what it already holds.
std::int32_t WithNoDescriptorLeft(const std::function<void()>& op) {
  const std::optional<std::int32_t> code = support::RunInChild([&] {
    // A sanitized build checks an error's type the first time it meets it, and needs a
    // descriptor for that: meet it while there are some.
    CodeRaised([] { throw testfiles::IoError(testfiles::kPathNotFound); });
    const int lowestFree = dup(0);
    if (lowestFree < 0) return kUnexpected;
    close(lowestFree);
    const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return kUnexpected;
    return CodeRaised(op);
  });
  return code.value_or(kUnexpected);
}

TEST_F(RealFaultTest, TooManyOpenFilesLeavesTheFileNotOpen) {
  WriteTest("math", TaggedQuestions(1));
  const struct {
    const char* what;
    std::function<void()> op;
  } cases[] = {
      {"open", [] { TestFilePair().Open("math"); }},
      {"create", [] { TestFilePair().Create("other"); }},
      {"state afterwards",
       [] {
         RecordFile file;
         try {
           file.OpenExisting("math", 1024);
         } catch (const testfiles::IoError&) {
           if (!file.IsOpen()) throw;
         }
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(WithNoDescriptorLeft(c.op), 4) << c.what;
  EXPECT_EQ(testfiles::IoErrorMessage(4), "Too many open files");
}

// --- a file-size limit ---

// The limit falls exactly at the end of the questions file's second record: the third
// question is refused with EFBIG, and SIGXFSZ, were it not ignored, would end this process.
TEST_F(RealFaultTest, AFileSizeLimitIsRefusedInTheErrorNotByEndingTheProgram) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 2 * 1024;
  SKIP_UNLESS(saved.rlim_max >= limited.rlim_cur, "the hard file-size limit is lower");
  TestFilePair pair;
  pair.Create("math");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  support::Failure third;
  for (int i = 0; i < 3; ++i) {
    const std::string tag = std::to_string(i);
    third = Raised([&] { pair.Append(TaggedQuestion(tag), TaggedKey(tag)); });
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(third, Expected(223, "I/O error 223"));
  EXPECT_EQ(ReadWholeFile("math"), support::QuestionsFileBytes(TaggedQuestions(2)));
  EXPECT_EQ(ReadWholeFile("math_1"), support::KeyFileBytes(TaggedQuestions(2)))
      << "the pair stays in step";
}

}  // namespace
