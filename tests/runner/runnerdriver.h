// Drives the runner's real window the way a student does, and reads what the student sees.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <stdexcept>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/tform1.h"

namespace runnertest {

// Windows-1251 bytes of a UTF-8 literal.
std::string Cp(const char* utf8);

// Runs `action`; each modal box that opens meanwhile is read and closed with its OK button.
// Returns the texts of the boxes in the order they opened.
QStringList CloseBoxesDuring(const std::function<void()>& action);

class RunnerWindow {
 public:
  RunnerWindow();

  runner::TForm1& form() { return *form_; }
  template <class T>
  T* get(const char* name) {
    T* widget = form_->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return widget;
  }
  QPushButton* button(const char* name) { return get<QPushButton>(name); }
  QRadioButton* option(int number);
  QWidget* panel(const char* name) { return get<QWidget>(name); }

  // "Тест" -> "Открыть" by mouse on the menu bar and its drop-down.
  void ChooseOpen();
  void ChooseMenu(const QString& barTitle, const QString& item);
  // Clicks on the menu-bar item that is a command itself.
  void ClickBarItem(const QString& title);
  // Types the test name into the name field, replacing what it held.
  void TypeName(const QString& name);
  // Clicks a push button; returns the texts of the boxes it opened.
  QStringList Press(const char* name);
  void Choose(int option);
  QString question() { return get<QLabel>("Label1")->text(); }
  QString choice() { return get<QLineEdit>("Edit1")->text(); }
  QStringList optionTexts();
  // Which options are selected, e.g. "010".
  QString selection();
  // Which of "Начать", "Далее", "Закончить" are enabled, e.g. "on off off".
  QString pushButtons();

  // "Открыть", the name, "OK"; returns the texts of the boxes "OK" opened.
  QStringList OpenTest(const QString& name);
  // OpenTest, then "Начать"; returns the texts of the boxes both opened.
  QStringList StartTest(const QString& name);
  // The ordinary road: open the test by name, start, pick the options, finish.
  QStringList TakeTest(const QString& name, const std::vector<int>& choices);

 private:
  std::unique_ptr<runner::TForm1> form_;
};

}  // namespace runnertest
