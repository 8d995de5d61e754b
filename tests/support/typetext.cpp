/*
 * Turns text into the events a user's typing would cause. Text for a widget goes straight to that
 * widget, while text for a window goes to its QWindow, so Qt picks the receiver by focus. The
 * window must therefore have been shown, or it may have no handle yet.
 */
#include "tests/support/typetext.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace support {
namespace {

// The key a keyboard layout reports for a printable character: its upper-case code.
Qt::Key KeyOf(QChar character) {
  if (character == QLatin1Char(' ')) return Qt::Key_Space;
  // Qt numbers its Latin letter keys by their upper-case codes, so 'q' gives 0x51, Key_Q; 'я'
  // gives 0x042F in the same way.
  return static_cast<Qt::Key>(character.toUpper().unicode());
}

void CommitText(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar character = text.at(i);
    // Both halves of a surrogate pair go out in one commit, and the extra step skips the second:
    // "a😀b" gives a key, a commit and a key.
    if (character.isHighSurrogate() && i + 1 < text.size()) {
      CommitText(widget, text.mid(i, 2));
      ++i;
      continue;
    }
    const QString one(character);
    QTest::sendKeyEvent(QTest::Click, widget, KeyOf(character), one, Qt::NoModifier);
  }
}

void TypeIntoWindow(QWidget& window, const QString& text) {
  for (const QChar character : text) {
    QTest::sendKeyEvent(QTest::Click, window.windowHandle(), KeyOf(character), QString(character),
                        Qt::NoModifier);
  }
}

void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window.windowHandle(), key, modifiers);
}

void TypeStrayKeys(QWidget& window) {
  TypeIntoWindow(window, QStringLiteral(" "));
  PressKey(window, Qt::Key_Return);
  TypeIntoWindow(window, QStringLiteral("q я "));
}

void ReplaceText(QLineEdit* field, const QString& text) {
  QTest::mouseClick(field, Qt::LeftButton);
  // Selecting everything first makes the single Delete clear the field, whatever its length or
  // cursor position.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Delete);
  TypeText(field, text);
}

}  // namespace support
