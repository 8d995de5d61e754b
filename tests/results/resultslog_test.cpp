// Keeping attempts on a real disk: the student's own file grows by whole lines, and every
// way it can fail (a planted link, another's file, no folder, no rights, a full disk, a
// second window holding the file) keeps nothing half written and says why.
#include "results/resultslog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "results/attemptcsv.h"
#include "platform/writerlocks.h"
#include "tests/support/accounts.h"
#include "tests/support/files.h"
#include "tests/support/mounts.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/tempfolder.h"
#include "tests/support/unprivileged.h"

namespace {

using results::AppendAttempt;
using results::Attempt;
using results::NotSaved;
using support::ReadWholeFile;

// What CodeOf gives when nothing was thrown, so a test can compare success and failure in the same
// way.
constexpr std::int32_t kSaved = 0;
// Passed as the wait, so that a lock in the way shows at once as kHeldElsewhere and does not pass
// unseen as a short delay.
constexpr std::chrono::milliseconds kNoWait{0};

// The login, full name and computer are false on purpose: an append has to replace them with the
// account's own. Answered 3 and questions 4 are the same for each attempt.
Attempt Finished(std::string test, std::int64_t score) {
  return {
      "2026-09-01T09:15:00+03:00", "forged", "Подделка", "elsewhere", std::move(test), score, 3, 4};
}

// The code an append raised, 0 when it kept the attempt.
std::int32_t CodeOf(const std::function<void()>& append) {
  // NotSaved alone is turned into a code. Another exception passes through and fails the test,
  // since it would mean that an append broke its way of reporting.
  try {
    append();
  } catch (const NotSaved& failure) {
    return failure.Code();
  }
  return kSaved;
}

class ResultsLogTest : public ::testing::Test {
 protected:
  // Some tests go on as another account, which must be able to enter this folder and write in it.
  // chmod is used because, unlike the mode given at creation, it is not cut down by the umask.
  void SetUp() override { chmod(folder_.Path().c_str(), 0777); }

  std::string Folder() const { return folder_.Path().string(); }
  // The name is worked out anew on each call from the account in force at that moment. While a
  // CheckedAsNobody is alive it therefore points to nobody.csv, not to the file of the account
  // that started the test.
  std::string OwnFile() const { return results::ResultsFileName(Folder(), Me().login); }
  static results::Student Me() { return results::CurrentStudent(); }

  support::TempFolder folder_;
};

TEST_F(ResultsLogTest, EachAttemptIsOneLineUnderOneHeaderWithTheAccountFilledIn) {
  AppendAttempt(Folder(), Finished("Алгебра", 2));
  AppendAttempt(Folder(), Finished("Геометрия, 7 класс", 4));
  const std::string text = ReadWholeFile(OwnFile());
  ASSERT_TRUE(text.starts_with(results::kHeaderLine));
  const results::ResultsFileContent content = results::ReadResultsText(text, Me().login);
  EXPECT_TRUE(content.damagedLines.empty());
  ASSERT_EQ(content.attempts.size(), 2u);
  const Attempt& first = content.attempts[0].attempt;
  EXPECT_EQ(first.login, Me().login) << "the account's own, never the caller's";
  EXPECT_EQ(first.fullName, Me().fullName);
  EXPECT_EQ(first.computer, results::CurrentStudent().computer);
  EXPECT_FALSE(first.computer.empty());
  EXPECT_EQ(first.time, "2026-09-01T09:15:00+03:00");
  EXPECT_EQ(first.test, "Алгебра");
  EXPECT_EQ(first.score, 2);
  EXPECT_EQ(first.answered, 3);
  EXPECT_EQ(first.questions, 4);
  EXPECT_EQ(content.attempts[1].attempt.test, "Геометрия, 7 класс");
  struct stat info = {};
  ASSERT_EQ(stat(OwnFile().c_str(), &info), 0);
  // 0027 picks out writing by the group and everything for others. A mode of 0640 leaves 0 under
  // the mask, while 0644 would leave 4.
  EXPECT_EQ(info.st_mode & 0027, 0u)
      << "nobody else may add to it, nor anyone but its group read it";
}

TEST_F(ResultsLogTest, ALinkPlantedAsTheFileIsRefusedAndNothingGoesThroughIt) {
  const std::string target = folder_.Path("target");
  support::WriteWholeFile(target, "мой файл\n");
  std::filesystem::create_symlink(target, OwnFile());
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 2)); }),
            results::kLinkInPlace);
  EXPECT_EQ(ReadWholeFile(target), "мой файл\n");
  std::filesystem::remove(OwnFile());
  // The second link leads to a name that does not exist. A plain open that may create files would
  // follow it and make the target, so the refusal has to come before anything is created.
  std::filesystem::create_symlink(folder_.Path("nowhere"), OwnFile());
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 2)); }),
            results::kLinkInPlace);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("nowhere"))) << "a dangling link made real";
}

