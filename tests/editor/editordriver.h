// Drives the editor's real main window as a teacher does, with real mouse and key events,
// and reads back what the window shows and what it wrote.
#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>

#include "editor/tform1.h"
#include "tests/support/windowdriver.h"

namespace editor_test {

// Which panels are shown, in the window's own terms.
enum class View { Title, Naming, Blank, Entry, EntryWithNaming, Other };
const char* ViewName(View view);
inline void PrintTo(View view, std::ostream* out) { *out << ViewName(view); }

class EditorDriver : public support::WindowDriver {
 public:
  explicit EditorDriver(editor::TForm1& form) : WindowDriver(form) {}

  View CurrentView() const;

  // "Тест" then "Новый", through the menu bar with the mouse.
  void ChooseNew();
  // "Справка" then "О программе".
  void ChooseAbout();
  // "Выход" on the menu bar itself.
  void ClickMenuBarExit();
  // Replaces the test name field's text by typing `name`, then presses "OK".
  void NameTest(const QString& name);
  void ClickOk();
  // Replaces each of the four fields' text by typing.
  void FillQuestion(const QString& question, const QString& answer1, const QString& answer2,
                    const QString& answer3);
  // Clicks option 1, 2 or 3.
  void ChooseOption(int number);
  void ClickNext();
  void ClickExitButton();
};

// One 256-byte slot as it lands on disk: the length, the text, then whatever the slot
// held before beyond the new text (`before` is the earlier text of that slot).
QByteArray Slot(const QByteArray& text, const QByteArray& before = QByteArray());

// The record `index` (from 0) of a file of `recordSize`-byte records; empty when absent.
QByteArray Record(const QByteArray& file, int index, int recordSize);

}  // namespace editor_test
