/*
 * Installs itself as an event filter on the watched widgets and tallies their paint events by
 * object.
 */
#include "tests/support/paintcounter.h"

#include <QEvent>
#include <QWidget>

namespace support {

PaintCounter::PaintCounter(std::initializer_list<QWidget*> watched) {
  for (QWidget* widget : watched) Watch(widget);
}

void PaintCounter::Watch(QWidget* widget) { widget->installEventFilter(this); }

int PaintCounter::PaintsOf(const QWidget* widget) const {
  // Gives 0 for a widget with no entry.
  return paints_.value(static_cast<const QObject*>(widget));
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) ++paints_[watched];
  // The base filter returns false, so the widget still paints.
  return QObject::eventFilter(watched, event);
}

}  // namespace support
