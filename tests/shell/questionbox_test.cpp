/*
 * Checks the yes/no question box: what each way of answering returns, and how the box looks. The
 * parameterized test gives support::ModalCloser one click or key press and compares the result of
 * shell::ShowQuestionBox, while the last test reads the recorded title, text, icon and buttons.
 */
#include "shell/questionbox.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <Qt>

#include "shell/applicationtitle.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"

namespace {

struct AnswerCase {
  const char* what;
  // What the closer does to the open box: it clicks a button by its caption or presses a key.
  support::Answer answer;
  bool yes;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.what; }

class QuestionBoxAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// Only "Да" says yes; Enter takes the default "Нет", and so does Esc.
TEST_P(QuestionBoxAnswerTest, OnlyYesSaysYes) {
  const AnswerCase& c = GetParam();
  support::ModalCloser closer({c.answer});
  const bool answer = shell::ShowQuestionBox(nullptr, QStringLiteral("Заменить?"));

  // One recorded box means that the answer closed it and no second question followed.
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(answer, c.yes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionBoxAnswerTest,
    ::testing::Values(AnswerCase{"Да clicked", support::Answer::Click("Да"), true},
                      AnswerCase{"Нет clicked", support::Answer::Click("Нет"), false},
                      AnswerCase{"Enter pressed", support::Answer::Press(Qt::Key_Return), false},
                      AnswerCase{"Esc pressed", support::Answer::Press(Qt::Key_Escape), false}),
    support::CaseName());

TEST(QuestionBox, AsksUnderTheTitleWithYesAndNoAndNoAsTheDefault) {
  support::ModalCloser closer(QStringLiteral("Нет"));
  shell::ShowQuestionBox(nullptr, QStringLiteral("Тест с таким названием уже существует."));

  ASSERT_EQ(closer.Seen().size(), 1u);
  const support::SeenBox& box = closer.Seen().front();
  EXPECT_EQ(box.title, shell::ApplicationTitle());
  EXPECT_EQ(box.text, "Тест с таким названием уже существует.");
  EXPECT_EQ(box.icon, QMessageBox::Question);
  // The inner parentheses are needed: without them the preprocessor would split the macro's
  // arguments at the comma between the braces.
  EXPECT_EQ(box.buttons, (QStringList{"Да", "Нет"}));
  EXPECT_EQ(box.defaultButton, "Нет");
  EXPECT_EQ(box.escapeButton, "Нет");
}

}  // namespace
