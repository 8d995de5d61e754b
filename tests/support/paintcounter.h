// Counts the paint events each watched widget receives, as the screen would be redrawn.
#pragma once

#include <QHash>
#include <QObject>
#include <initializer_list>

class QWidget;

namespace support {

class PaintCounter : public QObject {
 public:
  explicit PaintCounter(std::initializer_list<QWidget*> watched = {});
  void Watch(QWidget* widget);

  // How often `widget` has been painted since it was watched or the last Reset().
  int PaintsOf(const QWidget* widget) const;
  void Reset() { paints_.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHash<const QObject*, int> paints_;  // by widget
};

}  // namespace support
