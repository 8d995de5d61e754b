/*
 * Writes a test through the editor's window with EditorDriver, which fills in, marks and submits
 * one question at a time.
 */
#include "tests/e2e/writeineditor.h"

#include <QFrame>
#include <stdexcept>

#include "tests/editor/editordriver.h"

namespace e2e {

void WriteInEditor(const QString& name, const std::vector<TeacherQuestion>& questions) {
  editor::TForm1 window;
  support::ShowWindow(window);
  editor_test::EditorDriver teacher(window);
  teacher.ChooseNew();
  teacher.NameTest(name);
  // Checked before any question is typed, since naming the test can fail.
  if (!teacher.Panel(1)->isVisible()) throw std::runtime_error("no pair created");
  for (const TeacherQuestion& q : questions) {
    teacher.FillQuestion(q.question, q.answers[0], q.answers[1], q.answers[2]);
    teacher.ChooseOption(q.correct);
    teacher.ClickNext();
  }
  window.close();
}

}  // namespace e2e
