// The runner's window, driven with real mouse and key events over real test files in a
// temporary folder: what the student sees, and what the program leaves open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "testfiles/cp1251.h"
#include "testfiles/ioerror.h"
#include "shell/application.h"
#include "shell/errorbox.h"
#include "testfiles/testfilepair.h"
#include "tests/runner/runnerdriver.h"
#include "tests/support/casename.h"
#include "tests/support/descriptors.h"
#include "tests/support/guitestmain.h"
#include "tests/support/paintcounter.h"
#include "tests/support/qtprinters.h"
#include "tests/support/raised.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/typetext.h"
#include "tests/support/modalcloser.h"

namespace runner_test {
namespace {

using support::TestQuestion;
using support::WriteTest;

const QString kScoreText = QStringLiteral("Вы набрали: %1 баллов");

// Three questions whose right answers are options 2, 3 and 1.
std::vector<TestQuestion> Geography() {
  return {
      {Cp("Столица Франции?"), Cp("Лион"), Cp("Париж"), Cp("Марсель"), Cp("Париж")},
      {Cp("Самая длинная река?"), Cp("Волга"), Cp("Дон"), Cp("Нил"), Cp("Нил")},
      {Cp("Сколько океанов?"), Cp("Пять"), Cp("Три"), Cp("Семь"), Cp("Пять")},
  };
}

QString Shown(const std::string& bytes) {
  return QString::fromStdString(testfiles::Utf8FromCp1251(bytes));
}

class RunnerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { support::ShowWindow(form_); }

  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  runner::TForm1 form_;
  RunnerDriver driver_{form_};
};

// Presses Space on the focused control; returns the texts of the boxes it opened.
QStringList PressSpace() {
  return CloseBoxesDuring([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); });
}

// The window active, as a student at the keyboard has it, with the test "geo" on disk.
class ActiveRunnerWindowTest : public RunnerWindowTest {
 protected:
  void SetUp() override {
    RunnerWindowTest::SetUp();
    WriteTest("geo", Geography());
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
};

TEST_F(RunnerWindowTest, StartsWithTheTitlePictureOverTheQuestionPanel) {
  RunnerDriver& w = driver_;
  EXPECT_EQ(w.Window().windowTitle(), QStringLiteral("Тест"));
  EXPECT_EQ(w.Window().pos(), QPoint(192, 114));
  QWidget* client = w.Window().centralWidget();
  EXPECT_TRUE(w.Panel(2)->isVisible());
  EXPECT_EQ(w.Panel(2)->geometry(), client->rect());
  EXPECT_TRUE(w.Panel(1)->isVisible()) << "covered, not hidden";
  EXPECT_EQ(w.Panel(1)->geometry(), client->rect());
  EXPECT_FALSE(w.Panel(3)->isVisible());

  const QPixmap picture = w.Child<QLabel>("Image1")->pixmap();
  EXPECT_EQ(picture.size(), QSize(485, 262));
  EXPECT_EQ(picture.toImage().pixelColor(0, 0), QColor(Qt::white));
  EXPECT_FALSE(w.Child<QLabel>("Image1")->hasScaledContents());

  QStringList bar;
  for (QAction* item : w.Window().menuBar()->actions()) bar << item->text();
  EXPECT_EQ(bar, QStringList({"Тест", "Справка", "Выход"}));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос"));
  EXPECT_EQ(w.Child<QLabel>("Label2")->text(), QStringLiteral("Ваш выбор"));
  EXPECT_EQ(w.Child<QLabel>("Label3")->text(), QStringLiteral("Название теста"));
  for (const char* name : {"Label1", "Label2", "Label3"}) {
    const QLabel* label = w.Child<QLabel>(name);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
        << name << " is cut off";
  }
  EXPECT_EQ(w.OptionTexts(), QStringList({"", "", ""}));
  EXPECT_EQ(w.Selection(), QStringLiteral("000"));
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
  EXPECT_TRUE(w.Child<QLineEdit>("Edit1")->isReadOnly());
  EXPECT_EQ(w.Child<QLineEdit>("Edit1")->accessibleName(), QStringLiteral("Ваш выбор"));
  EXPECT_EQ(w.Child<QLineEdit>("Edit2")->accessibleName(), QStringLiteral("Название теста"));
}

// What a screen reader calls each control a student can reach, by its object name.
QStringList ReachableNames(QWidget& window) {
  QStringList names;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible()) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    names << widget->objectName() + " " +
                 (accessible != nullptr ? accessible->text(QAccessible::Name) : QString());
  }
  names.sort();
  return names;
}

