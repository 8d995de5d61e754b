// "Закончить", closing the window and Exit: what each leaves open and what it says.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "testfiles/ioerror.h"
#include "shell/application.h"
#include "shell/errorbox.h"
#include "tests/runner/runnerwindowtest.h"
#include "tests/support/descriptors.h"
#include "tests/support/guitestmain.h"
#include "tests/support/qtprinters.h"

namespace runner_test {
namespace {

// Opening "nosuch" in the middle of a run loses hold of geo's files but not the score: option 2 of
// the first question is right, so the total is still 1. The close then fails with code 103, whose
// box must follow the score, and the buttons go to their finished state all the same.
TEST_F(RunnerWindowTest, FinishAfterAFailedOkReportsTheScoreThenTheFailedClose) {
  WriteTest("geo", Geography());
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("geo"));
  w.ChooseOption(2);
  EXPECT_EQ(w.OpenTest(QStringLiteral("nosuch")), QStringList({"File not found."}));
  const QString closeFailed =
      shell::ErrorBoxText(QString::fromStdString(testfiles::IoErrorMessage(103)));
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(1), closeFailed}));
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on off off"));
}

TEST_F(RunnerWindowTest, FinishClosesTheTestFiles) {
  WriteTest("geo", Geography());
  driver_.StartTest(QStringLiteral("geo"));
  // Without an open descriptor here, the zero counts after the finish would prove nothing.
  EXPECT_EQ(support::OpenDescriptorsTo("geo_1"), 1);
  driver_.ClickFinish();
  EXPECT_EQ(support::OpenDescriptorsTo("geo"), 0);
  EXPECT_EQ(support::OpenDescriptorsTo("geo_1"), 0);
}

TEST_F(RunnerWindowTest, ClosingTheWindowClosesTheTestSilently) {
  WriteTest("geo", Geography());
  driver_.OpenTest(QStringLiteral("geo"));
  ASSERT_EQ(support::OpenDescriptorsTo("geo"), 1);
  // The window object outlives close(), so the counts below show that closing released both files,
  // not destruction.
  EXPECT_TRUE(CloseBoxesDuring([this] { form_.close(); }).isEmpty());
  EXPECT_EQ(support::OpenDescriptorsTo("geo"), 0);
  EXPECT_EQ(support::OpenDescriptorsTo("geo_1"), 0);
}

// Closing files that aren't open is error 103 on the finish path; with no test opened, closing the
// window must not bring up that box.
TEST_F(RunnerWindowTest, ClosingTheWindowWithNoTestSaysNothing) {
  EXPECT_TRUE(CloseBoxesDuring([this] { form_.close(); }).isEmpty());
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(RunnerWindowTest, ExitEndsTheProgramWithoutClosingTheTest) {
  WriteTest("geo", Geography());
  driver_.OpenTest(QStringLiteral("geo"));
  shell::Application& application = support::TestApplication();
  EXPECT_TRUE(driver_.ClickMenuBarExit().isEmpty());
  EXPECT_TRUE(application.ExitRequested());
  // Exit only requests the end of the program, so the still living window keeps its descriptor.
  EXPECT_EQ(support::OpenDescriptorsTo("geo"), 1) << "the close handler must not run";
}

}  // namespace
}  // namespace runner_test
