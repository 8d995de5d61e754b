// What both programs' main windows are made of, found by the names their layouts give
// them, and the user's ways into their menus; each program's driver builds its steps on it.
#pragma once

#include <stdexcept>
#include <string>

#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace support {

// Shows `window` and waits until it is on the (offscreen) screen; throws when it never is.
void ShowWindow(QWidget& window);

// The control that has the keyboard focus; none when the focus is on a window itself,
// which is how a window holds it while no control does.
QWidget* FocusedControl();
// The focused control's name, or an empty one when no control has the focus.
QString FocusedName();

class WindowDriver {
 public:
  explicit WindowDriver(QMainWindow& window) : window_(window) {}

  QMainWindow& Window() const { return window_; }
  QLineEdit* Field(int number) const;  // Edit1, Edit2, ...
  QRadioButton* Option(int number) const;
  QPushButton* Button(int number) const;
  QFrame* Panel(int number) const;
  QMenuBar* MenuBar() const;
  QAction* Action(const char* name) const;
  QMenu* Menu(const char* name) const;

  // The child named `name`; throws when the window has none, so a step that can't be
  // done fails its test instead of crashing it.
  template <class T>
  T* Child(const QString& name) const {
    T* child = window_.findChild<T*>(name);
    if (child == nullptr) throw std::runtime_error("no control " + name.toStdString());
    return child;
  }

 protected:
  // Opens the drop-down titled `menu` on the menu bar and clicks the item titled
  // `command` in it, with the mouse; items are found by the texts a user reads.
  void ChooseCommand(const QString& menu, const QString& command) const;
  // Clicks the menu-bar item titled `title`, which is a command itself.
  void ClickMenuBarCommand(const QString& title) const;

 private:
  QMainWindow& window_;
};

}  // namespace support
