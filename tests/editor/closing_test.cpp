// Closing the window and the two Exit commands: what is closed, what is put on the disk, and
// whether the program ends.
#include <gtest/gtest.h>

#include <functional>

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "shell/application.h"
#include "editor/tform1.h"
#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/descriptors.h"
#include "tests/support/guitestmain.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/syscallfaults.h"

namespace editor_test {
namespace {

using support::ReadWholeFile;

// One question is saved first, so the pair is really in use: each of its two files is open exactly
// once before the close and not at all after it, while the 1024-byte record stays on the disk.
TEST_F(Editor, ClosingTheWindowClosesThePairOnceAndEndsTheProgram) {
  StartTest("closed");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  driver_.ChooseAbout();
  ASSERT_EQ(support::OpenDescriptorsTo("closed"), 1);
  ASSERT_EQ(support::OpenDescriptorsTo("closed_1"), 1);
  QSignalSpy closes(&form_, &editor::TForm1::formClosed);
  // Taken before and compared after, so the check holds whatever an earlier test left in the
  // application: closing the window ends the loop without changing the exit request.
  const bool exitBefore = support::TestApplication().ExitRequested();

  // The close is asked of the native window from inside the running loop, so it takes the road of
  // a window system's own close, and the loop's end gives the code.
  const int code = support::RunLoop([this] { form_.windowHandle()->close(); });

  EXPECT_EQ(code, 0);
  EXPECT_EQ(closes.count(), 1);
  EXPECT_EQ(support::TestApplication().ExitRequested(), exitBefore);
  EXPECT_EQ(support::OpenDescriptorsTo("closed"), 0);
  EXPECT_EQ(support::OpenDescriptorsTo("closed_1"), 0);
  EXPECT_EQ(ReadWholeFile("closed").size(), kQuestionSize);
}

TEST_F(Editor, ClosingBeforeAnyTestShowsNothing) {
  QSignalSpy closes(&form_, &editor::TForm1::formClosed);
  // Stands ready to answer a box with OK; its empty Seen() below proves that none came up with no
  // pair to close.
  support::ModalCloser closer(QStringLiteral("OK"));
  const int code = support::RunLoop([this] { form_.windowHandle()->close(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(closes.count(), 1);
  EXPECT_TRUE(closer.Seen().empty());
}

struct ExitWay {
  const char* what;
  // Takes the driver as an argument because the cases are built before a fixture, and so its
  // driver, exists.
  std::function<void(EditorDriver&)> exit;
};
void PrintTo(const ExitWay& c, std::ostream* out) { *out << c.what; }

class EditorExit : public Editor, public testing::WithParamInterface<ExitWay> {};

TEST_P(EditorExit, EndsTheProgramAtOnceWithoutTheCloseHandler) {
  StartTest("left");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  QSignalSpy closes(&form_, &editor::TForm1::formClosed);

  const int code = support::RunLoop([this] { GetParam().exit(driver_); });

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(support::TestApplication().ExitRequested());
  // No formClosed and a window still visible tell this way out from a close, which emits the
  // signal once.
  EXPECT_EQ(closes.count(), 0);
  EXPECT_TRUE(form_.isVisible());
  // Nothing was closed, and what was appended is on disk already.
  EXPECT_EQ(support::OpenDescriptorsTo("left"), 1);
  EXPECT_EQ(support::OpenDescriptorsTo("left_1"), 1);
  EXPECT_EQ(ReadWholeFile("left").size(), kQuestionSize);
  EXPECT_EQ(ReadWholeFile("left_1"), Slot("b"));
}

// The Exit command leaves the pair open, so it puts what was appended on the disk first.
TEST_P(EditorExit, PutsTheTestOnTheDiskFirst) {
  StartTest("left");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  // Set up only after the question is written, so the two flushes expected below belong to the
  // exit command.
  support::ScopedFaults faults;
  const int code = support::RunLoop([this] { GetParam().exit(driver_); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(support::flushPlan.calls, 2) << "the questions file and the key file";
}

// A test that might not survive a power cut is said so, and the program stays.
TEST_P(EditorExit, AFlushTheSystemRefusesIsShownAndTheProgramStays) {
  StartTest("left");
  const bool exitBefore = support::TestApplication().ExitRequested();
  support::ScopedFaults faults;
  // The first flush fails with EIO, and that one failure is enough to give up the exit.
  support::flushPlan = {.failOnCall = 1, .err = EIO};
  support::ModalCloser closer(QStringLiteral("OK"));
  // Called without RunLoop, since a refused exit leaves nothing to end the loop.
  GetParam().exit(driver_);
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "I/O error 1117.");
  EXPECT_EQ(support::TestApplication().ExitRequested(), exitBefore);
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
}

// Two commands and three tests make six cases, so both ways out are held to the same rules.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditorExit,
    testing::Values(ExitWay{"MenuBar", [](EditorDriver& d) { d.ClickMenuBarExit(); }},
                    ExitWay{"Button", [](EditorDriver& d) { d.ClickExitButton(); }}),
    support::CaseName());

}  // namespace
}  // namespace editor_test
