#include "shell/outergeometry.h"

#include <QEvent>
#include <QWidget>

namespace shell {
namespace {

QSize FrameOf(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

void Fit(QWidget& window, QRect outer) {
  window.setFixedSize(outer.size() - FrameOf(window));
  window.move(outer.topLeft());
}

// Watches for the frame the window manager adds, which arrives as a move or resize.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget& window, QRect outer)
      : QObject(&window), window_(window), outer_(outer), frame_(FrameOf(window)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool placement = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == &window_ && placement && FrameOf(window_) != frame_) {
      frame_ = FrameOf(window_);
      Fit(window_, outer_);
    }
    return false;
  }

 private:
  QWidget& window_;
  QRect outer_;
  QSize frame_;
};

}  // namespace

void ShowWithOuterGeometry(QWidget& window, QRect outer) {
  // Fixed from the start: a window manager draws a frame without resize handles then, and
  // the frame does not change once the window is on screen.
  window.setFixedSize(outer.size());
  window.move(outer.topLeft());
  window.show();
  // Some platforms know the frame at once.
  Fit(window, outer);
  window.installEventFilter(new FrameWatch(window, outer));
}

}  // namespace shell