TEST_F(ResultsLogTest, AFileOfAnotherAccountIsNotWrittenInto) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another account";
  support::WriteWholeFile(OwnFile(), "чужой\n");
  ASSERT_EQ(chown(OwnFile().c_str(), support::kNobody, support::kNogroup), 0);
  // With 0666 the mode lets any account write, so the owner is the one thing left to refuse the
  // file for.
  chmod(OwnFile().c_str(), 0666);
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 2)); }), results::kOtherOwner);
  EXPECT_EQ(ReadWholeFile(OwnFile()), "чужой\n");
}

TEST_F(ResultsLogTest, AFolderOrAFifoUnderTheNameIsRefusedAtOnce) {
  std::filesystem::create_directory(OwnFile());
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 2)); }), results::kNotAllowed);
  std::filesystem::remove(OwnFile());
  // A blocking open of a FIFO for writing waits until a reader comes, and here none does, so an
  // append that opened it that way would hang the window. The FIFO belongs to the caller with mode
  // 0600, so neither owner nor rights explain the refusal.
  ASSERT_EQ(mkfifo(OwnFile().c_str(), 0600), 0);
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 2)); }), results::kNotAllowed);
}

TEST_F(ResultsLogTest, AMissingFolderIsSaidSoAndNotMade) {
  const std::string missing = folder_.Path("Результаты");
  EXPECT_EQ(CodeOf([&] { AppendAttempt(missing, Finished("Алгебра", 2)); }), results::kNoFolder);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ResultsLogTest, AFolderWithoutRightsToWriteIsNotAllowed) {
  const std::string closed = folder_.Path("closed");
  std::filesystem::create_directory(closed);
  // 0755 lets others enter and list but not create. The folder is made before the change of
  // account, and the change is needed because root is not held back by mode bits.
  chmod(closed.c_str(), 0755);
  const support::CheckedAsNobody nobody;
  if (!nobody.Enforced()) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(CodeOf([&] { AppendAttempt(closed, Finished("Алгебра", 2)); }), results::kNotAllowed);
}

TEST_F(ResultsLogTest, ASharedFolderWithoutListingTakesEachStudentsOwnFile) {
  // The teachers' folder: write and enter for all, no listing, sticky.
  const std::string shared = folder_.Path("shared");
  std::filesystem::create_directory(shared);
  // 01733 gives others write and enter without read: a student can make and open a file whose name
  // is known, but cannot list the folder. The sticky bit keeps students from removing or renaming
  // each other's files.
  chmod(shared.c_str(), 01733);
  const support::CheckedAsNobody nobody;
  if (!nobody.Enforced()) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(CodeOf([&] { AppendAttempt(shared, Finished("Алгебра", 2)); }), kSaved);
  EXPECT_EQ(Me().login, "nobody");
  // Looking up a known name needs just the right to enter, so this check works without listing,
  // still as nobody.
  EXPECT_TRUE(std::filesystem::exists(shared + "/nobody.csv"));
}

