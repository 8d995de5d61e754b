// The About window: a plain window showing a text file from the current directory, or the
// one the installed program ships.
#pragma once

#include <QString>

class QWidget;

namespace shell {

// Opens a new About window owned by `owner` and loads `fileName` into it. The window
// stays (empty) when the file can't be read, and the failure is thrown to the caller.
QWidget* OpenAboutWindow(QWidget* owner, const QString& fileName);

}  // namespace shell
