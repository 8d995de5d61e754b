// The runner from the keyboard alone, in an active window: the tab order, choosing by keys,
// a whole test without a mouse, and where the focus is after each step.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/runner/runnerwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtprinters.h"
#include "tests/support/typetext.h"
#include "tests/support/windowdriver.h"

namespace runner_test {
namespace {

// Presses Space on the focused control; returns the texts of the boxes it opened.
QStringList PressSpace() {
  return CloseBoxesDuring([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); });
}

// The window active, as a student at the keyboard has it, with the test "geo" on disk.
class ActiveRunnerWindowTest : public RunnerWindowTest {
 protected:
  void SetUp() override {
    RunnerWindowTest::SetUp();
    WriteTest("geo", Geography());
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
};

TEST_F(ActiveRunnerWindowTest, KeyboardStartsTheHiddenStartButton) {
  RunnerDriver& w = driver_;
  EXPECT_EQ(QApplication::focusWidget(), w.Button(3));
  // With the empty name nothing happens.
  EXPECT_TRUE(PressSpace().isEmpty());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));

  w.ChooseOpen();
  w.TypeName(QStringLiteral("geo"));
  w.Button(3)->setFocus();
  QTest::keyClick(w.Button(3), Qt::Key_Space);
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("off on on"));
  EXPECT_EQ(support::FocusedControl(), nullptr) << "the disabled button passes the focus to none";
}

// Enter presses the focused push button as Space does: "Начать", then "Далее".
struct KeyCase {
  const char* what;
  Qt::Key key;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class PressKeyTest : public ActiveRunnerWindowTest,
                     public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PressKeyTest, PressesTheFocusedPushButton) {
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  w.TypeName(QStringLiteral("geo"));
  w.Button(3)->setFocus();
  QTest::keyClick(w.Button(3), GetParam().key);
  ASSERT_EQ(w.ButtonStates(), QStringLiteral("off on on"));
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[0].text));

  w.Button(1)->setFocus();
  EXPECT_TRUE(CloseBoxesDuring([&w] { QTest::keyClick(w.Button(1), GetParam().key); }).isEmpty());
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[1].text));
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeyTest,
                         ::testing::Values(KeyCase{"space", Qt::Key_Space},
                                           KeyCase{"return", Qt::Key_Return},
                                           KeyCase{"keypad_enter", Qt::Key_Enter}),
                         support::CaseName());

// Tab order in each state: the cycle of controls Tab walks through, from the first one.
// The three options are one stop, as in any group of option buttons: the selected one, or
// with none selected the one that last had the focus (at first the first one).
struct TabCase {
  const char* what;
  std::function<void(RunnerDriver&)> reach;
  const char* first;
  QStringList cycle;
};

void PrintTo(const TabCase& c, std::ostream* out) { *out << c.what; }

class TabOrderTest : public ActiveRunnerWindowTest,
                     public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, WalksTheTabStopsInOrder) {
  RunnerDriver& w = driver_;
  GetParam().reach(w);
  w.Child<QWidget>(GetParam().first)->setFocus();
  QStringList walked;
  for (int step = 0; step < 12; ++step) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (!walked.isEmpty() && focused->objectName() == walked.first()) break;
    walked << focused->objectName();
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  EXPECT_EQ(walked, GetParam().cycle);
}

INSTANTIATE_TEST_SUITE_P(
    States, TabOrderTest,
    ::testing::Values(TabCase{"at_start",
                              [](RunnerDriver&) {},
                              "Button3",
                              {"Button3", "Edit1", "Button1", "RadioButton1"}},
                      TabCase{"name_panel_shown",
                              [](RunnerDriver& w) { w.ChooseOpen(); },
                              "Button3",
                              {"Button3", "Edit1", "Button1", "RadioButton1", "Edit2", "Button4"}},
                      TabCase{"during_a_run_with_no_option_selected",
                              [](RunnerDriver& w) { w.StartTest(QStringLiteral("geo")); },
                              "Edit1",
                              {"Edit1", "Button2", "Button1", "RadioButton1"}},
                      TabCase{"during_a_run_with_an_option_selected",
                              [](RunnerDriver& w) {
                                w.StartTest(QStringLiteral("geo"));
                                w.ChooseOption(2);
                              },
                              "Edit1",
                              {"Edit1", "Button2", "Button1", "RadioButton2"}},
                      // The next question turns the options off; the group is still one stop.
                      TabCase{"next_question_after_choosing_the_third",
                              [](RunnerDriver& w) {
                                w.StartTest(QStringLiteral("geo"));
                                w.ChooseOption(3);
                                w.ClickNext();
                              },
                              "Edit1",
                              {"Edit1", "Button2", "Button1", "RadioButton3"}}),
    support::CaseName());