// The results folder of the admin's recipe: the teachers' group, setgid, sticky, and
// students may only make their own files in it.
TEST_F(ResultsLogTest, AStudentsFileIsReadByTheTeachersGroupAndNoClassmate) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
  const std::string results = folder_.Path("results");
  // 03733 is setgid and sticky over 0733. Setgid gives a new file the folder's group instead of
  // the student's, and that is how the teachers come to be able to read it.
  ASSERT_TRUE(support::MakeFolder(results, 0, support::kTeacher.gid, 03733));
  {
    // The block ends the change of account before the checks below, which have to act as the
    // teacher and as a classmate in turn.
    const support::CheckedAsNobody nobody;
    ASSERT_TRUE(nobody.Enforced());
    EXPECT_EQ(CodeOf([&] { AppendAttempt(results, Finished("Алгебра", 2)); }), kSaved);
  }
  const std::string file = results + "/nobody.csv";
  struct stat info = {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_gid, support::kTeacher.gid) << "the folder's group";
  // Gives 1 when the account can open the file for reading and 0 when it cannot.
  const auto opens = [&](const support::Account& account) {
    return support::RunAs(account, [&] {
      const int fd = open(file.c_str(), O_RDONLY);
      if (fd < 0) return 0;
      close(fd);
      return 1;
    });
  };
  EXPECT_EQ(opens(support::kTeacher), 1) << "the teacher reads it";
  // Neither the file's owner nor in its group, this account falls under the last digit of 0640,
  // which grants nothing. Without an open descriptor there is nothing to lock through.
  EXPECT_EQ(opens(support::Account{2, 2, "bin"}), 0) << "a classmate can neither read nor lock it";
}

// A teacher reads the file, and so may lock it in every way a reader can: the student's
// next attempt is kept all the same, without waiting.
TEST_F(ResultsLogTest, NoLockATeacherCanTakeHoldsUpTheStudent) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
  const std::string results = folder_.Path("results");
  // The group has 7 here, not 3 as in the test above, because the teacher has to open the folder
  // for reading to take a lock on it.
  ASSERT_TRUE(support::MakeFolder(results, 0, support::kTeacher.gid, 03773));
  // The account is changed for the length of one append, so the lock holders made between the two
  // calls start from the test's own account.
  const auto append = [&] {
    const support::CheckedAsNobody nobody;
    EXPECT_TRUE(nobody.Enforced());
    return CodeOf([&] { AppendAttempt(results, Finished("Алгебра", 2), kNoWait); });
  };
  ASSERT_EQ(append(), kSaved);
  const std::string file = results + "/nobody.csv";
  const support::LockHolder whole(support::kTeacher, file, LOCK_EX);
  const support::LockHolder bytes(support::kTeacher, file, support::kReadRangeLock);
  const support::LockHolder folder(support::kTeacher, results, LOCK_EX);
  // Without this check the test would pass with no lock taken at all. The three holders have to
  // outlive the second append, so they are named variables and not temporaries.
  ASSERT_TRUE(whole.Held() && bytes.Held() && folder.Held());
  EXPECT_EQ(append(), kSaved);
  // One attempt from before the locks and one made while they were held.
  EXPECT_EQ(results::ReadResultsText(ReadWholeFile(file), "nobody").attempts.size(), 2u);
}

