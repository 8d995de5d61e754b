// Drives the runner's real main window as a student does, with real mouse and key events,
// and reads back what the window shows. Each step that may open message boxes answers
// them with "OK" and returns their texts, in the order they opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "runner/tform1.h"
#include "tests/support/windowdriver.h"

namespace runner_test {

// Windows-1251 bytes of a UTF-8 literal.
std::string Cp(const char* utf8);

// Runs `action`; each modal box that opens meanwhile is read and closed with its OK button.
// Returns the texts of the boxes in the order they opened.
QStringList CloseBoxesDuring(const std::function<void()>& action);

class RunnerDriver : public support::WindowDriver {
 public:
  explicit RunnerDriver(runner::TForm1& form) : WindowDriver(form) {}

  // "Тест" then "Открыть", through the menu bar with the mouse.
  void ChooseOpen();
  // "Справка" then "О программе".
  void ChooseAbout();
  // "Выход" on the menu bar itself.
  QStringList ClickMenuBarExit();
  // Replaces the test name field's text by typing `name`.
  void TypeName(const QString& name);
  QStringList ClickOk();      // "OK" under the name
  QStringList ClickStart();   // "Начать"
  QStringList ClickNext();    // "Далее"
  QStringList ClickFinish();  // "Закончить"
  // Clicks option 1, 2 or 3 on its round mark.
  void ChooseOption(int number);

  QString QuestionText() const;
  QString ChoiceText() const;
  QStringList OptionTexts() const;
  // Which options are selected, e.g. "010".
  QString Selection() const;
  // Which of "Начать", "Далее", "Закончить" are enabled, e.g. "on off off".
  QString ButtonStates() const;

  // "Открыть", the name, "OK".
  QStringList OpenTest(const QString& name);
  // OpenTest, then "Начать".
  QStringList StartTest(const QString& name);
  // The ordinary road: open the test by name, start, pick the options (0 for none),
  // "Далее" after each but the last, "Закончить" after the last.
  QStringList TakeTest(const QString& name, const std::vector<int>& choices);

 private:
  QStringList ClickButton(int number);
};

}  // namespace runner_test
