// Writes a whole test the way a teacher does, in the editor's real window.
#pragma once

#include <QString>
#include <vector>

namespace e2e {

struct TeacherQuestion {
  QString question;
  QString answers[3];
  int correct;  // 1 to 3
};

// "Тест" > "Новый", the name, "OK", then each question with its answers and the
// correct option, "Далее"; then the window is closed. Throws when no pair was created.
void WriteInEditor(const QString& name, const std::vector<TeacherQuestion>& questions);

}  // namespace e2e
