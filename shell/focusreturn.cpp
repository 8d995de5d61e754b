/*
 * Captures the focus in the constructor and restores it in the destructor.
 */
#include "shell/focusreturn.h"

#include <QApplication>

namespace shell {

FocusReturn::FocusReturn()
    : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn() {
  // A QPointer reads null once its widget is deleted.
  if (window_.isNull() || !window_->isVisible()) return;
  window_->activateWindow();
  if (!focus_.isNull() && focus_->isVisible()) focus_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace shell
