/*
 * Turns a student's steps into input events on the window's widgets and reads their texts and
 * states back. Button clicks go through ClickButton, which wraps the click in CloseBoxesDuring so
 * that a modal box can't stall the test. The longer roads build on each other: TakeTest calls
 * StartTest, which calls OpenTest, and each adds the box texts of its own clicks after those
 * already collected.
 */
#include "tests/runner/runnerdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "testfiles/cp1251.h"
#include "tests/support/modalcloser.h"
#include "tests/support/typetext.h"

namespace runner_test {

std::string Cp(const char* utf8) { return testfiles::Cp1251FromUtf8(utf8); }

// The closer has to exist before the action starts: a modal box runs its own event loop, so the
// action doesn't return until the box is closed.
QStringList CloseBoxesDuring(const std::function<void()>& action) {
  // More answers than any handler here opens boxes; the ones left over are never used.
  support::ModalCloser closer(std::vector<support::Answer>(4, support::Answer::Click("OK")));
  action();
  QStringList texts;
  for (const support::SeenBox& box : closer.Seen()) texts << box.text;
  return texts;
}

void RunnerDriver::ChooseOpen() {
  ChooseCommand(QStringLiteral("Тест"), QStringLiteral("Открыть"));
}

void RunnerDriver::ChooseAbout() {
  ChooseCommand(QStringLiteral("Справка"), QStringLiteral("О программе"));
}

QStringList RunnerDriver::ClickMenuBarExit() {
  return CloseBoxesDuring([this] { ClickMenuBarCommand(QStringLiteral("Выход")); });
}

void RunnerDriver::TypeName(const QString& name) { support::ReplaceText(Field(2), name); }

QStringList RunnerDriver::ClickOk() { return ClickButton(4); }

QStringList RunnerDriver::ClickStart() { return ClickButton(3); }

QStringList RunnerDriver::ClickNext() { return ClickButton(1); }

QStringList RunnerDriver::ClickFinish() { return ClickButton(2); }

QStringList RunnerDriver::ClickButton(int number) {
  QPushButton* button = Button(number);
  return CloseBoxesDuring([button] { QTest::mouseClick(button, Qt::LeftButton); });
}

void RunnerDriver::ChooseOption(int number) {
  QRadioButton* option = Option(number);
  // QTest clicks the centre of a widget by default, which can miss the clickable part of a radio
  // button with a short or empty text; 6 pixels from the left edge hits the mark.
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

QString RunnerDriver::QuestionText() const {
  return Child<QLabel>(QStringLiteral("Label1"))->text();
}

QString RunnerDriver::ChoiceText() const { return Field(1)->text(); }

QStringList RunnerDriver::OptionTexts() const {
  return {Option(1)->text(), Option(2)->text(), Option(3)->text()};
}

QString RunnerDriver::Selection() const {
  QString marks;
  for (int number = 1; number <= 3; ++number) marks += Option(number)->isChecked() ? '1' : '0';
  return marks;
}

QString RunnerDriver::ButtonStates() const {
  QStringList states;
  // Buttons 3, 1 and 2 are "Начать", "Далее" and "Закончить", listed in the order a student uses
  // them.
  for (const int number : {3, 1, 2}) {
    states << (Button(number)->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
  }
  return states.join(QLatin1Char(' '));
}

QStringList RunnerDriver::OpenTest(const QString& name) {
  ChooseOpen();
  TypeName(name);
  return ClickOk();
}

QStringList RunnerDriver::StartTest(const QString& name) {
  // Kept as a statement of its own because C++ doesn't fix which operand of + is evaluated first,
  // and "Начать" must come after "OK".
  QStringList boxes = OpenTest(name);
  return boxes + ClickStart();
}

QStringList RunnerDriver::TakeTest(const QString& name, const std::vector<int>& choices) {
  QStringList boxes = StartTest(name);
  // For {2, 0} this picks option 2, clicks "Далее", picks nothing and clicks "Закончить". An empty
  // list only starts the test and finishes nothing.
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] != 0) ChooseOption(choices[i]);
    boxes += i + 1 < choices.size() ? ClickNext() : ClickFinish();
  }
  return boxes;
}

}  // namespace runner_test
