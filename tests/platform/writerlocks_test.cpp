// The file writers lock in: who may open it, where it lies, and that its bytes lock
// apart from each other.
#include "platform/writerlocks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/syscalls.h"
#include "tests/support/accounts.h"
#include "tests/support/casename.h"
#include "tests/support/files.h"
#include "tests/support/tempfolder.h"

namespace {

using platform::LockFileUse;
using std::chrono::milliseconds;

struct StatResult {
  bool exists = false;
  mode_t rights = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

StatResult Stat(const std::string& name) {
  struct stat info = {};
  if (lstat(name.c_str(), &info) != 0) return {};
  return {true, info.st_mode & 07777, info.st_uid, info.st_gid};
}

// Opens the lock file of `folder` as a writer, insisting on one.
int OpenOk(const std::string& folder) {
  const int fd = platform::OpenWriterLocks(folder, LockFileUse::MakeWhenMissing);
  EXPECT_NE(fd, platform::kInvalidHandle) << folder;
  return fd;
}

// The umask for the length of a scope.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(umask(mask)) {}
  ~Umask() { umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

class WriterLocksTest : public ::testing::Test {
 protected:
  std::string Folder(mode_t mode) {
    const std::string path = root.Path("class");
    std::filesystem::create_directory(path);
    chmod(path.c_str(), mode);
    return path;
  }

  support::TempFolder root;
};

struct RightsCase {
  const char* what;
  mode_t folder;
  mode_t umask;
  mode_t expected;  // the lock file's rights: write for those who may write the folder
};

void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.what; }

class LockFileRightsTest : public WriterLocksTest,
                           public ::testing::WithParamInterface<RightsCase> {};

TEST_P(LockFileRightsTest, OnlyTheClassesThatMayWriteTheFolderMayOpenIt) {
  const RightsCase& c = GetParam();
  const std::string folder = Folder(c.folder);
  const Umask mask(c.umask);
  const int fd = OpenOk(folder);
  const StatResult made = Stat(folder + "/.testpair-locks");
  EXPECT_TRUE(made.exists);
  EXPECT_EQ(made.rights, c.expected);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(Folders, LockFileRightsTest,
                         ::testing::Values(RightsCase{"owner only", 0755, 022, 0200},
                                           RightsCase{"a teachers group", 02775, 022, 0220},
                                           RightsCase{"a group under a strict umask", 0770, 077,
                                                      0220},
                                           RightsCase{"everyone, no sticky bit", 0777, 0, 0222}),
                         support::CaseName());

// A folder opened to a group after its lock file was made: the file's maker gives the
// group its rights the next time it opens it.
TEST_F(WriterLocksTest, ALockFileOfItsOwnIsGivenTheFoldersRightsAgain) {
  const std::string folder = Folder(0755);
  close(OpenOk(folder));
  ASSERT_EQ(Stat(folder + "/.testpair-locks").rights, 0200u);
  chmod(folder.c_str(), 0775);
  close(OpenOk(folder));
  EXPECT_EQ(Stat(folder + "/.testpair-locks").rights, 0220u);
}

// The group's writers share it even where the folder does not hand its group down.
TEST_F(WriterLocksTest, TheLockFileTakesTheFoldersGroup) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs to give the folder another group";
  const std::string folder = Folder(0770);
  ASSERT_EQ(chown(folder.c_str(), 0, support::kTeacher.gid), 0);
  const int fd = OpenOk(folder);
  EXPECT_EQ(Stat(folder + "/.testpair-locks").group, support::kTeacher.gid);
  close(fd);
}

TEST_F(WriterLocksTest, BytesLockApartAndEveryOpeningIsItsOwnHolder) {
  const std::string folder = Folder(0755);
  const int first = OpenOk(folder);
  const int second = OpenOk(folder);
  EXPECT_EQ(platform::LockSlot(first, 0, milliseconds(0)), platform::kNoError);
  EXPECT_EQ(platform::LockSlot(second, 0, milliseconds(50)), 33) << "the same byte";
  EXPECT_EQ(platform::LockSlot(second, 7, milliseconds(0)), platform::kNoError) << "another";
  EXPECT_TRUE(platform::SlotHeldElsewhere(second, 0));
  EXPECT_FALSE(platform::SlotHeldElsewhere(second, 7)) << "its own lock";
  EXPECT_FALSE(platform::SlotHeldElsewhere(second, 8));
  close(first);
  EXPECT_FALSE(platform::SlotHeldElsewhere(second, 0)) << "let go with its opening";
  EXPECT_EQ(platform::LockSlot(second, 0, milliseconds(0)), platform::kNoError);
  close(second);
}

TEST_F(WriterLocksTest, AReaderNeverLeavesAFileBehind) {
  const std::string folder = Folder(0755);
  EXPECT_EQ(platform::OpenWriterLocks(folder, LockFileUse::ExistingOnly), platform::kInvalidHandle);
  EXPECT_FALSE(Stat(folder + "/.testpair-locks").exists);
  close(OpenOk(folder));
  const int reader = platform::OpenWriterLocks(folder, LockFileUse::ExistingOnly);
  EXPECT_NE(reader, platform::kInvalidHandle) << "the one a writer made";
  close(reader);
}

// Only a writer of the folder can put anything under the name, so nothing there is
// followed or used but a regular file.
TEST_F(WriterLocksTest, ALinkOrAFifoUnderTheNameIsNeverOpenedThrough) {
  const std::string folder = Folder(0755);
  ASSERT_EQ(symlink(root.Path("elsewhere").c_str(), (folder + "/.testpair-locks").c_str()), 0);
  EXPECT_EQ(platform::OpenWriterLocks(folder, LockFileUse::MakeWhenMissing),
            platform::kInvalidHandle);
  EXPECT_FALSE(support::Exists(root.Path("elsewhere")));
  ASSERT_EQ(unlink((folder + "/.testpair-locks").c_str()), 0);
  ASSERT_EQ(mkfifo((folder + "/.testpair-locks").c_str(), 0666), 0);
  EXPECT_EQ(platform::OpenWriterLocks(folder, LockFileUse::MakeWhenMissing),
            platform::kInvalidHandle)
      << "and without waiting for a reader of the FIFO";
}

TEST_F(WriterLocksTest, AFolderNobodyMayWriteOffersNoLock) {
  if (support::CanActAsOthers()) GTEST_SKIP() << "root may write anywhere";
  const std::string folder = Folder(0555);
  EXPECT_EQ(platform::OpenWriterLocks(folder, LockFileUse::MakeWhenMissing),
            platform::kInvalidHandle);
}

// A file that could not be given its rights would keep the other writers out for good.
TEST_F(WriterLocksTest, AFileThatCannotBeGivenItsRightsIsNotLeft) {
  const std::string folder = Folder(02775);
  platform::Syscalls().fchmod = [](int, mode_t) {
    errno = EIO;
    return -1;
  };
  const int fd = platform::OpenWriterLocks(folder, LockFileUse::MakeWhenMissing);
  platform::Syscalls() = platform::RealSyscalls();
  EXPECT_EQ(fd, platform::kInvalidHandle);
  EXPECT_FALSE(Stat(folder + "/.testpair-locks").exists);
}

// In a sticky folder anyone may take any name in it, and give it back: each account keeps
// its lock in its own cache folder, and only without one takes a name in the folder.
class StickyFolderTest : public WriterLocksTest {
 protected:
  void SetUp() override {
    if (!support::CanActAsOthers()) GTEST_SKIP() << "needs another account";
    folder = Folder(01777);
    own = folder + "/.testpair-locks-" + std::to_string(geteuid());
    cache = root.Path("cache");
    ASSERT_EQ(setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);
  }
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

