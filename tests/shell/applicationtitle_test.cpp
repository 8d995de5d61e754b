#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "common/shell/applicationtitle.h"
#include "tests/platform/support/casename.h"
#include "tests/support/qtprinters.h"

namespace {

struct TitleCase {
  const char* fileName;
  const char* title;
};

class TitleRule : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleRule, CutsAtTheFirstFullStopAndLowersAllButTheFirstCharacter) {
  EXPECT_EQ(shell::TitleFromExecutableName(QString::fromUtf8(GetParam().fileName)),
            QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(ExecutableNames, TitleRule,
                         testing::Values(TitleCase{"Test.exe", "Test"},
                                         TitleCase{"QUIZSMITH.EXE", "Quizsmith"},
                                         TitleCase{"test.backup.exe", "test"},
                                         TitleCase{"Quizsmith", "Quizsmith"},
                                         TitleCase{"Test", "Test"},
                                         TitleCase{"qUIZ", "quiz"},
                                         TitleCase{"A", "A"},
                                         TitleCase{".hidden", ""},
                                         TitleCase{"", ""}),
                         [](const testing::TestParamInfo<TitleCase>& testCase) {
                           return testsupport::CaseName(testCase.index, testCase.param.fileName);
                         });

TEST(ApplicationTitle, FollowsTheRunningExecutablesName) {
  // No full stop, and the first character stays as it is.
  ASSERT_EQ(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), "shell_tests");
  EXPECT_EQ(shell::ApplicationTitle(), "shell_tests");
}

}  // namespace
