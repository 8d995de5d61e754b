// Typing as a keyboard does it, one key event per character.
#pragma once

#include <Qt>
#include <QString>

class QLineEdit;
class QWidget;

namespace support {

// Sends `text` to `widget` one character at a time, each key event carrying the
// character's text; characters outside the BMP come as an input method's commit, the
// way a user enters them. (QTest::keyClicks can't send Cyrillic letters.)
void TypeText(QWidget* widget, const QString& text);

// Types `text` into `window` as the keyboard does, without choosing a control: the window
// hands each key to whatever has the focus, or keeps it when nothing does.
void TypeIntoWindow(QWidget& window, const QString& text);

// Presses and releases `key` on the keyboard of `window`, as above.
void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Blanks, Enter and letters, typed into `window` as above.
void TypeStrayKeys(QWidget& window);

// Replaces what `field` holds as a user does: a click into it, Ctrl+A, Delete, then
// `text` typed as above.
void ReplaceText(QLineEdit* field, const QString& text);

}  // namespace support
