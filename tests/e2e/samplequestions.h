// The sample test shipped in examples/, as the teacher typed it into the editor.
#pragma once

#include <vector>

#include "tests/e2e/writeineditor.h"

namespace e2e {

inline const QString kSampleName = QStringLiteral("Образец");

inline std::vector<TeacherQuestion> SampleQuestions() {
  return {
      {"Сколько будет семью восемь?", {"54", "56", "64"}, 2},
      {"Какая река самая длинная в Европе?", {"Волга", "Дунай", "Днепр"}, 1},
      {"Кто написал «Евгения Онегина»?", {"Лермонтов", "Гоголь", "Пушкин"}, 3},
      {"Сколько дней в високосном году?", {"365", "366", "364"}, 2},
      {"Какой газ нужен для дыхания?", {"Кислород", "Азот", "Гелий"}, 1},
  };
}

}  // namespace e2e
