// The road through a test question by question: what the student sees at each step, and
// what "Далее", "OK" and "Начать" do before, during and after a run.
#include <gtest/gtest.h>

#include <vector>

#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "tests/runner/runnerwindowtest.h"
#include "tests/support/qtprinters.h"

namespace runner_test {
namespace {

// The ordinary road through a test of three questions, with what the student sees at
// each step; the options are cleared for every new question.
TEST_F(RunnerWindowTest, TakesATestQuestionByQuestion) {
  WriteTest("география", Geography());
  RunnerDriver& w = driver_;
  EXPECT_TRUE(w.OpenTest(QStringLiteral("география")).isEmpty());
  EXPECT_FALSE(w.Panel(3)->isVisible());
  EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос")) << "OK reads no question";
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));

  EXPECT_TRUE(w.ClickStart().isEmpty());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("off on on"));
  const std::vector<TestQuestion> questions = Geography();
  const int right[] = {2, 3, 1};
  for (std::size_t i = 0; i < questions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.QuestionText(), Shown(questions[i].text));
    const QLabel* label = w.Child<QLabel>("Label1");
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_EQ(w.OptionTexts(),
              QStringList({Shown(questions[i].answer1), Shown(questions[i].answer2),
                           Shown(questions[i].answer3)}));
    EXPECT_EQ(w.Selection(), QStringLiteral("000"));
    EXPECT_EQ(w.ChoiceText(), QString());
    w.ChooseOption(right[i]);
    EXPECT_EQ(w.ChoiceText(), Shown(questions[i].key));
    if (i + 1 < questions.size()) {
      EXPECT_TRUE(w.ClickNext().isEmpty());
    }
  }
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(3)}));
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on off off"));
  EXPECT_EQ(w.QuestionText(), Shown(questions[2].text)) << "the last question stays";
  EXPECT_EQ(w.ChoiceText(), Shown(questions[2].key));
}

// A text written over several lines, as a file from elsewhere may hold it, is shown on one
// line; the key is still compared with the stored bytes, line breaks and all.
TEST_F(RunnerWindowTest, ShowsATextOfSeveralLinesOnOneLineAndScoresItsBytes) {
  WriteTest("lines", {{"Line one\nline two\r\nline three?", "a\nb", "c", "d\re", "a\nb"}});
  RunnerDriver& w = driver_;
  ASSERT_TRUE(w.StartTest(QStringLiteral("lines")).isEmpty());
  EXPECT_EQ(w.QuestionText(), QStringLiteral("Line one line two line three?"));
  const QLabel* label = w.Child<QLabel>("Label1");
  EXPECT_LE(label->height(), label->fontMetrics().height() + 1) << "one line high";
  EXPECT_EQ(w.OptionTexts(), QStringList({"a b", "c", "d e"}));
  w.ChooseOption(1);
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(1)}));
}

TEST_F(RunnerWindowTest, TheSameOptionNumberTwiceInARowIsTheNewQuestionsChoice) {
  WriteTest("same",
            {{"q1", "right", "wrong", "wrong", "right"}, {"q2", "again", "no", "no", "again"}});
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("same"));
  w.ChooseOption(1);
  w.ClickNext();
  EXPECT_EQ(w.Selection(), QStringLiteral("000"));
  EXPECT_EQ(w.ChoiceText(), QString());
  w.ChooseOption(1);
  EXPECT_EQ(w.ChoiceText(), QStringLiteral("again"));
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(2)}));
}

TEST_F(RunnerWindowTest, OkDuringARunEndsTheRun) {
  WriteTest("geo", Geography());
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("geo"));
  w.ChooseOption(2);
  w.ClickNext();
  w.ChooseOpen();
  EXPECT_TRUE(w.ClickOk().isEmpty());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
  // "Далее" now scores the question on screen and shows the first one again; only a new
  // "Начать" leads to "Закончить", and it counts from 0.
  w.ClickNext();
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[0].text));
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
  w.ClickStart();
  w.ChooseOption(2);
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(1)}));
}

TEST_F(RunnerWindowTest, NextBeforeAnyTestIsOpenOnlyBecomesUnavailable) {
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  EXPECT_TRUE(w.ClickNext().isEmpty());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on off off"));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос"));
  EXPECT_EQ(w.OptionTexts(), QStringList({"", "", ""}));
}

TEST_F(RunnerWindowTest, NextAfterOkBeforeStartShowsTheFirstQuestion) {
  WriteTest("geo", Geography());
  RunnerDriver& w = driver_;
  w.OpenTest(QStringLiteral("geo"));
  w.ClickNext();
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[0].text));
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
}

TEST_F(RunnerWindowTest, ANewRunStartsFromTheFirstQuestionAtZero) {
  WriteTest("geo", Geography());
  RunnerDriver& w = driver_;
  EXPECT_EQ(w.TakeTest(QStringLiteral("geo"), {2, 3, 1}), QStringList({kScoreText.arg(3)}));
  w.ClickStart();
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[0].text));
  EXPECT_EQ(w.Selection(), QStringLiteral("000"));
  w.ChooseOption(2);
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(1)}));
}

}  // namespace
}  // namespace runner_test
