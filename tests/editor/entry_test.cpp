// Writing questions: what "Далее" appends to the test's two files, byte for byte, the key it
// takes from the chosen option, and what it refuses.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "shell/applicationtitle.h"
#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/typetext.h"

namespace editor_test {
namespace {

using support::ReadWholeFile;

// Three questions go through the same slots, so each record shows what the texts before it left
// behind. The expected bytes are built by giving Slot the slot's earlier contents as its second
// argument.
TEST_F(Editor, TheRoadWritesByteExactRecordsWithTheLeftoversOfLongerTexts) {
  driver_.ChooseNew();
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(driver_.Field(5)->text(), "");
  driver_.NameTest(QStringLiteral("география"));
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
  EXPECT_TRUE(QFile::exists(QStringLiteral("география")));
  // "OK" alone has already created the key file, still empty, before any question is written.
  EXPECT_EQ(ReadWholeFile(QStringLiteral("география_1")), QByteArray());

  driver_.FillQuestion(kCapital, kParis, kLondon, kBerlin);
  driver_.ChooseOption(1);
  driver_.ClickNext();
  driver_.FillQuestion("2+2?", "4", "22", "5");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  // Empty texts are accepted as long as an option is on; only the length byte changes in their
  // slots, so the old bytes stay in full.
  driver_.FillQuestion("", "", "x", "");
  driver_.ChooseOption(2);
  driver_.ClickNext();

  const QByteArray questions = ReadWholeFile(QStringLiteral("география"));
  const QByteArray keys = ReadWholeFile(QStringLiteral("география_1"));
  // Exact sizes come first: 3 × 1024 = 3072 bytes of questions and 3 × 256 = 768 bytes of keys,
  // one key for each question.
  ASSERT_EQ(questions.size(), 3 * kQuestionSize);
  ASSERT_EQ(keys.size(), 3 * kKeySize);
  EXPECT_EQ(Record(questions, 0, kQuestionSize),
            QuestionRecord(kCapitalBytes, kParisBytes, kLondonBytes, kBerlinBytes));
  EXPECT_EQ(Record(keys, 0, kKeySize), Slot(kParisBytes));
  // "2+2?" covers 4 of the 16 bytes of the first question, so the length says 4 and the other 12
  // old bytes still follow it.
  EXPECT_EQ(Record(questions, 1, kQuestionSize),
            Slot("2+2?", kCapitalBytes) + Slot("4", kParisBytes) + Slot("22", kLondonBytes) +
                Slot("5", kBerlinBytes));
  EXPECT_EQ(Record(keys, 1, kKeySize), Slot("4", kParisBytes));
  // The leftovers now come from two questions: the first slot has length 0, then "2+2?" from the
  // second question, then the first question's text from its fifth byte on.
  EXPECT_EQ(Record(questions, 2, kQuestionSize),
            Slot("", "2+2?" + kCapitalBytes.mid(4)) + Slot("", "4" + kParisBytes.mid(1)) +
                Slot("x", "22" + kLondonBytes.mid(2)) + Slot("", "5" + kBerlinBytes.mid(1)));
  // The key slot has leftovers of its own, not those of the chosen answer: "x" came from the third
  // answer slot, where London's bytes remain, yet here Paris's bytes follow it, since both earlier
  // keys were first answers.
  EXPECT_EQ(Record(keys, 2, kKeySize), Slot("x", "4" + kParisBytes.mid(1)));
}

TEST_F(Editor, NextEmptiesTheFieldsTurnsTheOptionsOffAndKeepsTheFocus) {
  StartTest("fields");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(3);
  driver_.ClickNext();
  // Fields 1 to 4 are the question and its answers; field 5, the test's name, is not part of this
  // check.
  for (int number = 1; number <= 4; ++number) EXPECT_EQ(driver_.Field(number)->text(), "");
  for (int number = 1; number <= 3; ++number) EXPECT_FALSE(driver_.Option(number)->isChecked());
  EXPECT_TRUE(driver_.Button(1)->hasFocus());
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
}

TEST_F(Editor, NextWhileNamingAppendsToTheCurrentPairAndOkStartsTheNextOne) {
  StartTest("first");
  // Opens the naming panel over a pair already in use; until "OK" is pressed, "Далее" still
  // belongs to "first".
  driver_.ChooseNew();
  driver_.FillQuestion("q1", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  driver_.NameTest("second");
  driver_.FillQuestion("q2", "a", "b", "c");
  driver_.ChooseOption(3);
  driver_.ClickNext();

  // Still one record: the second question went to the new pair and not to this one.
  EXPECT_EQ(ReadWholeFile("first").size(), kQuestionSize);
  EXPECT_EQ(Record(ReadWholeFile("first_1"), 0, kKeySize), Slot("b"));
  EXPECT_EQ(ReadWholeFile("second").size(), kQuestionSize);
  // Both keys are one byte long, so "c" covers "b" completely and no leftover shows.
  EXPECT_EQ(Record(ReadWholeFile("second_1"), 0, kKeySize), Slot("c", "b"));
}

TEST_F(Editor, NextAfterAFailedSecondOkReportsItAndKeepsTheFields) {
  StartTest("kept");
  driver_.ChooseNew();
  {
    // Lives only in this block, so the box of the failed "OK" is not counted with the one "Далее"
    // brings up below.
    support::ModalCloser closer(QStringLiteral("OK"));
    // The temporary folder has no "missing" folder in it, so the pair cannot be created there.
    driver_.NameTest("missing/test");
  }
  ASSERT_EQ(driver_.CurrentView(), View::Entry);
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.ClickNext();

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "File access denied.");
  EXPECT_EQ(driver_.Field(1)->text(), "q");
  EXPECT_EQ(driver_.Field(4)->text(), "c");
  EXPECT_TRUE(driver_.Option(1)->isChecked());
  // The failed "OK" does not send questions back to the earlier pair: "kept" stays empty, and the
  // typed fields and the option remain for another try.
  EXPECT_EQ(ReadWholeFile("kept").size(), 0);
}

TEST_F(Editor, NextWithNoOptionOnAppendsNothingAndSaysSo) {
  StartTest("nokey");
  driver_.FillQuestion("q", "a", "b", "c");
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.ClickNext();

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "Не выбран правильный ответ.");
  EXPECT_EQ(closer.Seen().front().title, shell::ApplicationTitle());
  // The missing choice must be noticed before either file is written, or a question would stand
  // without its key.
  EXPECT_EQ(ReadWholeFile("nokey").size(), 0);
  EXPECT_EQ(ReadWholeFile("nokey_1").size(), 0);
  EXPECT_EQ(driver_.Field(1)->text(), "q");
  EXPECT_EQ(driver_.Field(2)->text(), "a");
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
  // The box gone, the window and the button take input again.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
  EXPECT_TRUE(driver_.Button(1)->hasFocus());
}

// The key stored at "Далее" is the chosen answer as it then reads.
struct KeyCase {
  const char* what;
  // Runs between filling the fields and "Далее", so a case can change both the choice and the
  // answer's text.
  std::function<void(EditorDriver&)> steps;
  QByteArray key;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class EditorKeys : public Editor, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeys, AreTheChosenAnswerAtNext) {
  StartTest("keys");
  driver_.FillQuestion("q", "one", "two", "three");
  GetParam().steps(driver_);
  driver_.ClickNext();
  // The whole file is compared: one slot and, as this is the first question, zeros after the text.
  EXPECT_EQ(ReadWholeFile("keys_1"), Slot(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Choices, EditorKeys,
                         testing::Values(KeyCase{"EditedAfterChoosing",
                                                 [](EditorDriver& d) {
                                                   d.ChooseOption(1);
                                                   // Field 1 is the question, so answer n sits in field
                                                   // n + 1: option 1 goes with field 2. The edit comes
                                                   // after the click, and the key must follow it.
                                                   support::ReplaceText(d.Field(2), "uno");
                                                 },
                                                 "uno"},
                                         KeyCase{"LastChoiceWins",
                                                 [](EditorDriver& d) {
                                                   d.ChooseOption(2);
                                                   d.ChooseOption(3);
                                                 },
                                                 "three"},
                                         KeyCase{"ChosenBeforeTyped",
                                                 [](EditorDriver& d) {
                                                   // Empties the second answer first, so the option is
                                                   // chosen while there is no text to copy.
                                                   support::ReplaceText(d.Field(3), "");
                                                   d.ChooseOption(2);
                                                   support::ReplaceText(d.Field(3), "deux");
                                                 },
                                                 "deux"},
                                         KeyCase{"ClickedTwice",
                                                 [](EditorDriver& d) {
                                                   d.ChooseOption(3);
                                                   // A second click on an option that is on must leave
                                                   // it on, not turn it off.
                                                   d.ChooseOption(3);
                                                 },
                                                 "three"},
                                         KeyCase{"ArrowKey",
                                                 [](EditorDriver& d) {
                                                   d.ChooseOption(1);
                                                   // With an option on, the arrow moves the choice
                                                   // along with the focus, so option 2 is on without a
                                                   // click.
                                                   QTest::keyClick(d.Option(1), Qt::Key_Down);
                                                 },
                                                 "two"},
                                         KeyCase{"SpaceBar",
                                                 [](EditorDriver& d) {
                                                   d.ChooseOption(1);
                                                   QTest::keyClick(d.Option(1), Qt::Key_Down);
                                                   QTest::keyClick(d.Option(2), Qt::Key_Down);
                                                   // Two presses of Down lead from option 1 through 2
                                                   // to 3; Space on the option reached must keep it
                                                   // chosen.
                                                   QTest::keyClick(d.Option(3), Qt::Key_Space);
                                                 },
                                                 "three"}),
                         support::CaseName());

TEST_F(Editor, AKeyIsNeverCarriedOverFromTheQuestionBefore) {
  StartTest("carry");
  driver_.FillQuestion("q1", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  driver_.FillQuestion("q2", "d", "e", "f");
  support::ModalCloser closer(QStringLiteral("OK"));
  // No option was clicked for the second question. The box and a key file of still 256 bytes show
  // that the first choice was not used again.
  driver_.ClickNext();
  EXPECT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(ReadWholeFile("carry_1").size(), kKeySize);
}

// A file-size limit reached exactly at a question's end: the next "Далее" is refused in
// the error box, where the limit's signal would otherwise end the editor without a word.
TEST_F(Editor, AFileSizeLimitIsShownInTheErrorBoxAndTheTestStaysInStep) {
  StartTest("limited");
  // Two questions bring the questions file to 2048 bytes, exactly the limit set below, so the
  // third has no room for even one byte.
  for (const char* question : {"q1", "q2"}) {
    driver_.FillQuestion(question, "a", "b", "c");
    driver_.ChooseOption(1);
    driver_.ClickNext();
  }
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // Only the soft limit is lowered; the hard one stays, so the process can raise the soft limit
  // back afterwards.
  limited.rlim_cur = 2 * kQuestionSize;
  // A soft limit may not exceed the hard one, so setrlimit would fail here and the test could not
  // be run.
  if (saved.rlim_max < limited.rlim_cur) GTEST_SKIP() << "the hard file-size limit is lower";
  driver_.FillQuestion("q3", "a", "b", "c");
  driver_.ChooseOption(1);
  support::ModalCloser closer(QStringLiteral("OK"));
  // The limit holds for the whole process, so it surrounds just the one click; typing and choosing
  // are done before it.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  driver_.ClickNext();
  // Put back before the checks, because a failed ASSERT leaves the test at once and would keep the
  // limit on for what runs next.
  setrlimit(RLIMIT_FSIZE, &saved);

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "I/O error 223.");
  EXPECT_EQ(ReadWholeFile("limited").size(), 2 * kQuestionSize);
  // The key file has only 512 bytes, far below the limit, so a third key would have fitted. Its
  // absence shows that a refused question leaves no key behind, and the two files still match
  // record for record.
  EXPECT_EQ(ReadWholeFile("limited_1"), Slot("a") + Slot("a"));
  EXPECT_EQ(driver_.Field(1)->text(), "q3") << "the fields keep what was typed";
}

}  // namespace
}  // namespace editor_test
