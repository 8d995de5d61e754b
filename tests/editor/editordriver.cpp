/*
 * Turns a teacher's steps into mouse clicks and typing on numbered controls, and builds the bytes
 * those steps should leave on the disk. Tests call the steps in order, read the shown panels back
 * as one View, then compare file contents with Slot and Record. The driver keeps no state of its
 * own here, so each answer comes from the window as it is at that moment.
 */
#include "tests/editor/editordriver.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/support/typetext.h"

namespace editor_test {

const char* ViewName(View view) {
  switch (view) {
    case View::Title:
      return "Title";
    case View::Naming:
      return "Naming";
    case View::Blank:
      return "Blank";
    case View::Entry:
      return "Entry";
    case View::EntryWithNaming:
      return "EntryWithNaming";
    case View::Other:
      break;
  }
  return "Other";
}

View EditorDriver::CurrentView() const {
  const bool entry = Panel(1)->isVisible();
  const bool title = Panel(2)->isVisible();
  const bool naming = Panel(3)->isVisible();
  // The title counts only when it is alone; beside another panel the result is Other, which a test
  // expecting a named view reports as a failure.
  if (title) return entry || naming ? View::Other : View::Title;
  if (entry) return naming ? View::EntryWithNaming : View::Entry;
  return naming ? View::Naming : View::Blank;
}

void EditorDriver::ChooseNew() { ChooseCommand(QStringLiteral("Тест"), QStringLiteral("Новый")); }

void EditorDriver::ChooseAbout() {
  ChooseCommand(QStringLiteral("Справка"), QStringLiteral("О программе"));
}

void EditorDriver::ClickMenuBarExit() { ClickMenuBarCommand(QStringLiteral("Выход")); }

void EditorDriver::NameTest(const QString& name) {
  support::ReplaceText(Field(5), name);
  ClickOk();
}

void EditorDriver::ClickOk() { QTest::mouseClick(Button(3), Qt::LeftButton); }

void EditorDriver::FillQuestion(const QString& question, const QString& answer1,
                                const QString& answer2, const QString& answer3) {
  support::ReplaceText(Field(1), question);
  support::ReplaceText(Field(2), answer1);
  support::ReplaceText(Field(3), answer2);
  support::ReplaceText(Field(4), answer3);
}

void EditorDriver::ChooseOption(int number) { QTest::mouseClick(Option(number), Qt::LeftButton); }

void EditorDriver::ClickNext() { QTest::mouseClick(Button(1), Qt::LeftButton); }

void EditorDriver::ClickExitButton() { QTest::mouseClick(Button(2), Qt::LeftButton); }

QByteArray Slot(const QByteArray& text, const QByteArray& before) {
  QByteArray slot(256, '\0');
  // The length takes one byte, so a text may have at most 255 bytes, which also just fills the
  // slot.
  slot[0] = static_cast<char>(text.size());
  // The earlier text goes in first and the new one over it: "22" over "abcd" gives length 2, then
  // "22cd", then zeros.
  for (qsizetype i = 0; i < before.size(); ++i) slot[i + 1] = before[i];
  for (qsizetype i = 0; i < text.size(); ++i) slot[i + 1] = text[i];
  return slot;
}

QByteArray Record(const QByteArray& file, int index, int recordSize) {
  const qsizetype start = qsizetype{index} * recordSize;
  // A record cut short counts as absent: in a file of 1500 bytes, record 1 of size 1024 would end
  // at 2048, so the result is empty.
  if (start + recordSize > file.size()) return {};
  return file.mid(start, recordSize);
}

}  // namespace editor_test
