// What both programs' main windows share in how they hold the keyboard focus.
#pragma once

#include <QMainWindow>

class QEvent;
class QShowEvent;

namespace shell {

// A main window whose focus, once shown, is on a usable control or on the window itself,
// which stands for no control at all. A control that is hidden or disabled while it has
// the focus passes it to the window, so a key typed then presses nothing and types
// nowhere until a click or Tab, which goes to the first control of the tab order.
class MainWindow : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Gives the focus to the window itself when its focused control can't hold it.
  bool DropUnusableFocus();
};

}  // namespace shell