TEST_F(ResultsLogTest, AnOwnFileOthersCouldReadIsMadePrivateOnTheNextAttempt) {
  AppendAttempt(Folder(), Finished("Алгебра", 2));
  // 0644 stands for a file whose mode was loosened after it was made. The next append has to bring
  // it back to 0640, not just set the mode when it creates the file.
  ASSERT_EQ(chmod(OwnFile().c_str(), 0644), 0);
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 3)); }), kSaved);
  struct stat info = {};
  ASSERT_EQ(stat(OwnFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A classmate links a file of the student's own (an essay anyone may write) under the
// student's results name before the first attempt, or plants a symbolic link in a sticky
// folder: nothing goes through either, and the box says it is a link.
TEST_F(ResultsLogTest, AHardLinkOrALinkInAStickyFolderIsRefusedAsALink) {
  if (!support::CanActAsOthers()) GTEST_SKIP() << "needs other accounts";
  const std::string essay = folder_.Path("essay.txt");
  ASSERT_TRUE(support::WriteWholeFile(essay, "сочинение\n"));
  ASSERT_EQ(chown(essay.c_str(), support::kNobody, support::kNogroup), 0);
  // The essay belongs to nobody and anyone may write it, so checks of owner and rights would both
  // let it through. Under the hard link it is also a regular file, and what gives it away is a
  // link count of 2.
  ASSERT_EQ(chmod(essay.c_str(), 0666), 0);
  const std::string dropBox = folder_.Path("drop");
  ASSERT_TRUE(support::MakeFolder(dropBox, 0, 0, 01733));
  ASSERT_EQ(link(essay.c_str(), (dropBox + "/nobody.csv").c_str()), 0);
  const std::string sticky = folder_.Path("sticky");
  ASSERT_TRUE(support::MakeFolder(sticky, 0, 0, 01777));
  // In a sticky folder open to all, Linux can refuse to follow another account's link with EACCES.
  // That must still be told as a link and not as missing rights.
  std::filesystem::create_symlink(essay, sticky + "/nobody.csv");
  const support::CheckedAsNobody nobody;
  ASSERT_TRUE(nobody.Enforced());
  EXPECT_EQ(CodeOf([&] { AppendAttempt(dropBox, Finished("Алгебра", 2)); }), results::kLinkInPlace);
  EXPECT_EQ(CodeOf([&] { AppendAttempt(sticky, Finished("Алгебра", 2)); }), results::kLinkInPlace);
  EXPECT_EQ(ReadWholeFile(essay), "сочинение\n");
}

TEST_F(ResultsLogTest, AFileHeldByAnotherWindowIsWaitedForThenGivenUp) {
  AppendAttempt(Folder(), Finished("Алгебра", 2));
  const std::string before = ReadWholeFile(OwnFile());
  // The other window's lock, taken as an append takes it.
  const int other = platform::OpenWriterLocks(Folder(), platform::LockFileUse::ExistingOnly);
  // The slot comes from the results file's name, so this must be the very name an append uses, or
  // the lock would be on some other slot and hold nothing up.
  ASSERT_EQ(platform::LockSlot(other, platform::NameSlot(OwnFile()), kNoWait), platform::kNoError);
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 3), kNoWait); }),
            results::kHeldElsewhere);
  EXPECT_EQ(ReadWholeFile(OwnFile()), before);
  // Closing the descriptor lets the lock go. The same call then succeeds, which shows that the
  // lock was the only thing in its way.
  close(other);
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 3), kNoWait); }), kSaved);
}

// A write that takes part of the line, then refusals with `refusal`.
int refusal = 0;
// Set to 0 before each case, since the count decides which call goes through, and read afterwards
// to see how many were made.
int writes = 0;
ssize_t PartThenRefused(int fd, const void* buffer, size_t size) {
  // The first call really writes half the bytes and returns that count, as a disk that is nearly
  // full may do. The caller has to come back for the rest, and meets the refusal with half a line
  // already in the file.
  if (++writes > 1) {
    errno = refusal;
    return -1;
  }
  return platform::RealSyscalls().write(fd, buffer, size / 2);
}

TEST_F(ResultsLogTest, ALineCutShortOrNotOnTheDiskIsTakenBackWhole) {
  AppendAttempt(Folder(), Finished("Алгебра", 2));
  {
    support::ScopedFaults faults;
    // With err 0 the first write is not refused but takes 5 bytes fewer than asked, which is no
    // failure for write.
    support::writePlan = {.failOnCall = 1, .err = 0, .shortBy = 5};
    EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 3)); }), kSaved)
        << "a short write is followed by the rest of the line";
  }
  const std::string two = ReadWholeFile(OwnFile());
  ASSERT_EQ(results::ReadResultsText(two, Me().login).attempts.size(), 2u);
  for (const auto& [err, code] : {std::pair{ENOSPC, results::kDiskFull}, std::pair{EIO, 1117}}) {
    refusal = err;
    writes = 0;
    platform::Syscalls().write = PartThenRefused;
    EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 4)); }), code);
    // Put back before the file is read and before the next case.
    platform::Syscalls() = platform::RealSyscalls();
    // One partial write and one refused: the append neither tries again after the refusal nor
    // writes anything more to undo the half line.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(ReadWholeFile(OwnFile()), two) << "the half line is cut away, errno " << err;
  }
  support::ScopedFaults faults;
  // Here the whole line is written and the flush fails. Were the line left in place, the student
  // would be told it was not saved while the file showed it.
  support::flushPlan = {.failOnCall = 1, .err = EIO};
  EXPECT_EQ(CodeOf([&] { AppendAttempt(Folder(), Finished("Алгебра", 4)); }), 1117);
  EXPECT_EQ(ReadWholeFile(OwnFile()), two) << "a line the disk may not hold is taken back";
}

