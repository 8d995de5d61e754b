#include "tests/support/menuclick.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace support {
namespace {

// Moves the pointer into `menu` at its top edge above `command` and down to it a pixel at a
// time, then over it until the menu lights it up, as a hand does. A menu acts on a release
// only over the item it has lit up after seeing the pointer move, which each Qt version
// judges its own way, and under a window manager the pointer's own entry into the menu may
// come in meanwhile and start that judgement over.
void PointAt(QMenu* menu, QAction* command) {
  const QPoint target = menu->actionGeometry(command).center();
  for (int y = 0; y <= target.y(); ++y) QTest::mouseMove(menu, QPoint(target.x(), y));
  for (int step = 0; step < 100; ++step) {
    QCoreApplication::processEvents();
    if (menu->activeAction() == command) return;
    QTest::mouseMove(menu, target + QPoint(step % 2, 0));
  }
}

}  // namespace

void ClickMenuBarItem(QMenuBar* bar, QAction* item) {
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(item).center());
}

void ChooseMenuCommand(QMenuBar* bar, QAction* menuItem, QAction* command) {
  ClickMenuBarItem(bar, menuItem);
  QMenu* menu = menuItem->menu();
  if (menu == nullptr || !menu->isVisible()) return;
  // A hand waits for the menu to appear; under a window manager it is mapped a moment
  // after the click, and the pointer it then finds is the one that counts.
  if (!QTest::qWaitForWindowExposed(menu)) return;
  PointAt(menu, command);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(command).center());
}

}  // namespace support