TEST_F(RunnerWindowTest, NamesEveryControlForAScreenReaderBeforeAndAfterTheStart) {
  WriteTest("geo", Geography());
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  // The options have no text yet; their numbers name them.
  EXPECT_EQ(ReachableNames(w.Window()),
            QStringList({"Button1 Далее", "Button2 Закончить", "Button3 Начать", "Button4 OK",
                         "Edit1 Ваш выбор", "Edit2 Название теста",
                         "RadioButton1 Вариант ответа 1", "RadioButton2 Вариант ответа 2",
                         "RadioButton3 Вариант ответа 3"}));
  w.TypeName(QStringLiteral("geo"));
  w.ClickOk();
  w.ClickStart();
  EXPECT_EQ(ReachableNames(w.Window()).filter("RadioButton"),
            QStringList({"RadioButton1 Вариант ответа 1: Лион",
                         "RadioButton2 Вариант ответа 2: Париж",
                         "RadioButton3 Вариант ответа 3: Марсель"}));
  EXPECT_EQ(w.OptionTexts(), QStringList({"Лион", "Париж", "Марсель"})) << "shown as before";
}

TEST_F(RunnerWindowTest, OpenSwapsThePictureForTheNamePanel) {
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  EXPECT_FALSE(w.Panel(2)->isVisible());
  EXPECT_TRUE(w.Panel(3)->isVisible());
  EXPECT_EQ(w.Panel(3)->geometry(), QRect(1, -4, 280, 109));
  EXPECT_TRUE(w.Panel(1)->isVisible());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));

  // A second "Открыть" keeps the name typed before.
  w.TypeName(QStringLiteral("математика"));
  w.ChooseOpen();
  EXPECT_EQ(w.Child<QLineEdit>("Edit2")->text(), QStringLiteral("математика"));
}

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
    EXPECT_EQ(w.OptionTexts(), QStringList({Shown(questions[i].answer1),
                                            Shown(questions[i].answer2),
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
        ComparisonCase{"nothing chosen beside an empty option, empty key",
                       {"q", "", "b", "c", ""}, 0, 0},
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
  WriteTest("empties", {{"q1", "", "a", "b", ""}, {"q2", "", "a", "b", ""},
                        {"q3", "a", "", "b", ""}, {"q4", "", "a", "b", ""}});
  EXPECT_EQ(driver_.TakeTest(QStringLiteral("empties"), {0, 1, 1, 0}),
            QStringList({kScoreText.arg(1)}));
}

TEST_F(RunnerWindowTest, TheSameOptionNumberTwiceInARowIsTheNewQuestionsChoice) {
  WriteTest("same", {{"q1", "right", "wrong", "wrong", "right"},
                     {"q2", "again", "no", "no", "again"}});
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

// What one "Далее" paints, seen through the paint events of the question panel's controls.
struct RepaintCase {
  const char* what;
  bool readsAQuestion;  // a second question to read, or the test ends after the first
  bool bySpace;         // Space on the focused button instead of the mouse
};
void PrintTo(const RepaintCase& c, std::ostream* out) { *out << c.what; }

class NextRepaintTest : public RunnerWindowTest,
                        public ::testing::WithParamInterface<RepaintCase> {
 protected:
  // Lets every paint that is due happen, as the event loop does between two user actions.
  static void LetPaintsHappen() {
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  }

  // Half a press of the button, down or up, by this case's way of pressing it.
  void PushHalf(QPushButton* button, bool down) {
    if (GetParam().bySpace) {
      down ? QTest::keyPress(button, Qt::Key_Space) : QTest::keyRelease(button, Qt::Key_Space);
    } else {
      down ? QTest::mousePress(button, Qt::LeftButton)
           : QTest::mouseRelease(button, Qt::LeftButton);
    }
    LetPaintsHappen();
  }
};

TEST_P(NextRepaintTest, PaintsEachControlOncePerPressAndOncePerRelease) {
  const bool reads = GetParam().readsAQuestion;
  std::vector<TestQuestion> questions = Geography();
  questions.resize(reads ? questions.size() : 1);
  WriteTest("geo", questions);
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("geo"));
  w.ChooseOption(2);
  LetPaintsHappen();
  QPushButton* next = w.Button(1);
  QWidget* panel = w.Panel(1);
  // The controls a new question changes.
  const std::vector<std::pair<const char*, QWidget*>> questionControls = {
      {"Label1", w.Child<QLabel>("Label1")}, {"Edit1", w.Child<QLineEdit>("Edit1")},
      {"RadioButton1", w.Option(1)},       {"RadioButton2", w.Option(2)},
      {"RadioButton3", w.Option(3)}};
  support::PaintCounter counter({panel, next});
  for (const auto& [name, control] : questionControls) counter.Watch(control);

  // The focus comes first, a step of its own: whether it repaints the button is the
  // window's affair (an active window shows it), not the press's.
  if (GetParam().bySpace) {
    next->setFocus();
    LetPaintsHappen();
    counter.Reset();
  }

  // The press shows the pressed button, once; the question stays.
  PushHalf(next, true);
  EXPECT_EQ(counter.PaintsOf(next), 1);
  EXPECT_TRUE(next->isDown());
  EXPECT_LE(counter.PaintsOf(panel), 1);
  for (const auto& [name, control] : questionControls) {
    EXPECT_LE(counter.PaintsOf(control), 1) << name;
  }

  // The release runs the handler: the button and what the handler changed are painted
  // once, as the handler left them; what it left alone is not painted.
  counter.Reset();
  PushHalf(next, false);
  EXPECT_EQ(counter.PaintsOf(next), 1);
  EXPECT_EQ(counter.PaintsOf(panel), 1) << "beneath the button and the changed controls";
  for (const auto& [name, control] : questionControls) {
    EXPECT_EQ(counter.PaintsOf(control), reads ? 1 : 0) << name;
  }
  EXPECT_FALSE(next->isDown());
  EXPECT_EQ(next->isEnabled(), reads);
  const std::size_t shown = reads ? 1 : 0;
  EXPECT_EQ(w.QuestionText(), Shown(questions[shown].text));
  EXPECT_EQ(w.OptionTexts()[0], Shown(questions[shown].answer1));

  // Painting goes on as before once the release has been handled.
  counter.Reset();
  w.ChooseOption(3);
  LetPaintsHappen();
  EXPECT_GE(counter.PaintsOf(w.Option(3)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Next, NextRepaintTest,
    ::testing::Values(RepaintCase{"click reads the next question", true, false},
                      RepaintCase{"click finds no next question", false, false},
                      RepaintCase{"Space reads the next question", true, true},
                      RepaintCase{"Space finds no next question", false, true}),
    support::CaseName());

// Test files that end early or unevenly: the run stops at the last whole pair of records.
struct ShapeCase {
  const char* what;
  int questions;      // whole question records
  int keys;           // whole key records
  int trailingBytes;  // a partial record after the questions
  int shownBeforeStop;
};
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.what; }

class FileShapeTest : public RunnerWindowTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FileShapeTest, StopsWhereTheRecordsRunOut) {
  const ShapeCase& c = GetParam();
  std::vector<TestQuestion> questions;
  for (int i = 0; i < std::max(c.questions, c.keys); ++i) {
    const std::string n = std::to_string(i + 1);
    questions.push_back({"question " + n, "right " + n, "wrong", "wrong", "right " + n});
  }
  WriteTest("shape", questions);
  std::filesystem::resize_file("shape", static_cast<std::uintmax_t>(c.questions) * 1024 +
                                            static_cast<std::uintmax_t>(c.trailingBytes));
  std::filesystem::resize_file("shape_1", static_cast<std::uintmax_t>(c.keys) * 256);

  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("shape"));
  if (c.shownBeforeStop == 0) {
    EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос"));
    EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off")) << "a failed start changes nothing";
    return;
  }
  for (int i = 0; i < c.shownBeforeStop; ++i) {
    EXPECT_EQ(w.QuestionText(), QStringLiteral("question %1").arg(i + 1));
    w.ChooseOption(1);
    w.ClickNext();
  }
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("off off on"));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("question %1").arg(c.shownBeforeStop));
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(c.shownBeforeStop)}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FileShapeTest,
                         ::testing::Values(ShapeCase{"both_empty", 0, 0, 0, 0},
                                           ShapeCase{"key_shorter", 3, 2, 0, 2},
                                           ShapeCase{"key_longer", 2, 3, 0, 2},
                                           ShapeCase{"partial_last_record", 2, 3, 476, 2},
                                           ShapeCase{"only_a_partial_record", 0, 1, 476, 0}),
                         support::CaseName());

