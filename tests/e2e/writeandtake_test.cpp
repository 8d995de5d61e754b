// A teacher writes a test in the editor's window; a student takes it in the runner's
// window; the score counts right answers only, whatever the wrong or missing ones are.
#include <gtest/gtest.h>

#include <memory>

#include "testfiles/cp1251.h"
#include "tests/e2e/samplequestions.h"
#include "tests/e2e/writeineditor.h"
#include "tests/runner/runnerdriver.h"
#include "tests/support/casename.h"
#include "tests/support/qtfiles.h"
#include "tests/support/tempfolder.h"

namespace {

const std::vector<e2e::TeacherQuestion> kTest = {
    {"Сколько будет 2 + 2?", {"Три", "Четыре", "Пять"}, 2},
    {"Столица России?", {"Москва", "Казань", "Тверь"}, 1},
    {"Какой цвет у неба?", {"Зелёный", "Красный", "Голубой"}, 3},
    {"Самая большая планета?", {"Юпитер", "Марс", "Земля"}, 1},
};

struct Plan {
  const char* what;
  std::vector<int> choices;  // per question: 1 to 3, or 0 for none
  int score;
};

void PrintTo(const Plan& plan, std::ostream* out) { *out << plan.what; }

class WriteAndTakeTest : public ::testing::TestWithParam<Plan> {
 protected:
  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
};

TEST_P(WriteAndTakeTest, TheRunnerScoresWhatTheEditorWrote) {
  const QString name = QStringLiteral("контрольная");
  e2e::WriteInEditor(name, kTest);
  runner::TForm1 window;
  support::ShowWindow(window);
  runner_test::RunnerDriver student(window);
  const QStringList boxes = student.TakeTest(name, GetParam().choices);
  EXPECT_EQ(boxes, QStringList({QStringLiteral("Вы набрали: %1 баллов").arg(GetParam().score)}));
}

INSTANTIATE_TEST_SUITE_P(Plans, WriteAndTakeTest,
                         ::testing::Values(Plan{"all_right", {2, 1, 3, 1}, 4},
                                           Plan{"all_wrong", {1, 2, 1, 3}, 0},
                                           Plan{"half_right", {2, 3, 3, 2}, 2},
                                           Plan{"none_chosen", {0, 0, 0, 0}, 0},
                                           Plan{"right_and_missing", {2, 0, 3, 0}, 2}),
                         support::CaseName());

}  // namespace

namespace {

// The shipped sample is what the editor writes for it today, byte for byte.
TEST(SampleTest, IsWhatTheEditorWrites) {
  support::TempFolder folder{support::TempFolder::Use::AsCurrentDir};
  e2e::WriteInEditor(e2e::kSampleName, e2e::SampleQuestions());
  const QString shipped = QStringLiteral(QUIZ_EXAMPLES_DIR "/") + e2e::kSampleName;
  for (const QString& suffix : {QString(), QStringLiteral("_1")}) {
    const QByteArray written = support::ReadWholeFile(e2e::kSampleName + suffix);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written, support::ReadWholeFile(shipped + suffix))
        << "run write_sample examples/ to renew it";
  }
}

// Every text of the sample is one the test files can hold.
TEST(SampleTest, SpeaksOnlyWindows1251) {
  for (const auto& q : e2e::SampleQuestions()) {
    for (const QString& text : {q.question, q.answers[0], q.answers[1], q.answers[2]}) {
      const std::string utf8 = text.toStdString();
      EXPECT_EQ(testfiles::Utf8FromCp1251(testfiles::Cp1251FromUtf8(utf8)), utf8);
    }
  }
}

// And a student can take it: the right options score them all.
TEST(SampleTest, TakesWithFullMarks) {
  support::TempFolder folder{support::TempFolder::Use::AsCurrentDir};
  e2e::WriteInEditor(e2e::kSampleName, e2e::SampleQuestions());
  std::vector<int> right;
  for (const auto& q : e2e::SampleQuestions()) right.push_back(q.correct);
  runner::TForm1 window;
  support::ShowWindow(window);
  runner_test::RunnerDriver student(window);
  EXPECT_EQ(student.TakeTest(e2e::kSampleName, right),
            QStringList({QStringLiteral("Вы набрали: %1 баллов").arg(right.size())}));
}

}  // namespace
