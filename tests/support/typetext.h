// Typing as a keyboard does it, one key event per character.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace support {

// Sends `text` to `widget` one character at a time, each key event carrying the
// character's text; characters outside the BMP come as an input method's commit, the
// way a user enters them. (QTest::keyClicks can't send Cyrillic letters.)
void TypeText(QWidget* widget, const QString& text);

// Replaces what `field` holds as a user does: a click into it, Ctrl+A, Delete, then
// `text` typed as above.
void ReplaceText(QLineEdit* field, const QString& text);

}  // namespace support