// Names that can't be opened: "OK" reports the file layer's message, "Начать" says nothing.
struct BadNameCase {
  const char* what;
  std::function<void()> prepare;
  std::string name;
  const char* message;  // the message fixed for this failure, or nullptr
};
void PrintTo(const BadNameCase& c, std::ostream* out) { *out << c.what; }

class BadNameTest : public RunnerWindowTest, public ::testing::WithParamInterface<BadNameCase> {
 protected:
  std::string FileLayerMessage() {
    const support::Failure raised =
        support::Raised([this] { testfiles::TestFilePair().Open(GetParam().name); });
    if (!raised) {
      ADD_FAILURE() << "the name opened";
      return {};
    }
    return raised->second;
  }
};

TEST_P(BadNameTest, OkShowsTheErrorAndKeepsTheNamePanel) {
  const BadNameCase& c = GetParam();
  c.prepare();
  const std::string message = FileLayerMessage();
  if (c.message != nullptr) {
    EXPECT_EQ(message, c.message);
  }
  RunnerDriver& w = driver_;
  EXPECT_EQ(w.OpenTest(Shown(c.name)),
            QStringList({shell::ErrorBoxText(QString::fromStdString(message))}));
  EXPECT_TRUE(w.Panel(3)->isVisible());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
}

TEST_P(BadNameTest, StartSaysNothingAndChangesNothing) {
  GetParam().prepare();
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  w.TypeName(Shown(GetParam().name));
  EXPECT_TRUE(w.ClickStart().isEmpty());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос"));
}

