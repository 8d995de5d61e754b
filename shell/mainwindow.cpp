#include "shell/mainwindow.h"

#include <QEvent>
#include <QShowEvent>

namespace shell {

bool MainWindow::event(QEvent* event) {
  // A control hidden while a box is in front is noticed only when the window is active
  // again, as the window system gets round to it; left alone, Qt would then hand the
  // focus to the first control of the tab order.
  if (event->type() == QEvent::WindowActivate) DropUnusableFocus();
  return QMainWindow::event(event);
}

bool MainWindow::focusNextPrevChild(bool next) {
  // Qt asks for the next control of the chain when the focused one is hidden or disabled,
  // as it does for Tab; only Tab moves the focus on.
  if (DropUnusableFocus()) return true;
  return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // First shown, the window focuses the first control of the tab order that can take the
  // focus, or, with none, itself: so the focus is never nowhere, and a menu chosen from
  // the keyboard gives it back to the window instead of keeping it.
  if (focusWidget() == nullptr && !QMainWindow::focusNextPrevChild(true)) {
    setFocus(Qt::OtherFocusReason);
  }
}

bool MainWindow::DropUnusableFocus() {
  QWidget* focused = focusWidget();
  if (focused == nullptr || focused == this) return false;
  if (focused->isVisible() && focused->isEnabled()) return false;
  setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace shell
