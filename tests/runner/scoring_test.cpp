// The score: each question once, the choice compared byte for byte with the key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QRadioButton>
#include <QTest>

#include "tests/runner/runnerwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/qtprinters.h"

namespace runner_test {
namespace {

struct RunCase {
  const char* what;
  std::vector<int> choices;  // option per question, 0 for none; the last one finishes
  int score;
};
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.what; }

class RunTest : public RunnerWindowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, ScoresEachQuestionOnce) {
  WriteTest("geo", Geography());
  EXPECT_EQ(driver_.TakeTest(QStringLiteral("geo"), GetParam().choices),
            QStringList({kScoreText.arg(GetParam().score)}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunTest,
    ::testing::Values(
        RunCase{"all right", {2, 3, 1}, 3}, RunCase{"all wrong", {1, 1, 2}, 0},
        RunCase{"first and last right", {2, 1, 1}, 2}, RunCase{"nothing chosen", {0, 0, 0}, 0},
        RunCase{"finished early", {2}, 1},
        // "Далее" on the last question scores it; "Закончить" does not score it again.
        RunCase{"next on the last, then finish", {2, 3, 1, 0}, 3},
        RunCase{"next past the end twice", {2, 3, 1, 0, 0}, 3}),
    support::CaseName());

// One question with its options and key, the option the student picks and the point.
struct ComparisonCase {
  const char* what;
  TestQuestion question;
  int choose;  // 0: nothing chosen
  int points;
};
void PrintTo(const ComparisonCase& c, std::ostream* out) { *out << c.what; }

class ComparisonTest : public RunnerWindowTest,
                       public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(ComparisonTest, ComparesTheChoiceByteForByteWithTheKey) {
  const ComparisonCase& c = GetParam();
  WriteTest("one", {c.question});
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("one"));
  if (c.choose != 0) {
    w.ChooseOption(c.choose);
    const std::string* answers[] = {&c.question.answer1, &c.question.answer2, &c.question.answer3};
    const QString text = Shown(*answers[c.choose - 1]);
    EXPECT_EQ(w.ChoiceText(), text) << "the choice field gets the option's text unchanged";
    EXPECT_EQ(w.Option(c.choose)->text().replace(QStringLiteral("&&"), QStringLiteral("&")), text);
  }
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(c.points)}));
}

const std::string kLong255(255, 'x');

INSTANTIATE_TEST_SUITE_P(
    Comparisons, ComparisonTest,
    ::testing::Values(
        ComparisonCase{"same text", {"q", "alpha", "beta", "gamma", "beta"}, 2, 1},
        ComparisonCase{"other option", {"q", "alpha", "beta", "gamma", "beta"}, 3, 0},
        ComparisonCase{"case matters", {Cp("q"), Cp("москва"), "b", "c", Cp("Москва")}, 1, 0},
        ComparisonCase{"trailing blank matters", {"q", "Paris ", "b", "c", "Paris"}, 1, 0},
        ComparisonCase{"same text twice, either matches", {"q", "yes", "yes", "no", "yes"}, 1, 1},
        // A key may be empty: the editor writes one, and so may other tools. Only an
        // empty option chosen matches it; no choice at all never does.
        ComparisonCase{"empty option, empty key", {"q", "", "b", "c", ""}, 1, 1},
        ComparisonCase{"nothing chosen, empty key", {"q", "a", "b", "c", ""}, 0, 0},
        ComparisonCase{
            "nothing chosen beside an empty option, empty key", {"q", "", "b", "c", ""}, 0, 0},
        ComparisonCase{"other option, empty key", {"q", "", "b", "c", ""}, 2, 0},
        ComparisonCase{"nothing chosen, a key", {"q", "a", "b", "c", "a"}, 0, 0},
        ComparisonCase{"255 characters", {"q", "a", kLong255, "c", kLong255}, 2, 1},
        ComparisonCase{"ampersand", {"q", "Tom & Jerry", "b", "c", "Tom & Jerry"}, 1, 1},
        // 0x98 has no character in Windows-1251: shown as a replacement, still compared
        // as the byte the file holds.
        ComparisonCase{"byte without a character", {"q", "a\x98", "a?", "c", "a\x98"}, 1, 1},
        ComparisonCase{"look-alike of that byte", {"q", "a\x98", "a?", "c", "a\x98"}, 2, 0}),
    support::CaseName());

// "Далее" scores as "Закончить" does: a question passed over with no choice brings no
// point, also where its key is empty, while the empty option chosen does.
TEST_F(RunnerWindowTest, AQuestionPassedOverWithEmptyKeyScoresNothing) {
  WriteTest("empties", {{"q1", "", "a", "b", ""},
                        {"q2", "", "a", "b", ""},
                        {"q3", "a", "", "b", ""},
                        {"q4", "", "a", "b", ""}});
  EXPECT_EQ(driver_.TakeTest(QStringLiteral("empties"), {0, 1, 1, 0}),
            QStringList({kScoreText.arg(1)}));
}

}  // namespace
}  // namespace runner_test