INSTANTIATE_TEST_SUITE_P(
    BadNames, BadNameTest,
    ::testing::Values(
        BadNameCase{"missing_test", [] {}, "nosuch", "File not found"},
        BadNameCase{"missing_key", [] { std::ofstream("lonely").put('x'); }, "lonely",
                    "File not found"},
        BadNameCase{"missing_folder", [] {}, "nofolder/test", "Invalid filename"},
        BadNameCase{"folder", [] { std::filesystem::create_directory("folder"); }, "folder",
                    "File access denied"},
        BadNameCase{"fifo", [] { mkfifo("fifo", 0666); }, "fifo", "File access denied"},
        BadNameCase{"fifo_as_key",
                    [] {
                      std::ofstream("piped").put('x');
                      mkfifo("piped_1", 0666);
                    },
                    "piped", "File access denied"},
        BadNameCase{"link_to_dev_zero",
                    [] { std::filesystem::create_symlink("/dev/zero", "zero"); }, "zero",
                    "File access denied"},
        BadNameCase{"empty_name", [] {}, "", nullptr},
        BadNameCase{"over_long_name", [] {}, std::string(300, 'n'), nullptr}),
    support::CaseName());

TEST_F(RunnerWindowTest, TakesAReadOnlyTest) {
  WriteTest("locked", Geography());
  for (const char* file : {"locked", "locked_1"}) {
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
  }
  EXPECT_EQ(driver_.TakeTest(QStringLiteral("locked"), {2, 3, 1}),
            QStringList({kScoreText.arg(3)}));
}