class FullDiskTest : public ResultsLogTest {
 protected:
  void SetUp() override {
    // The base SetUp opens the folder to all accounts and has to be called by hand, as this
    // override replaces it.
    ResultsLogTest::SetUp();
    std::filesystem::create_directory(folder_.Path("disk"));
    disk_.emplace(support::ScopedMount::SmallDisk(folder_.Path("disk"), "8k"));
    if (!disk_->Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs as a full disk";
  }
  // Optional because the mount can be made only once its folder exists. As a member of the derived
  // class it is destroyed before folder_, which holds the mount point.
  std::optional<support::ScopedMount> disk_;
};

TEST_F(FullDiskTest, AFullDiskKeepsEveryLineWholeAndSaysSo) {
  const std::string disk = folder_.Path("disk");
  // With 600 bytes of test name an 8k disk has room for 13 lines at the very most, so the loop
  // below ends quickly.
  const Attempt long_name = Finished(std::string(600, 'x'), 1);
  std::int32_t code = kSaved;
  int kept = 0;
  while ((code = CodeOf([&] { AppendAttempt(disk, long_name); })) == kSaved) ++kept;
  EXPECT_EQ(code, results::kDiskFull);
  EXPECT_GT(kept, 0);
  const std::string text = ReadWholeFile(results::ResultsFileName(disk, Me().login));
  const results::ResultsFileContent content = results::ReadResultsText(text, Me().login);
  // Each append that reported success has its line, and the one that failed left none.
  EXPECT_EQ(content.attempts.size(), static_cast<std::size_t>(kept));
  EXPECT_TRUE(content.damagedLines.empty()) << "no torn line at the end";
}

TEST_F(ResultsLogTest, TwoWindowsOfOneAccountFinishingAtOnceTearNoLineAndLoseNone) {
  // Keep this at ten or fewer: the process number is the first character of the test name and is
  // read back as one digit.
  constexpr int kProcesses = 8;
  constexpr int kAttemptsEach = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      for (int a = 0; a < kAttemptsEach; ++a) {
        // Long lines, so that each takes more than one page of the file.
        failures +=
            CodeOf([&] {
              AppendAttempt(Folder(), Finished(std::to_string(p) + std::string(5000, 'x'), a));
            }) != kSaved;
      }
      // The child leaves by _exit, so it neither removes the temporary folder nor runs the tests
      // that follow. Failures noted in a child do not reach the parent, so the exit status carries
      // them.
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    // All the children have to be done before the file is read, or lines still to come would look
    // lost.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = ReadWholeFile(OwnFile());
  EXPECT_TRUE(text.starts_with(results::kHeaderLine));
  // The search starts at 1 to pass over the header at 0. Two processes that both found the file
  // empty would leave a second one.
  EXPECT_EQ(text.find(results::kHeaderLine, 1), std::string::npos) << "one header only";
  const results::ResultsFileContent content = results::ReadResultsText(text, Me().login);
  EXPECT_TRUE(content.damagedLines.empty());
  ASSERT_EQ(content.attempts.size(), static_cast<std::size_t>(kProcesses * kAttemptsEach));
  std::vector<int> perProcess(kProcesses);
  for (const results::ReadAttempt& read : content.attempts) {
    ++perProcess[static_cast<std::size_t>(read.attempt.test[0] - '0')];
  }
  // The total of 320 alone could hide a line lost by one process and doubled by another, so the
  // lines are counted per process.
  EXPECT_EQ(perProcess, std::vector<int>(kProcesses, kAttemptsEach));
}

}  // namespace
