/*
 * Checks a test that is written in full beside its place and then moved there: Begin names it,
 * Append adds records, and Commit renames both files onto their final names. Whatever stops this
 * on the way, be it a taken name, a failed rename, a full disk or simply no commit, must leave the
 * folder as it was, which most tests check by comparing the list of names in it. Faults are made
 * by swapping entries of the shared table platform::Syscalls(), so the real entries have to be put
 * back before cleaning up and before the next test.
 */
#include "testfiles/stagedtestpair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/raised.h"
#include "tests/support/testfiles.h"
#include "platform/syscalls.h"
#include "tests/support/tempfolder.h"

namespace {

using support::BytesOf;
using support::Expected;
using support::Raised;
using support::ReadWholeFile;
using support::TaggedKey;
using support::TaggedQuestion;
using support::WriteWholeFile;
using testfiles::StagedTestPair;

// Fails the rename whose number (from 1) is `failingRename`, for one scope.
int failingRename = 0;
// Counts on over calls and tests, so it is set to 0 before each use. The first call is number 1,
// which means that a failingRename of 0 fails none.
int renames = 0;
int CountedRename(const char* from, const char* to, unsigned int flags) {
  if (++renames == failingRename) {
    errno = EIO;
    return -1;
  }
  // Goes to the real table: platform::Syscalls().rename is this very function while it is
  // installed.
  return platform::RealSyscalls().rename(from, to, flags);
}

class StagedTestPairTest : public support::InTempFolder {
 protected:
  // The table outlives the test, and this also runs when an assertion has ended the test early.
  void TearDown() override { platform::Syscalls() = platform::RealSyscalls(); }

  static void StageTwo(StagedTestPair& staged, const std::string& name) {
    staged.Begin(name);
    staged.Append(TaggedQuestion("0"), TaggedKey("0"));
    staged.Append(TaggedQuestion("1"), TaggedKey("1"));
  }

  static std::vector<std::string> Names() { return support::NamesBesideTests("."); }