TEST_F(RunnerWindowTest, ReadsQuestionsAppendedWhileTheTestIsTaken) {
  // Appended through the file layer, as the editor appends while the test is open.
  testfiles::TestFilePair writer;
  writer.Create("growing");
  const TestQuestion first{"first", "one", "", "", "one"};
  writer.Append(support::QuestionRecordOf(first), support::KeyRecordOf(first));

  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("growing"));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("first"));
  w.ChooseOption(1);

  const TestQuestion second{"second", "two", "", "", "two"};
  writer.Append(support::QuestionRecordOf(second), support::KeyRecordOf(second));
  w.ClickNext();
  EXPECT_EQ(w.QuestionText(), QStringLiteral("second"));
  w.ChooseOption(1);
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(2)}));
  writer.Close();
}

TEST_F(RunnerWindowTest, FinishAfterAFailedOkReportsTheScoreThenTheFailedClose) {
  WriteTest("geo", Geography());
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("geo"));
  w.ChooseOption(2);
  EXPECT_EQ(w.OpenTest(QStringLiteral("nosuch")), QStringList({"File not found."}));
  const QString closeFailed =
      shell::ErrorBoxText(QString::fromStdString(testfiles::IoErrorMessage(103)));
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(1), closeFailed}));
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on off off"));
}

TEST_F(RunnerWindowTest, FinishClosesTheTestFiles) {
  WriteTest("geo", Geography());
  driver_.StartTest(QStringLiteral("geo"));
  EXPECT_EQ(support::OpenDescriptorsTo("geo_1"), 1);
  driver_.ClickFinish();
  EXPECT_EQ(support::OpenDescriptorsTo("geo"), 0);
  EXPECT_EQ(support::OpenDescriptorsTo("geo_1"), 0);
}

TEST_F(RunnerWindowTest, ClosingTheWindowClosesTheTestSilently) {
  WriteTest("geo", Geography());
  driver_.OpenTest(QStringLiteral("geo"));
  ASSERT_EQ(support::OpenDescriptorsTo("geo"), 1);
  EXPECT_TRUE(CloseBoxesDuring([this] { form_.close(); }).isEmpty());
  EXPECT_EQ(support::OpenDescriptorsTo("geo"), 0);
  EXPECT_EQ(support::OpenDescriptorsTo("geo_1"), 0);
}

TEST_F(RunnerWindowTest, ClosingTheWindowWithNoTestSaysNothing) {
  EXPECT_TRUE(CloseBoxesDuring([this] { form_.close(); }).isEmpty());
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(RunnerWindowTest, ExitEndsTheProgramWithoutClosingTheTest) {
  WriteTest("geo", Geography());
  driver_.OpenTest(QStringLiteral("geo"));
  shell::Application& application = support::TestApplication();
  EXPECT_TRUE(driver_.ClickMenuBarExit().isEmpty());
  EXPECT_TRUE(application.ExitRequested());
  EXPECT_EQ(support::OpenDescriptorsTo("geo"), 1) << "the close handler must not run";
}

TEST_F(RunnerWindowTest, AboutShowsTheRunnersTextFile) {
  {
    std::ofstream file("info_test.txt", std::ios::binary);
    file << Cp("Программа тестирования\r\nВерсия 1.0");
  }
  driver_.ChooseAbout();
  QString shown;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == &form_ || !top->isVisible()) continue;
    if (auto* area = top->findChild<QPlainTextEdit*>()) shown = area->toPlainText();
  }
  EXPECT_EQ(shown, QStringLiteral("Программа тестирования\nВерсия 1.0"));
}

TEST_F(RunnerWindowTest, TheQuestionPanelKeepsItsFirstSize) {
  RunnerDriver& w = driver_;
  const QSize first = w.Panel(1)->size();
  for (const QSize size : {QSize(700, 500), QSize(300, 200), QSize(459, 303)}) {
    w.Window().resize(size);
    QApplication::processEvents();
    EXPECT_EQ(w.Panel(1)->size(), first);
    EXPECT_EQ(w.Panel(2)->geometry(), w.Window().centralWidget()->rect());
  }
}

