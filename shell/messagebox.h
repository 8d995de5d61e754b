// The message box: a text and one OK button.
#pragma once

#include <QString>

namespace shell {

// Shows `text` modally, centred on the screen; returns when the box is closed.
void ShowMessageBox(const QString& text);

}  // namespace shell