  // A cache folder that cannot be made: its parent is a file.
  void NoCacheFolder() {
    ASSERT_TRUE(support::WriteWholeFile(root.Path("file"), ""));
    ASSERT_EQ(setenv("XDG_CACHE_HOME", root.Path("file/cache").c_str(), 1), 0);
  }

  // A file a student made under this account's name in the folder.
  void PlantOwnName() {
    ASSERT_TRUE(support::WriteWholeFile(own, "planted"));
    ASSERT_EQ(chmod(own.c_str(), 0666), 0);
    ASSERT_EQ(lchown(own.c_str(), support::kStudent.uid, support::kStudent.gid), 0);
  }

  std::string folder;
  std::string own;
  std::string cache;
};

TEST_F(StickyFolderTest, EachAccountKeepsItsOwnInItsCacheFolder) {
  PlantOwnName();
  const int first = OpenOk(folder);
  const int second = OpenOk(folder);
  EXPECT_EQ(platform::LockSlot(first, 0, milliseconds(0)), platform::kNoError);
  EXPECT_EQ(platform::LockSlot(second, 0, milliseconds(0)), 33) << "they meet there";
  EXPECT_EQ(support::ReadWholeFile(own), "planted") << "the student's file is left alone";
  struct stat folderInfo = {};
  ASSERT_EQ(stat(folder.c_str(), &folderInfo), 0);
  const StatResult made = Stat(cache + "/quizsmith/locks/" + std::to_string(folderInfo.st_dev) +
                               "-" + std::to_string(folderInfo.st_ino));
  EXPECT_TRUE(made.exists);
  EXPECT_EQ(made.rights, 0200u);
  EXPECT_EQ(Stat(cache + "/quizsmith/locks").rights, 0700u);
  close(first);
  close(second);
}

TEST_F(StickyFolderTest, WithoutACacheFolderItsOwnNameInTheFolderServesForItAlone) {
  NoCacheFolder();
  const int fd = OpenOk(folder);
  const StatResult made = Stat(own);
  EXPECT_TRUE(made.exists);
  EXPECT_EQ(made.rights, 0200u);
  EXPECT_FALSE(Stat(folder + "/.testpair-locks").exists);
  close(fd);
}

TEST_F(StickyFolderTest, WithoutACacheFolderAnotherAccountsFileOrALinkUnderItsNameIsNeverUsed) {
  NoCacheFolder();
  PlantOwnName();
  EXPECT_EQ(platform::OpenWriterLocks(folder, LockFileUse::MakeWhenMissing),
            platform::kInvalidHandle);
  EXPECT_EQ(support::ReadWholeFile(own), "planted");
  ASSERT_EQ(unlink(own.c_str()), 0);
  const std::string mine = root.Path("mine");
  ASSERT_TRUE(support::WriteWholeFile(mine, ""));
  ASSERT_EQ(link(mine.c_str(), own.c_str()), 0);
  EXPECT_EQ(platform::OpenWriterLocks(folder, LockFileUse::MakeWhenMissing),
            platform::kInvalidHandle)
      << "a second name of a file of its own";
}

}  // namespace