TEST_F(ActiveRunnerWindowTest, KeyboardStartsTheHiddenStartButton) {
  RunnerDriver& w = driver_;
  EXPECT_EQ(QApplication::focusWidget(), w.Button(3));
  // With the empty name nothing happens.
  EXPECT_TRUE(PressSpace().isEmpty());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));

  w.ChooseOpen();
  w.TypeName(QStringLiteral("geo"));
  w.Button(3)->setFocus();
  QTest::keyClick(w.Button(3), Qt::Key_Space);
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("off on on"));
  EXPECT_EQ(support::FocusedControl(), nullptr) << "the disabled button passes the focus to none";
}

// Enter presses the focused push button as Space does: "Начать", then "Далее".
struct KeyCase {
  const char* what;
  Qt::Key key;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class PressKeyTest : public ActiveRunnerWindowTest,
                     public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PressKeyTest, PressesTheFocusedPushButton) {
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  w.TypeName(QStringLiteral("geo"));
  w.Button(3)->setFocus();
  QTest::keyClick(w.Button(3), GetParam().key);
  ASSERT_EQ(w.ButtonStates(), QStringLiteral("off on on"));
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[0].text));

  w.Button(1)->setFocus();
  EXPECT_TRUE(CloseBoxesDuring([&w] { QTest::keyClick(w.Button(1), GetParam().key); }).isEmpty());
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[1].text));
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeyTest,
                         ::testing::Values(KeyCase{"space", Qt::Key_Space},
                                           KeyCase{"return", Qt::Key_Return},
                                           KeyCase{"keypad_enter", Qt::Key_Enter}),
                         support::CaseName());

}  // namespace
}  // namespace runner_test

namespace runner_test {
namespace {

// Tab order in each state: the cycle of controls Tab walks through, from the first one.
// The three options are one stop, as in any group of option buttons: the selected one, or
// with none selected the one that last had the focus (at first the first one).
struct TabCase {
  const char* what;
  std::function<void(RunnerDriver&)> reach;
  const char* first;
  QStringList cycle;
};

void PrintTo(const TabCase& c, std::ostream* out) { *out << c.what; }

class TabOrderTest : public ActiveRunnerWindowTest,
                     public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, WalksTheTabStopsInOrder) {
  RunnerDriver& w = driver_;
  GetParam().reach(w);
  w.Child<QWidget>(GetParam().first)->setFocus();
  QStringList walked;
  for (int step = 0; step < 12; ++step) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (!walked.isEmpty() && focused->objectName() == walked.first()) break;
    walked << focused->objectName();
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  EXPECT_EQ(walked, GetParam().cycle);
}

INSTANTIATE_TEST_SUITE_P(
    States, TabOrderTest,
    ::testing::Values(
        TabCase{"at_start", [](RunnerDriver&) {}, "Button3",
                {"Button3", "Edit1", "Button1", "RadioButton1"}},
        TabCase{"name_panel_shown", [](RunnerDriver& w) { w.ChooseOpen(); }, "Button3",
                {"Button3", "Edit1", "Button1", "RadioButton1", "Edit2", "Button4"}},
        TabCase{"during_a_run_with_no_option_selected",
                [](RunnerDriver& w) { w.StartTest(QStringLiteral("geo")); }, "Edit1",
                {"Edit1", "Button2", "Button1", "RadioButton1"}},
        TabCase{"during_a_run_with_an_option_selected",
                [](RunnerDriver& w) {
                  w.StartTest(QStringLiteral("geo"));
                  w.ChooseOption(2);
                },
                "Edit1", {"Edit1", "Button2", "Button1", "RadioButton2"}},
        // The next question turns the options off; the group is still one stop.
        TabCase{"next_question_after_choosing_the_third",
                [](RunnerDriver& w) {
                  w.StartTest(QStringLiteral("geo"));
                  w.ChooseOption(3);
                  w.ClickNext();
                },
                "Edit1", {"Edit1", "Button2", "Button1", "RadioButton3"}}),
    support::CaseName());

// Presses Tab `times` times on whatever has the focus (the window, when nothing has) and
// returns the names of the controls it reached, one per press.
QStringList PressTab(RunnerDriver& w, int times) {
  QStringList reached;
  for (int press = 0; press < times; ++press) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &w.Window(), Qt::Key_Tab);
    focused = QApplication::focusWidget();
    reached << (focused != nullptr ? focused->objectName() : QString());
  }
  return reached;
}

