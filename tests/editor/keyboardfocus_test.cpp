// The editor from the keyboard alone: the tab order, the walks of a teacher without a mouse,
// and where the focus is after each step.
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/typetext.h"
#include "tests/support/windowdriver.h"

namespace editor_test {
namespace {

using support::ReadWholeFile;

// The names of the controls Tab reaches from `start`, the start included, until it
// comes back to it (or 20 steps, to stop a chain that never closes).
QStringList TabChain(QWidget* start, Qt::Key key) {
  QStringList chain;
  start->setFocus(Qt::TabFocusReason);
  QWidget* current = QApplication::focusWidget();
  for (int step = 0; step < 20 && current != nullptr; ++step) {
    chain << current->objectName();
    QTest::keyClick(current, key);
    current = QApplication::focusWidget();
    if (current == start) break;
  }
  return chain;
}

struct TabCase {
  const char* what;
  int optionOn;  // 0: none
  bool naming;
  Qt::Key key;
  QStringList chain;
};
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.what; }

class EditorTabOrder : public Editor, public testing::WithParamInterface<TabCase> {};

TEST_P(EditorTabOrder, RunsFromTheOptionThatIsOnThroughTheAnswersUpToTheButtons) {
  StartTest("tabs");
  if (GetParam().optionOn != 0) driver_.ChooseOption(GetParam().optionOn);
  if (GetParam().naming) driver_.ChooseNew();
  auto* start = form_.findChild<QWidget*>(GetParam().chain.front());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(TabChain(start, GetParam().key), GetParam().chain);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, EditorTabOrder,
    testing::Values(
        // With no option on, the group is still reached once, through its first option,
        // so the options can be chosen from the keyboard at all.
        TabCase{"NoOption",
                0,
                false,
                Qt::Key_Tab,
                {"RadioButton1", "Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1"}},
        TabCase{"OptionTwo",
                2,
                false,
                Qt::Key_Tab,
                {"RadioButton2", "Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1"}},
        TabCase{"Backward",
                3,
                false,
                Qt::Key_Backtab,
                {"RadioButton3", "Button1", "Button2", "Edit1", "Edit2", "Edit3", "Edit4"}},
        TabCase{"WithNaming",
                1,
                true,
                Qt::Key_Tab,
                {"RadioButton1", "Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1", "Edit5",
                 "Button3"}}),
    support::CaseName());

// A teacher without a mouse: every key goes to the window, which hands it to whatever has
// the focus; the one click is "OK", which takes the focus as a click on a button does.
class EditorKeyboard : public Editor {
 protected:
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    support::PressKey(form_, key, modifiers);
  }
  void Type(const QString& text) { support::TypeIntoWindow(form_, text); }
  // Presses Tab (or Shift+Tab) `times` times; the controls it reached, one per press.
  QStringList Tab(int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QStringList reached;
    for (int press = 0; press < times; ++press) {
      Press(Qt::Key_Tab, modifiers);
      reached << support::FocusedName();
    }
    return reached;
  }
  // What the stray keys could have changed: the fields' texts and the options.
  QStringList Entry() const {
    QStringList entry;
    for (int number = 1; number <= 5; ++number) entry << driver_.Field(number)->text();
    for (int number = 1; number <= 3; ++number) {
      entry << (driver_.Option(number)->isChecked() ? "on" : "off");
    }
    return entry;
  }
};

