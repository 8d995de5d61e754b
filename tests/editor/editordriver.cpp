#include "tests/editor/editordriver.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <stdexcept>

#include "tests/support/menuclick.h"
#include "tests/support/typetext.h"

namespace editor_test {

const char* ViewName(View view) {
  switch (view) {
    case View::Title: return "Title";
    case View::Naming: return "Naming";
    case View::Blank: return "Blank";
    case View::Entry: return "Entry";
    case View::EntryWithNaming: return "EntryWithNaming";
    case View::Other: break;
  }
  return "Other";
}

EditorDriver::EditorDriver(editor::TForm1& form) : form_(form) {}

template <class T>
T* EditorDriver::Child(const QString& name) const {
  T* child = form_.findChild<T*>(name);
  if (child == nullptr) throw std::runtime_error("no control " + name.toStdString());
  return child;
}

View EditorDriver::CurrentView() const {
  const bool entry = Panel(1)->isVisible();
  const bool title = Panel(2)->isVisible();
  const bool naming = Panel(3)->isVisible();
  if (title) return entry || naming ? View::Other : View::Title;
  if (entry) return naming ? View::EntryWithNaming : View::Entry;
  return naming ? View::Naming : View::Blank;
}

void EditorDriver::ChooseNew() {
  support::ChooseMenuCommand(MenuBar(), Menu("N1")->menuAction(), Action("N2"));
}

void EditorDriver::ChooseAbout() {
  support::ChooseMenuCommand(MenuBar(), Menu("N3")->menuAction(), Action("N5"));
}

void EditorDriver::ClickMenuBarExit() { support::ClickMenuBarItem(MenuBar(), Action("N4")); }

void EditorDriver::NameTest(const QString& name) {
  Retype(Field(5), name);
  ClickOk();
}

void EditorDriver::ClickOk() { QTest::mouseClick(Button(3), Qt::LeftButton); }

void EditorDriver::FillQuestion(const QString& question, const QString& answer1,
                                const QString& answer2, const QString& answer3) {
  Retype(Field(1), question);
  Retype(Field(2), answer1);
  Retype(Field(3), answer2);
  Retype(Field(4), answer3);
}

void EditorDriver::Retype(QLineEdit* field, const QString& text) {
  support::ReplaceText(field, text);
}

void EditorDriver::ChooseOption(int number) {
  QTest::mouseClick(Option(number), Qt::LeftButton);
}

void EditorDriver::ClickNext() { QTest::mouseClick(Button(1), Qt::LeftButton); }

void EditorDriver::ClickExitButton() { QTest::mouseClick(Button(2), Qt::LeftButton); }

QLineEdit* EditorDriver::Field(int number) const {
  return Child<QLineEdit>(QStringLiteral("Edit%1").arg(number));
}

QRadioButton* EditorDriver::Option(int number) const {
  return Child<QRadioButton>(QStringLiteral("RadioButton%1").arg(number));
}

QPushButton* EditorDriver::Button(int number) const {
  return Child<QPushButton>(QStringLiteral("Button%1").arg(number));
}

QFrame* EditorDriver::Panel(int number) const {
  return Child<QFrame>(QStringLiteral("Panel%1").arg(number));
}

QMenuBar* EditorDriver::MenuBar() const { return form_.menuBar(); }

QAction* EditorDriver::Action(const char* name) const {
  return Child<QAction>(QString::fromLatin1(name));
}

QMenu* EditorDriver::Menu(const char* name) const {
  return Child<QMenu>(QString::fromLatin1(name));
}

QByteArray Slot(const QByteArray& text, const QByteArray& before) {
  QByteArray slot(256, '\0');
  slot[0] = static_cast<char>(text.size());
  for (qsizetype i = 0; i < before.size(); ++i) slot[i + 1] = before[i];
  for (qsizetype i = 0; i < text.size(); ++i) slot[i + 1] = text[i];
  return slot;
}

QByteArray Record(const QByteArray& file, int index, int recordSize) {
  const qsizetype start = qsizetype{index} * recordSize;
  if (start + recordSize > file.size()) return {};
  return file.mid(start, recordSize);
}

}  // namespace editor_test