// A student without a mouse answers the first question: Tab into the options, Space and
// the arrow keys to choose, Tab on to "Далее" and Space to press it.
struct KeyboardCase {
  const char* what;
  std::vector<Qt::Key> keys;  // pressed on the focused option
  const char* choice;         // what the choice field then shows
  const char* selection;
  int score;
};
void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.what; }

class KeyboardTest : public ActiveRunnerWindowTest,
                     public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(KeyboardTest, AnswersAQuestionWithoutTheMouse) {
  const KeyboardCase& c = GetParam();
  RunnerDriver& w = driver_;
  w.StartTest(QStringLiteral("geo"));
  // Nothing has the focus once "Начать" is disabled; Tab starts from the top.
  ASSERT_EQ(PressTab(w, 4), QStringList({"Edit1", "Button2", "Button1", "RadioButton1"}));
  for (const Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
  EXPECT_EQ(w.Selection(), QString::fromLatin1(c.selection));
  EXPECT_EQ(w.ChoiceText(), QString::fromUtf8(c.choice));

  ASSERT_EQ(PressTab(w, 3), QStringList({"Edit1", "Button2", "Button1"}));
  EXPECT_TRUE(PressSpace().isEmpty());
  EXPECT_EQ(w.QuestionText(), Shown(Geography()[1].text)) << "Space presses \"Далее\"";
  EXPECT_EQ(w.ChoiceText(), QString());
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(c.score)}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(
        KeyboardCase{"space_selects_the_focused_option", {Qt::Key_Space}, "Лион", "100", 0},
        KeyboardCase{"down_moves_then_space_selects", {Qt::Key_Down, Qt::Key_Space}, "Париж",
                     "010", 1},
        KeyboardCase{"down_carries_the_selection", {Qt::Key_Space, Qt::Key_Down}, "Париж", "010",
                     1},
        KeyboardCase{"up_carries_it_back",
                     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Up}, "Париж", "010", 1},
        KeyboardCase{"down_twice_reaches_the_last",
                     {Qt::Key_Space, Qt::Key_Down, Qt::Key_Down}, "Марсель", "001", 0}),
    support::CaseName());

// A student without a mouse takes the whole test: every key goes to the window, which
// hands it to whatever has the focus. Wherever a step leaves no control with the focus,
// the keys typed next press nothing and type nowhere, and Tab starts from the top.
class RunnerKeyboardTest : public ActiveRunnerWindowTest {
 protected:
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    support::PressKey(form_, key, modifiers);
  }
  QStringList Tab(int times) {
    QStringList reached;
    for (int press = 0; press < times; ++press) {
      Press(Qt::Key_Tab);
      reached << support::FocusedName();
    }
    return reached;
  }
  // What a stray key could have changed.
  QString Screen() const {
    const RunnerDriver& w = driver_;
    return QStringList({w.QuestionText(), w.OptionTexts().join('|'), w.ChoiceText(), w.Selection(),
                        w.ButtonStates(), w.Child<QLineEdit>("Edit2")->text(),
                        w.Panel(3)->isVisible() ? "name panel" : "no name panel"})
        .join(" / ");
  }
  // Checks that no control has the focus and that stray keys change nothing on screen.
  void ExpectStrayKeysDoNothing(const char* after) {
    SCOPED_TRACE(after);
    // Under a window manager the window is active again some time after a box closes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.windowHandle()));
    EXPECT_EQ(support::FocusedName(), "");
    const QString before = Screen();
    support::TypeStrayKeys(form_);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(closer_.Seen().size(), boxesSeen_);
  }

  support::ModalCloser closer_{std::vector<support::Answer>(3, support::Answer::Press(Qt::Key_Return))};
  std::size_t boxesSeen_ = 0;
};

