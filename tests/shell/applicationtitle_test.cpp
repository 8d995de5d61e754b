/*
 * Checks the rule that turns an executable's file name into the program's title, first on given
 * names and then on the name of the running test program.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "shell/applicationtitle.h"
#include "tests/support/casename.h"
#include "tests/support/qtprinters.h"

namespace {

struct TitleCase {
  const char* fileName;
  const char* title;
};
// Names the case by its file name in the test output.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.fileName; }

class TitleRule : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleRule, CutsAtTheFirstFullStopAndLowersAllButTheFirstCharacter) {
  EXPECT_EQ(shell::TitleFromExecutableName(QString::fromUtf8(GetParam().fileName)),
            QString::fromUtf8(GetParam().title));
}

// "QUIZSMITH.EXE" is cut to "QUIZSMITH", keeps its Q and becomes "Quizsmith"; "qUIZ" keeps its
// small q. A leading full stop leaves nothing, so the title is empty.
INSTANTIATE_TEST_SUITE_P(
    ExecutableNames, TitleRule,
    testing::Values(TitleCase{"Test.exe", "Test"}, TitleCase{"QUIZSMITH.EXE", "Quizsmith"},
                    TitleCase{"test.backup.exe", "test"}, TitleCase{"Quizsmith", "Quizsmith"},
                    TitleCase{"Test", "Test"}, TitleCase{"qUIZ", "quiz"}, TitleCase{"A", "A"},
                    TitleCase{".hidden", ""}, TitleCase{"", ""}),
    support::CaseName());

TEST(ApplicationTitle, FollowsTheRunningExecutablesName) {
  // No full stop, and the first character stays as it is.
  ASSERT_EQ(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), "shell_tests");
  // Holds only for this executable name, which is why the name is asserted first.
  EXPECT_EQ(shell::ApplicationTitle(), "shell_tests");
}

}  // namespace