TEST_F(EditorKeyboard, WritesTwoQuestionsWhileStrayKeysPressAndTypeNothing) {
  // A box here would be a stray key's doing; Esc answers it ("Нет" to a replacement).
  support::ModalCloser closer_(
      std::vector<support::Answer>(4, support::Answer::Press(Qt::Key_Escape)));
  // "Тест" → "Новый": Alt reaches the menu bar, Down opens "Тест", Enter takes "Новый".
  Press(Qt::Key_Alt);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  ASSERT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(support::FocusedName(), "") << "showing a panel moves no focus";
  support::TypeStrayKeys(form_);
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(driver_.Field(5)->text(), "");

  ASSERT_EQ(Tab(1), QStringList{"Edit5"});
  Type("math");
  driver_.ClickOk();
  ASSERT_EQ(driver_.CurrentView(), View::Entry);
  EXPECT_EQ(support::FocusedName(), "") << "\"OK\" hid the button that had the focus";
  const QStringList before = Entry();
  support::TypeStrayKeys(form_);
  EXPECT_EQ(Entry(), before);
  EXPECT_TRUE(closer_.Seen().empty()) << "a stray key pressed the hidden \"OK\" again";
  EXPECT_EQ(driver_.CurrentView(), View::Entry);

  // From no focus Tab starts at the top: the options (one stop), the answers from the last
  // up, the question.
  EXPECT_EQ(Tab(5), QStringList({"RadioButton1", "Edit4", "Edit3", "Edit2", "Edit1"}));
  Type(kCapital);
  EXPECT_EQ(Tab(4, Qt::ShiftModifier), QStringList({"Edit2", "Edit3", "Edit4", "RadioButton1"}));
  EXPECT_EQ(Tab(1), QStringList{"Edit4"});
  Type(kBerlin);
  EXPECT_EQ(Tab(1), QStringList{"Edit3"});
  Type(kParis);
  EXPECT_EQ(Tab(1), QStringList{"Edit2"});
  Type(kLondon);
  EXPECT_EQ(Tab(3, Qt::ShiftModifier), QStringList({"Edit3", "Edit4", "RadioButton1"}));
  Press(Qt::Key_Down);   // moves to the second option
  Press(Qt::Key_Space);  // turns it on
  EXPECT_EQ(Entry().mid(5), QStringList({"off", "on", "off"}));
  // The option that is on, the answers, the question, "Выход", then "Далее".
  EXPECT_EQ(Tab(6), QStringList({"Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1"}));
  Press(Qt::Key_Space);
  EXPECT_EQ(support::FocusedName(), "Button1") << "\"Далее\" keeps the focus";

  // The second question: the options are one stop again, Space turns the focused one on.
  EXPECT_EQ(Tab(1), QStringList{"RadioButton2"});
  Press(Qt::Key_Space);
  EXPECT_EQ(Tab(4), QStringList({"Edit4", "Edit3", "Edit2", "Edit1"}));
  Type("2+2?");
  EXPECT_EQ(Tab(3, Qt::ShiftModifier), QStringList({"Edit2", "Edit3", "Edit4"}));
  Type("5");
  EXPECT_EQ(Tab(1, Qt::ShiftModifier), QStringList{"RadioButton2"});
  Press(Qt::Key_Up);  // the option that is on carries its turn to the first
  EXPECT_EQ(Tab(3), QStringList({"Edit4", "Edit3", "Edit2"}));
  Type("4");
  EXPECT_EQ(Tab(1, Qt::ShiftModifier), QStringList{"Edit3"});
  Type("22");
  EXPECT_EQ(Tab(3), QStringList({"Edit2", "Edit1", "Button2"}));
  EXPECT_EQ(Tab(1), QStringList{"Button1"});
  Press(Qt::Key_Space);

  EXPECT_TRUE(closer_.Seen().empty());
  const QByteArray questions = ReadWholeFile("math");
  const QByteArray keys = ReadWholeFile("math_1");
  ASSERT_EQ(questions.size(), 2 * kQuestionSize);
  ASSERT_EQ(keys.size(), 2 * kKeySize);
  EXPECT_EQ(Record(questions, 0, kQuestionSize),
            QuestionRecord(kCapitalBytes, kLondonBytes, kParisBytes, kBerlinBytes));
  EXPECT_EQ(Record(keys, 0, kKeySize), Slot(kParisBytes));
  EXPECT_EQ(Record(questions, 1, kQuestionSize),
            Slot("2+2?", kCapitalBytes) + Slot("4", kLondonBytes) + Slot("22", kParisBytes) +
                Slot("5", kBerlinBytes));
  EXPECT_EQ(Record(keys, 1, kKeySize), Slot("4", kParisBytes));
}

// "OK" hides the name panel after the replacement question's box has closed, while the
// window may not be active again yet: the focus is nowhere all the same once it is.
TEST_F(EditorKeyboard, ReplacingATestLeavesNoControlFocusedEither) {
  ASSERT_TRUE(support::WriteWholeFile("math", ""));
  support::ModalCloser closer("Да");
  driver_.ChooseNew();
  // The offscreen platform leaves the keyboard on the menu's hidden popup, where a window
  // manager gives it back to the window.
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.windowHandle()));
  ASSERT_EQ(Tab(1), QStringList{"Edit5"});
  Type("math");
  driver_.ClickOk();
  ASSERT_EQ(closer.Seen().size(), 1u);
  ASSERT_EQ(driver_.CurrentView(), View::Entry);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.windowHandle()));
  EXPECT_EQ(support::FocusedName(), "");
  support::TypeStrayKeys(form_);
  EXPECT_EQ(closer.Seen().size(), 1u) << "a stray key pressed the hidden \"OK\" again";
  EXPECT_EQ(Tab(1), QStringList{"RadioButton1"});
}

}  // namespace
}  // namespace editor_test
