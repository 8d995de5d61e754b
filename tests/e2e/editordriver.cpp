/*
 * Writes a test by driving a real editor window with mouse and keyboard: the first command of the
 * first menu, the name, then each question with its answers and correct option. Widgets are looked
 * up by object name, and a missing one throws, so a renamed control stops the run at once.
 */
#include "editordriver.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <stdexcept>
#include <string>

#include "editor/tform1.h"
#include "menuclick.h"
#include "typetext.h"

namespace e2e {
namespace {

template <class T>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return control;
}

void Type(QWidget& window, const char* field, const QString& text) {
  auto* edit = Control<QLineEdit>(window, field);
  QTest::mouseClick(edit, Qt::LeftButton);
  support::TypeText(edit, text);
}

}  // namespace

void WriteInEditor(const QString& name, const std::vector<TeacherQuestion>& questions) {
  editor::TForm1 window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("editor not shown");
  QMenuBar* bar = window.menuBar();
  QAction* testMenu = bar->actions().at(0);
  support::ChooseMenuCommand(bar, testMenu, testMenu->menu()->actions().at(0));
  Type(window, "Edit5", name);
  QTest::mouseClick(Control<QPushButton>(window, "Button3"), Qt::LeftButton);
  // The visible panel is the sign that the name was accepted; no question is typed before it.
  if (!Control<QWidget>(window, "Panel1")->isVisible()) throw std::runtime_error("no pair created");
  for (const TeacherQuestion& q : questions) {
    Type(window, "Edit1", q.question);
    Type(window, "Edit2", q.answers[0]);
    Type(window, "Edit3", q.answers[1]);
    Type(window, "Edit4", q.answers[2]);
    const std::string option = "RadioButton" + std::to_string(q.correct);
    auto* radio = Control<QRadioButton>(window, option.c_str());
    // QRadioButton takes clicks only on its indicator and label, so a click in the middle of a
    // wide button with a short label could miss.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    QTest::mouseClick(Control<QPushButton>(window, "Button1"), Qt::LeftButton);
  }
  window.close();
}

}  // namespace e2e
