// What every test of the runner's window starts from: the window shown over a temporary
// folder that is the current one, its driver, and a test of three questions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QString>

#include "testfiles/cp1251.h"
#include "tests/runner/runnerdriver.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace runner_test {

using support::TestQuestion;
using support::WriteTest;

inline const QString kScoreText = QStringLiteral("Вы набрали: %1 баллов");

// Three questions whose right answers are options 2, 3 and 1.
inline std::vector<TestQuestion> Geography() {
  return {
      {Cp("Столица Франции?"), Cp("Лион"), Cp("Париж"), Cp("Марсель"), Cp("Париж")},
      {Cp("Самая длинная река?"), Cp("Волга"), Cp("Дон"), Cp("Нил"), Cp("Нил")},
      {Cp("Сколько океанов?"), Cp("Пять"), Cp("Три"), Cp("Семь"), Cp("Пять")},
  };
}

inline QString Shown(const std::string& bytes) {
  return QString::fromStdString(testfiles::Utf8FromCp1251(bytes));
}

class RunnerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { support::ShowWindow(form_); }

  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  runner::TForm1 form_;
  RunnerDriver driver_{form_};
};

}  // namespace runner_test
