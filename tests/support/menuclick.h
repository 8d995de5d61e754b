// Choosing menu commands with the mouse, as a user does.
#pragma once

class QAction;
class QMenuBar;

namespace support {

// Clicks `item` on `bar`: an item with a submenu opens it, one without acts at once.
void ClickMenuBarItem(QMenuBar* bar, QAction* item);

// Opens `menuItem`'s drop-down on `bar` and clicks `command` in it.
void ChooseMenuCommand(QMenuBar* bar, QAction* menuItem, QAction* command);

}  // namespace support
