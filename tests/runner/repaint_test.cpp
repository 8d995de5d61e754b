// What one "Далее" paints, pressed by the mouse or by Space.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/runner/runnerwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/paintcounter.h"
#include "tests/support/qtprinters.h"

namespace runner_test {
namespace {

// What one "Далее" paints, seen through the paint events of the question panel's controls.
struct RepaintCase {
  const char* what;
  bool readsAQuestion;  // a second question to read, or the test ends after the first
  bool bySpace;         // Space on the focused button instead of the mouse
};
void PrintTo(const RepaintCase& c, std::ostream* out) { *out << c.what; }

class NextRepaintTest : public RunnerWindowTest, public ::testing::WithParamInterface<RepaintCase> {
 protected:
  // Lets every paint that is due happen, as the event loop does between two user actions.
  static void LetPaintsHappen() {
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  }

  // Half a press of the button, down or up, by this case's way of pressing it.
  void PushHalf(QPushButton* button, bool down) {
    if (GetParam().bySpace) {
      down ? QTest::keyPress(button, Qt::Key_Space) : QTest::keyRelease(button, Qt::Key_Space);
    } else {
      down ? QTest::mousePress(button, Qt::LeftButton)
           : QTest::mouseRelease(button, Qt::LeftButton);
    }
    LetPaintsHappen();
  }
};

TEST_P(NextRepaintTest, PaintsEachControlOncePerPressAndOncePerRelease) {
  const bool reads = GetParam().readsAQuestion;
  std::vector<TestQuestion> questions = Geography();
  questions.resize(reads ? questions.size() : 1);
  WriteTest("geo", questions);
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("geo"));
  w.ChooseOption(2);
  LetPaintsHappen();
  QPushButton* next = w.Button(1);
  QWidget* panel = w.Panel(1);
  // The controls a new question changes.
  const std::vector<std::pair<const char*, QWidget*>> questionControls = {
      {"Label1", w.Child<QLabel>("Label1")},
      {"Edit1", w.Child<QLineEdit>("Edit1")},
      {"RadioButton1", w.Option(1)},
      {"RadioButton2", w.Option(2)},
      {"RadioButton3", w.Option(3)}};
  support::PaintCounter counter({panel, next});
  for (const auto& [name, control] : questionControls) counter.Watch(control);

  // The focus comes first, a step of its own: whether it repaints the button is the
  // window's affair (an active window shows it), not the press's.
  if (GetParam().bySpace) {
    next->setFocus();
    LetPaintsHappen();
    counter.Reset();
  }

  // The press shows the pressed button, once; the question stays.
  PushHalf(next, true);
  EXPECT_EQ(counter.PaintsOf(next), 1);
  EXPECT_TRUE(next->isDown());
  EXPECT_LE(counter.PaintsOf(panel), 1);
  for (const auto& [name, control] : questionControls) {
    EXPECT_LE(counter.PaintsOf(control), 1) << name;
  }

  // The release runs the handler: the button and what the handler changed are painted
  // once, as the handler left them; what it left alone is not painted.
  counter.Reset();
  PushHalf(next, false);
  EXPECT_EQ(counter.PaintsOf(next), 1);
  EXPECT_EQ(counter.PaintsOf(panel), 1) << "beneath the button and the changed controls";
  for (const auto& [name, control] : questionControls) {
    EXPECT_EQ(counter.PaintsOf(control), reads ? 1 : 0) << name;
  }
  EXPECT_FALSE(next->isDown());
  EXPECT_EQ(next->isEnabled(), reads);
  const std::size_t shown = reads ? 1 : 0;
  EXPECT_EQ(w.QuestionText(), Shown(questions[shown].text));
  EXPECT_EQ(w.OptionTexts()[0], Shown(questions[shown].answer1));

  // Painting goes on as before once the release has been handled.
  counter.Reset();
  w.ChooseOption(3);
  LetPaintsHappen();
  EXPECT_GE(counter.PaintsOf(w.Option(3)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Next, NextRepaintTest,
    ::testing::Values(RepaintCase{"click reads the next question", true, false},
                      RepaintCase{"click finds no next question", false, false},
                      RepaintCase{"Space reads the next question", true, true},
                      RepaintCase{"Space finds no next question", false, true}),
    support::CaseName());

}  // namespace
}  // namespace runner_test