TEST_F(RunnerKeyboardTest, TakesAWholeTestWithTabSpaceAndTheArrowKeys) {
  RunnerDriver& w = driver_;
  EXPECT_EQ(support::FocusedName(), "Button3");
  // "Тест" → "Открыть": Alt reaches the menu bar, Down opens "Тест", Enter takes "Открыть".
  Press(Qt::Key_Alt);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  ASSERT_TRUE(w.Panel(3)->isVisible());
  EXPECT_EQ(support::FocusedName(), "Button3") << "the menu gives the focus back";
  EXPECT_EQ(Tab(4), QStringList({"Edit1", "Button1", "RadioButton1", "Edit2"}));
  support::TypeIntoWindow(form_, QStringLiteral("geo"));
  EXPECT_EQ(Tab(1), QStringList{"Button4"});
  Press(Qt::Key_Space);
  ASSERT_FALSE(w.Panel(3)->isVisible());
  ExpectStrayKeysDoNothing("\"OK\" hid the name panel");

  EXPECT_EQ(Tab(1), QStringList{"Button3"});
  Press(Qt::Key_Space);
  ASSERT_EQ(w.QuestionText(), Shown(Geography()[0].text));
  ExpectStrayKeysDoNothing("\"Начать\" disabled itself");

  // The first question: option 2 by Down then Space.
  EXPECT_EQ(Tab(4), QStringList({"Edit1", "Button2", "Button1", "RadioButton1"}));
  Press(Qt::Key_Down);
  Press(Qt::Key_Space);
  EXPECT_EQ(w.ChoiceText(), QStringLiteral("Париж"));
  EXPECT_EQ(Tab(3), QStringList({"Edit1", "Button2", "Button1"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(w.QuestionText(), Shown(Geography()[1].text));
  EXPECT_EQ(support::FocusedName(), "Button1");

  // The second: option 3, Space on the stop the options kept, then Down carries it on.
  EXPECT_EQ(Tab(1), QStringList{"RadioButton2"});
  Press(Qt::Key_Space);
  Press(Qt::Key_Down);
  EXPECT_EQ(w.ChoiceText(), QStringLiteral("Нил"));
  EXPECT_EQ(Tab(3), QStringList({"Edit1", "Button2", "Button1"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(w.QuestionText(), Shown(Geography()[2].text));

  // The third: option 1, carried back up twice.
  EXPECT_EQ(Tab(1), QStringList{"RadioButton3"});
  Press(Qt::Key_Space);
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(w.ChoiceText(), QStringLiteral("Пять"));
  EXPECT_EQ(Tab(3), QStringList({"Edit1", "Button2", "Button1"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(w.ButtonStates(), QStringLiteral("off off on")) << "no question is left";
  ExpectStrayKeysDoNothing("a failed \"Далее\" disabled itself");

  EXPECT_EQ(Tab(2), QStringList({"Edit1", "Button2"}));
  Press(Qt::Key_Space);
  ASSERT_EQ(closer_.Seen().size(), 1u);
  EXPECT_EQ(closer_.Seen()[0].text, kScoreText.arg(3));
  boxesSeen_ = 1;
  ASSERT_EQ(w.ButtonStates(), QStringLiteral("on off off"));
  ExpectStrayKeysDoNothing("\"Закончить\" disabled itself");
  EXPECT_EQ(Tab(1), QStringList{"Button3"});
}

TEST_F(ActiveRunnerWindowTest, OkLeavesNoControlFocused) {
  RunnerDriver& w = driver_;
  w.ChooseOpen();
  w.TypeName(QStringLiteral("geo"));
  QTest::keyClick(w.Child<QLineEdit>("Edit2"), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w.Button(4));
  QTest::keyClick(w.Button(4), Qt::Key_Space);
  EXPECT_FALSE(w.Panel(3)->isVisible());
  EXPECT_EQ(support::FocusedControl(), nullptr);
}

}  // namespace
}  // namespace runner_test