// Presses Tab `times` times on whatever has the focus (the window, when nothing has) and
// returns the names of the controls it reached, one per press.
QStringList PressTab(RunnerDriver& w, int times) {
  QStringList reached;
  for (int press = 0; press < times; ++press) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &w.Window(), Qt::Key_Tab);
    focused = QApplication::focusWidget();
    reached << (focused != nullptr ? focused->objectName() : QString());
  }
  return reached;
}

// A student without a mouse answers the first question: Tab into the options, Space and
// the arrow keys to choose, Tab on to "Далее" and Space to press it.
struct KeyboardCase {
  const char* what;
  std::vector<Qt::Key> keys;  // pressed on the focused option
  const char* choice;         // what the choice field then shows
  const char* selection;
  int score;
};
void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.what; }

class KeyboardTest : public ActiveRunnerWindowTest,
                     public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(KeyboardTest, AnswersAQuestionWithoutTheMouse) {
  const KeyboardCase& c = GetParam();
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("geo"));
  // Nothing has the focus once "Начать" is disabled; Tab starts from the top.
  ASSERT_EQ(PressTab(w, 4), QStringList({"Edit1", "Button2", "Button1", "RadioButton1"}));
  for (const Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
  EXPECT_EQ(w.Selection(), QString::fromLatin1(c.selection));
  EXPECT_EQ(w.ChoiceText(), QString::fromUtf8(c.choice));

  ASSERT_EQ(PressTab(w, 3), QStringList({"Edit1", "Button2", "Button1"}));
  EXPECT_TRUE(PressSpace().isEmpty());
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[1].text)) << "Space presses \"Далее\"";
  EXPECT_EQ(w.ChoiceText(), QString());
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(c.score)}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(
        KeyboardCase{"space_selects_the_focused_option", {Qt::Key_Space}, "Лион", "100", 0},
        KeyboardCase{
            "down_moves_then_space_selects", {Qt::Key_Down, Qt::Key_Space}, "Париж", "010", 1},
        KeyboardCase{
            "down_carries_the_selection", {Qt::Key_Space, Qt::Key_Down}, "Париж", "010", 1},
        KeyboardCase{"up_carries_it_back",
                     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Up},
                     "Париж",
                     "010",
                     1},
        KeyboardCase{"down_twice_reaches_the_last",
                     {Qt::Key_Space, Qt::Key_Down, Qt::Key_Down},
                     "Марсель",
                     "001",
                     0}),
    support::CaseName());

// A student without a mouse takes the whole test: every key goes to the window, which
// hands it to whatever has the focus. Wherever a step leaves no control with the focus,
// the keys typed next press nothing and type nowhere, and Tab starts from the top.
class RunnerKeyboardTest : public ActiveRunnerWindowTest {
 protected:
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    support::PressKey(form_, key, modifiers);
  }
  QStringList Tab(int times) {
    QStringList reached;
    for (int press = 0; press < times; ++press) {
      Press(Qt::Key_Tab);
      reached << support::FocusedName();
    }
    return reached;
  }
  // What a stray key could have changed.
  QString Screen() const {
    const RunnerDriver& w = driver_;
    return QStringList({w.QuestionText(), w.OptionTexts().join('|'), w.ChoiceText(), w.Selection(),
                        w.ButtonStates(), w.Child<QLineEdit>("Edit2")->text(),
                        w.Panel(3)->isVisible() ? "name panel" : "no name panel"})
        .join(" / ");
  }
  // Checks that no control has the focus and that stray keys change nothing on screen.
  void ExpectStrayKeysDoNothing(const char* after) {
    SCOPED_TRACE(after);
    // Under a window manager the window is active again some time after a box closes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.windowHandle()));
    EXPECT_EQ(support::FocusedName(), "");
    const QString before = Screen();
    support::TypeStrayKeys(form_);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(closer_.Seen().size(), boxesSeen_);
  }

  support::ModalCloser closer_{
      std::vector<support::Answer>(3, support::Answer::Press(Qt::Key_Return))};
  std::size_t boxesSeen_ = 0;
};

