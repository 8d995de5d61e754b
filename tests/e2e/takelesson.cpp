// A student at the lesson: the real runner window, started with the options of the
// student's launcher (LESSON_FOLDER, LESSON_RESULTS, LESSON_SHUFFLE), takes the test
// LESSON_TEST, choosing the first option of every question. Run by check-admin-recipe as
// the student's account; it prints the boxes the window showed, one a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "runner/tform1.h"
#include "shell/commandline.h"
#include "tests/runner/runnerdriver.h"

namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

TEST(Lesson, AStudentTakesTheTest) {
  if (Setting("LESSON_FOLDER").empty()) GTEST_SKIP() << "started by check-admin-recipe only";
  ASSERT_EQ(chdir(Setting("LESSON_FOLDER").c_str()), 0);
  shell::StartOptions options;
  if (!Setting("LESSON_RESULTS").empty())
    options.results = QString::fromStdString(Setting("LESSON_RESULTS"));
  options.shuffle = Setting("LESSON_SHUFFLE") == "yes";
  runner::TForm1 window(options);
  support::ShowWindow(window);
  runner_test::RunnerDriver student(window);
  const QStringList boxes =
      student.TakeTest(QString::fromStdString(Setting("LESSON_TEST")), {1, 1});
  for (const QString& box : boxes) std::cout << box.toStdString() << '\n';
  EXPECT_FALSE(boxes.isEmpty());
}

}  // namespace
