// The error box: every failure a handler lets through is reported here.
#pragma once

#include <QString>

namespace shell {

// The box text: a full stop is appended when the last character comes after '.'.
QString ErrorBoxText(const QString& message);

// Shows the critical message box with one OK button; returns when it is closed.
void ShowErrorBox(const QString& message);

}  // namespace shell
