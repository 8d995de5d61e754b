// Which of the editor's panels the window shows after each sequence of the teacher's steps.
#include <gtest/gtest.h>

#include <vector>

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"

namespace editor_test {
namespace {

// Among siblings a later child is painted over an earlier one. The name panel therefore lies above
// the title and the entry panel, and shows on top when a new test is asked for during entry.
TEST_F(Editor, PanelsAreRaisedAndStackedEntryTitleName) {
  const QObjectList stacking = form_.centralWidget()->children();
  EXPECT_LT(stacking.indexOf(driver_.Panel(1)), stacking.indexOf(driver_.Panel(2)));
  EXPECT_LT(stacking.indexOf(driver_.Panel(2)), stacking.indexOf(driver_.Panel(3)));
  for (int number = 1; number <= 3; ++number) {
    EXPECT_EQ(driver_.Panel(number)->frameShape(), QFrame::Panel);
    EXPECT_EQ(driver_.Panel(number)->frameShadow(), QFrame::Raised);
    EXPECT_EQ(driver_.Panel(number)->lineWidth(), 1);
    // A panel hides what lies under it.
    EXPECT_TRUE(driver_.Panel(number)->autoFillBackground());
  }
}

// What the window shows of each panel after a sequence of the teacher's steps.
struct Transition {
  // The steps are words that Do() understands, carried out in order; the view is compared once,
  // after the last of them.
  const char* what;
  std::vector<const char*> steps;
  View view;
};
void PrintTo(const Transition& c, std::ostream* out) { *out << c.what; }

class EditorViews : public Editor, public testing::WithParamInterface<Transition> {
 protected:
  // Carries out one step through the driver. The driver's calls return nothing, so "return" here
  // just ends the step.
  void Do(const std::string& step) {
    if (step == "New") return driver_.ChooseNew();
    if (step == "About") return driver_.ChooseAbout();
    // The counter goes up before use: test1, then test2. A second "Ok" thus meets no existing file
    // and raises no replace question, which nobody here would answer.
    if (step == "Ok") return driver_.NameTest(QStringLiteral("test%1").arg(++tests_));
    if (step == "BadOk") {
      // Lives for this step alone and answers the one error box that the missing folder causes.
      support::ModalCloser closer(QStringLiteral("OK"));
      driver_.NameTest(QStringLiteral("missing/test"));
      EXPECT_EQ(closer.Seen().size(), 1u);
      return;
    }
    if (step == "Next") {
      driver_.FillQuestion("q", "a", "b", "c");
      // "Далее" needs a chosen option; without one it opens a box and appends nothing.
      driver_.ChooseOption(1);
      return driver_.ClickNext();
    }
    ADD_FAILURE() << "unknown step " << step;
  }

  int tests_ = 0;
};

// The info file is written first, so that "About" finds it and opens no error box.
TEST_P(EditorViews, FollowTheTeachersSteps) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  for (const char* step : GetParam().steps) Do(step);
  EXPECT_EQ(driver_.CurrentView(), GetParam().view);
}

// A failed "OK" has two outcomes. With no test begun the window goes blank, but during entry the
// entry panel stays: compare NewFailedOk with SecondOkFailed.
INSTANTIATE_TEST_SUITE_P(
    Steps, EditorViews,
    testing::Values(
        Transition{"Start", {}, View::Title}, Transition{"New", {"New"}, View::Naming},
        Transition{"NewTwice", {"New", "New"}, View::Naming},
        Transition{"NewOk", {"New", "Ok"}, View::Entry},
        Transition{"NewFailedOk", {"New", "BadOk"}, View::Blank},
        Transition{"NewAfterFailedOk", {"New", "BadOk", "New"}, View::Naming},
        Transition{"NewDuringEntry", {"New", "Ok", "New"}, View::EntryWithNaming},
        Transition{"NewTwiceDuringEntry", {"New", "Ok", "New", "New"}, View::EntryWithNaming},
        Transition{"SecondOk", {"New", "Ok", "New", "Ok"}, View::Entry},
        Transition{"SecondOkFailed", {"New", "Ok", "New", "BadOk"}, View::Entry},
        Transition{"Next", {"New", "Ok", "Next", "Next"}, View::Entry},
        Transition{"NextWhileNaming", {"New", "Ok", "New", "Next"}, View::EntryWithNaming},
        Transition{"AboutAtStart", {"About"}, View::Title},
        Transition{"AboutWhileNaming", {"New", "About"}, View::Naming},
        Transition{"AboutDuringEntry", {"New", "Ok", "About"}, View::Entry}),
    support::CaseName());

// The failed "OK" takes the name panel away but not its text, so asking again offers
// "missing/test" for correction.
TEST_F(Editor, NewAfterAFailedOkShowsTheNameStillTyped) {
  driver_.ChooseNew();
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.NameTest(QStringLiteral("missing/test"));
  driver_.ChooseNew();
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(driver_.Field(5)->text(), "missing/test");
}

}  // namespace
}  // namespace editor_test
