// A modal box gives the activation and the keyboard focus back when it closes.
#pragma once

#include <QPointer>
#include <QWidget>

namespace shell {

// Notes the active window and its focused control; on leaving the scope, activates that
// window again and gives the focus back, where the window system does not do it itself.
class FocusReturn {
 public:
  FocusReturn();
  ~FocusReturn();
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};

}  // namespace shell