  static const inline std::string kNewQuestions =
      BytesOf(TaggedQuestion("0")) + BytesOf(TaggedQuestion("1"));
  static const inline std::string kNewKeys = BytesOf(TaggedKey("0")) + BytesOf(TaggedKey("1"));
};

TEST_F(StagedTestPairTest, NothingIsInPlaceBeforeCommitAndNothingLeftAfterDiscard) {
  {
    StagedTestPair staged;
    StageTwo(staged, "t");
    EXPECT_FALSE(std::filesystem::exists("t"));
    // The block ends without Commit or Discard, so removing these two is left to the destructor.
    EXPECT_EQ(Names().size(), 2u);  // the two temporary files
  }
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(StagedTestPairTest, CommitPutsBothFilesInPlace) {
  StagedTestPair staged;
  StageTwo(staged, "t");
  staged.Commit(false);
  EXPECT_EQ(ReadWholeFile("t"), kNewQuestions);
  EXPECT_EQ(ReadWholeFile("t_1"), kNewKeys);
  EXPECT_EQ(Names(), (std::vector<std::string>{"t", "t_1"}));
}

TEST_F(StagedTestPairTest, ATakenNameIsReplacedOnlyWhenAskedAndThenTheLinkNotItsTarget) {
  WriteWholeFile("target", "precious");
  std::filesystem::create_symlink("target", "t_1");
  // Just the key file's name is taken, and by a link; that is enough, as both names are needed.
  EXPECT_TRUE(StagedTestPair::NameTaken("t"));
  {
    StagedTestPair staged;
    StageTwo(staged, "t");
    EXPECT_EQ(Raised([&] { staged.Commit(false); }), Expected(80, "I/O error 80"));
  }
  // "t" was free but must not be there: a refused commit puts neither file in place.
  EXPECT_EQ(Names(), (std::vector<std::string>{"t_1", "target"}));
  StagedTestPair staged;
  StageTwo(staged, "t");
  // The rename replaces the link itself, so "t_1" becomes a regular file and "target" keeps its
  // bytes.
  staged.Commit(true);
  EXPECT_EQ(ReadWholeFile("target"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink("t_1"));
  EXPECT_EQ(ReadWholeFile("t_1"), kNewKeys);
  EXPECT_EQ(Names(), (std::vector<std::string>{"t", "t_1", "target"}));
}

TEST_F(StagedTestPairTest, AFailedRenameLeavesTheOldTestAsItWasAndNothingBehind) {
  // The first rename moves the key file, the second the questions file.
  for (const bool oldTest : {false, true}) {
    // If rename 1 fails, nothing has moved yet. If rename 2 fails, the new key file is already in
    // place and has to give way to the old one, or to nothing for a new test. Renames used to undo
    // this get higher numbers and go through.
    for (const int failing : {1, 2}) {
      SCOPED_TRACE(std::string(oldTest ? "over an old test" : "new") + ", rename " +
                   std::to_string(failing));
      if (oldTest) {
        WriteWholeFile("t", "old questions");
        WriteWholeFile("t_1", "old keys");
      }
      StagedTestPair staged;
      StageTwo(staged, "t");
      renames = 0;
      failingRename = failing;
      platform::Syscalls().rename = CountedRename;
      EXPECT_EQ(Raised([&] { staged.Commit(true); }), Expected(1117, "I/O error 1117"));
      platform::Syscalls() = platform::RealSyscalls();
      staged.Discard();
      if (oldTest) {
        EXPECT_EQ(ReadWholeFile("t"), "old questions");
        EXPECT_EQ(ReadWholeFile("t_1"), "old keys");
        EXPECT_EQ(Names(), (std::vector<std::string>{"t", "t_1"}));
        // Clears the names for the next round, which writes its old test afresh.
        std::filesystem::remove("t");
        std::filesystem::remove("t_1");
      } else {
        EXPECT_EQ(Names(), std::vector<std::string>{});
      }
    }
  }
}

TEST_F(StagedTestPairTest, ANameTheProgramsCannotOpenIsRefusedBeforeAnythingIsMade) {
  // The two ends: an empty name, and one of 258 bytes.
  for (const std::string& name : {std::string(), std::string(258, 'n')}) {
    SCOPED_TRACE(name.size());
    StagedTestPair staged;
    EXPECT_EQ(Raised([&] { staged.Begin(name); }), Expected(3, "Invalid filename"));
    EXPECT_EQ(Names(), std::vector<std::string>{});
  }
}

TEST_F(StagedTestPairTest, TheLongestNameAFolderHoldsIsStagedToo) {
  // The key file's name then takes the system's limit of 255 bytes.
  const std::string name(253, 'n');
  StagedTestPair staged;
  StageTwo(staged, name);
  staged.Commit(false);
  EXPECT_EQ(ReadWholeFile(name), kNewQuestions);
  EXPECT_EQ(Names(), (std::vector<std::string>{name, name + "_1"}));
}

// Records wait in blocks, so the refusal comes with the block that fills up, or at the
// latest with the commit; either way nothing is in place and nothing is left.
TEST_F(StagedTestPairTest, AFullDiskLeavesNothingBehind) {
  // One record is small enough to wait until the commit, while 200 questions of 1024 bytes, 204800
  // in all, can fill a block during the appends. Raised therefore covers both.
  for (const int records : {1, 200}) {
    SCOPED_TRACE(std::to_string(records) + " records");
    {
      StagedTestPair staged;
      staged.Begin("t");
      // Swapped in after Begin, so the temporary files exist already and there is something to
      // clean up.
      platform::Syscalls().write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
      };
      const auto failure = Raised([&] {
        for (int i = 0; i < records; ++i) staged.Append(TaggedQuestion("0"), TaggedKey("0"));
        staged.Commit(false);
      });
      EXPECT_EQ(failure, Expected(112, "I/O error 112"));
      platform::Syscalls() = platform::RealSyscalls();
    }
    EXPECT_EQ(Names(), std::vector<std::string>{});
  }
}

TEST_F(StagedTestPairTest, ManyRecordsArriveWholeAndInOrder) {
  StagedTestPair staged;
  staged.Begin("t");
  std::string questions;
  std::string keys;
  // 300 questions come to 307200 bytes, enough to go out in several blocks. Different tags make a
  // lost, doubled or swapped block show up in the comparison.
  for (int i = 0; i < 300; ++i) {
    staged.Append(TaggedQuestion(std::to_string(i)), TaggedKey(std::to_string(i)));
    questions += BytesOf(TaggedQuestion(std::to_string(i)));
    keys += BytesOf(TaggedKey(std::to_string(i)));
  }
  staged.Commit(false);
  EXPECT_EQ(ReadWholeFile("t"), questions);
  EXPECT_EQ(ReadWholeFile("t_1"), keys);
}

}  // namespace
