// Two editors in two processes pressing "OK" on the same new test, or on names that reach
// into each other, at the same moment: one gets the test, the other is told it is held,
// and the test on disk is the winner's, whole, with nothing left beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"
#include "tests/support/casename.h"
#include "tests/support/files.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace {

using testfiles::TestFilePair;

// Enough rounds to have lost tests in the dozens before the lock was checked against the
// name; a round costs two forks.
constexpr int kRounds = 1000;

constexpr int kWon = 0;
constexpr int kHeld = 33;
constexpr int kOtherFailure = 99;

// Pipes that hold the editors back: `start` until both are there, `finish` until both
// have told through `tried` that they tried, so that the winner still holds its test
// while the other tries.
struct Gates {
  int start[2];
  int tried[2];
  int finish[2];
};

void WaitForClose(int gate[2]) {
  close(gate[1]);
  char ignored = 0;
  // The read ends when the gate's other end closes; what it returns says nothing more.
  [[maybe_unused]] const ssize_t opened = read(gate[0], &ignored, 1);
}

// A child that creates `testName` at the start gate and appends one record tagged with
// the name, then holds the pair until the finish gate; its exit code says how the create
// went.
pid_t StartEditor(Gates& gates, const std::string& testName) {
  const pid_t child = fork();
  if (child != 0) return child;
  WaitForClose(gates.start);
  int outcome = kWon;
  TestFilePair pair;
  try {
    pair.Create(testName);
    pair.Append(support::TaggedQuestion(testName), support::TaggedKey(testName));
  } catch (const testfiles::IoError& error) {
    outcome = error.Code() == testfiles::kLockViolation ? kHeld : kOtherFailure;
  } catch (...) {
    outcome = kOtherFailure;
  }
  const char told = 1;
  // A word the parent may wait for; the exit code tells the outcome whatever this returns.
  [[maybe_unused]] const ssize_t sent = write(gates.tried[1], &told, 1);
  WaitForClose(gates.finish);
  _exit(outcome);
}

int ExitCode(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::set<std::string> FolderNames() {
  const std::vector<std::string> names = support::NamesBesideTests(".");
  return {names.begin(), names.end()};
}

struct RaceCase {
  const char* what;
  const char* first;
  const char* second;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.what; }

class CreateRaceTest : public support::InTempFolder,
                       public ::testing::WithParamInterface<RaceCase> {};

TEST_P(CreateRaceTest, OneEditorGetsTheWholeTestTheOtherIsToldItIsHeld) {
  const std::string first = GetParam().first;
  const std::string second = GetParam().second;
  int lost = 0;
  for (int round = 0; round < kRounds && lost == 0; ++round) {
    for (const std::string& name : FolderNames()) std::filesystem::remove(name);
    Gates gates{};
    ASSERT_EQ(pipe(gates.start), 0);
    ASSERT_EQ(pipe(gates.tried), 0);
    ASSERT_EQ(pipe(gates.finish), 0);
    const pid_t a = StartEditor(gates, first);
    const pid_t b = StartEditor(gates, second);
    close(gates.start[0]);
    close(gates.start[1]);
    close(gates.tried[1]);
    close(gates.finish[0]);
    char told[2];
    EXPECT_EQ(read(gates.tried[0], told, 1) + read(gates.tried[0], told + 1, 1), 2);
    close(gates.tried[0]);
    close(gates.finish[1]);
    const int codeA = ExitCode(a);
    const int codeB = ExitCode(b);
    ASSERT_TRUE((codeA == kWon && codeB == kHeld) || (codeA == kHeld && codeB == kWon))
        << "round " << round << ": " << codeA << ", " << codeB;
    const std::string winner = codeA == kWon ? first : second;
    const std::string keyFile = testfiles::KeyFileName(winner);
    const bool whole =
        support::Exists(winner) && support::Exists(keyFile) &&
        support::ReadWholeFile(winner) == support::BytesOf(support::TaggedQuestion(winner)) &&
        support::ReadWholeFile(keyFile) == support::BytesOf(support::TaggedKey(winner));
    const bool nothingBeside = FolderNames() == std::set<std::string>{winner, keyFile};
    if (!whole || !nothingBeside) {
      ++lost;
      ADD_FAILURE() << "round " << round << ": the test of " << winner
                    << (whole ? " has files beside it" : " is not on disk whole");
    }
  }
  EXPECT_EQ(lost, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, CreateRaceTest,
                         ::testing::Values(RaceCase{"SameName", "t", "t"},
                                           RaceCase{"KeyFileOfTheOther", "a", "a_1"}),
                         support::CaseName());

}  // namespace
