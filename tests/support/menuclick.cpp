#include "tests/support/menuclick.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace support {

void ClickMenuBarItem(QMenuBar* bar, QAction* item) {
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(item).center());
}

void ChooseMenuCommand(QMenuBar* bar, QAction* menuItem, QAction* command) {
  ClickMenuBarItem(bar, menuItem);
  QMenu* menu = menuItem->menu();
  if (menu == nullptr || !menu->isVisible()) return;
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(command).center());
}

}  // namespace support
