/*
 * Finds a window's controls by object name and its menu items by their text, then hands the clicks
 * to the menu helpers. The numbered lookups build a name and pass it to Child, which throws when
 * nothing matches, so callers get a usable pointer. Menu steps resolve every action before they
 * click.
 */
#include "tests/support/windowdriver.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/support/menuclick.h"

namespace support {
namespace {

// The match is exact and the first one wins, so a title must include any mnemonic "&" the action's
// text has.
QAction* ActionTitled(const QList<QAction*>& actions, const QString& title) {
  for (QAction* action : actions) {
    if (action->text() == title) return action;
  }
  throw std::runtime_error("no menu item " + title.toStdString());
}

}  // namespace

void ShowWindow(QWidget& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("window not shown");
}

QWidget* FocusedControl() {
  QWidget* focused = QApplication::focusWidget();
  // A focused top-level window counts as no control, so FocusedName gives an empty name for it.
  if (focused == nullptr || focused->isWindow()) return nullptr;
  return focused;
}

QString FocusedName() {
  const QWidget* focused = FocusedControl();
  return focused != nullptr ? focused->objectName() : QString();
}

// Field(3) looks for a QLineEdit named "Edit3"; a control of another type with that name does not
// match.
QLineEdit* WindowDriver::Field(int number) const {
  return Child<QLineEdit>(QStringLiteral("Edit%1").arg(number));
}

QRadioButton* WindowDriver::Option(int number) const {
  return Child<QRadioButton>(QStringLiteral("RadioButton%1").arg(number));
}

QPushButton* WindowDriver::Button(int number) const {
  return Child<QPushButton>(QStringLiteral("Button%1").arg(number));
}

QFrame* WindowDriver::Panel(int number) const {
  return Child<QFrame>(QStringLiteral("Panel%1").arg(number));
}

QMenuBar* WindowDriver::MenuBar() const { return window_.menuBar(); }

QAction* WindowDriver::Action(const char* name) const {
  return Child<QAction>(QString::fromLatin1(name));
}

QMenu* WindowDriver::Menu(const char* name) const {
  return Child<QMenu>(QString::fromLatin1(name));
}

void WindowDriver::ChooseCommand(const QString& menu, const QString& command) const {
  QAction* top = ActionTitled(MenuBar()->actions(), menu);
  if (top->menu() == nullptr) throw std::runtime_error("no drop-down " + menu.toStdString());
  // The inner lookup runs before the call, so an unknown command throws while the menu is still
  // closed.
  ChooseMenuCommand(MenuBar(), top, ActionTitled(top->menu()->actions(), command));
}

void WindowDriver::ClickMenuBarCommand(const QString& title) const {
  ClickMenuBarItem(MenuBar(), ActionTitled(MenuBar()->actions(), title));
}

}  // namespace support