TEST_F(RunnerKeyboardTest, TakesAWholeTestWithTabSpaceAndTheArrowKeys) {
  RunnerDriver& w = driver_;
  EXPECT_EQ(support::FocusedName(), "Button3");
  // "Тест" → "Открыть": Alt reaches the menu bar, Down opens "Тест", Enter takes "Открыть".
  Press(Qt::Key_Alt);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  ASSERT_TRUE(w.Panel(3)->isVisible());
  EXPECT_EQ(support::FocusedName(), "Button3") << "the menu gives the focus back";
  EXPECT_EQ(Tab(4), QStringList({"Edit1", "Button1", "RadioButton1", "Edit2"}));
  support::TypeIntoWindow(form_, QStringLiteral("geo"));
  EXPECT_EQ(Tab(1), QStringList{"Button4"});
  Press(Qt::Key_Space);
  ASSERT_FALSE(w.Panel(3)->isVisible());
  ExpectStrayKeysDoNothing("\"OK\" hid the name panel");

  EXPECT_EQ(Tab(1), QStringList{"Button3"});
  Press(Qt::Key_Space);
  ASSERT_EQ(w.QuestionText(), Shown(Geography()[0].text));
  ExpectStrayKeysDoNothing("\"Начать\" disabled itself");

  // The first question: option 2 by Down then Space.
  EXPECT_EQ(Tab(4), QStringList({"Edit1", "Button2", "Button1", "RadioButton1"}));
  Press(Qt::Key_Down);
  Press(Qt::Key_Space);
  EXPECT_EQ(w.ChoiceText(), QStringLiteral("Париж"));
  EXPECT_EQ(Tab(3), QStringList({"Edit1", "Button2", "Button1"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(w.QuestionText(), Shown(Geography()[1].text));
  EXPECT_EQ(support::FocusedName(), "Button1");

  // The second: option 3, Space on the stop the options kept, then Down carries it on.
  EXPECT_EQ(Tab(1), QStringList{"RadioButton2"});
  Press(Qt::Key_Space);
  Press(Qt::Key_Down);
  EXPECT_EQ(w.ChoiceText(), QStringLiteral("Нил"));
  EXPECT_EQ(Tab(3), QStringList({"Edit1", "Button2", "Button1"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(w.QuestionText(), Shown(Geography()[2].text));

  // The third: option 1, carried back up twice.
  EXPECT_EQ(Tab(1), QStringList{"RadioButton3"});
  Press(Qt::Key_Space);
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(w.ChoiceText(), QStringLiteral("Пять"));
  EXPECT_EQ(Tab(3), QStringList({"Edit1", "Button2", "Button1"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(w.ButtonStates(), QStringLiteral("off off on")) << "no question is left";
  ExpectStrayKeysDoNothing("a failed \"Далее\" disabled itself");

  EXPECT_EQ(Tab(2), QStringList({"Edit1", "Button2"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(closer_.Seen().size(), 1u);
  EXPECT_EQ(closer_.Seen()[0].text, kScoreText.arg(3));
  boxesSeen_ = 1;
  ASSERT_EQ(w.ButtonStates(), QStringLiteral("on off off"));
  ExpectStrayKeysDoNothing("\"Закончить\" disabled itself");
  EXPECT_EQ(Tab(1), QStringList{"Button3"});
}

TEST_F(ActiveRunnerWindowTest, OkLeavesNoControlFocused) {
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  w.TypeName(QStringLiteral("geo"));
  QTest::keyClick(w.Child<QLineEdit>("Edit2"), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w.Button(4));
  QTest::keyClick(w.Button(4), Qt::Key_Space);
  EXPECT_FALSE(w.Panel(3)->isVisible());
  EXPECT_EQ(support::FocusedControl(), nullptr);
}

}  // namespace
}  // namespace runner_test
