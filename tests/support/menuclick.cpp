#include "tests/support/menuclick.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace support {
namespace {

// Moves the pointer into `menu` at its top edge above `target` and down to it a pixel at a
// time, as a hand does. A menu acts on a release only once it has seen the pointer move
// over it, which each Qt version judges its own way; a path of moves satisfies them all.
void GlideDownTo(QMenu* menu, QPoint target) {
  for (int y = 0; y <= target.y(); ++y) QTest::mouseMove(menu, QPoint(target.x(), y));
}

}  // namespace

void ClickMenuBarItem(QMenuBar* bar, QAction* item) {
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(item).center());
}

void ChooseMenuCommand(QMenuBar* bar, QAction* menuItem, QAction* command) {
  ClickMenuBarItem(bar, menuItem);
  QMenu* menu = menuItem->menu();
  if (menu == nullptr || !menu->isVisible()) return;
  const QPoint target = menu->actionGeometry(command).center();
  GlideDownTo(menu, target);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, target);
}

}  // namespace support
