/*
 * Drives the editor window the way a teacher would and checks what it shows, what it writes and
 * what it leaves open. The Editor fixture gives a test its own temporary folder, window and
 * driver; most tests name a test, fill in questions, press "Далее" and then read the files back
 * byte by byte. A test called X lives in two files, X with the questions and X_1 with the right
 * answers. Message boxes are modal, so a ModalCloser has to exist before the step that may open
 * one. Later parts cover flushing, leaving the program and work by keyboard.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "shell/application.h"
#include "shell/applicationtitle.h"
#include "editor/tform1.h"
#include "tests/editor/editordriver.h"
#include "tests/support/casename.h"
#include "tests/support/descriptors.h"
#include "tests/support/fontmatch.h"
#include "tests/support/guitestmain.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/tempfolder.h"
#include "tests/support/typetext.h"
#include "tests/support/unprivileged.h"

namespace {

using editor_test::EditorDriver;
using editor_test::Record;
using editor_test::Slot;
using editor_test::View;
using support::ReadWholeFile;

// Texts as typed and as their Windows-1251 bytes.
const QString kCapital = QStringLiteral("Столица Франции?");
// The lengths matter for the leftovers checked below: this text has 16 bytes, so a shorter one
// typed after it leaves its tail in the record.
const QByteArray kCapitalBytes("\xD1\xF2\xEE\xEB\xE8\xF6\xE0\x20\xD4\xF0\xE0\xED\xF6\xE8\xE8\x3F");
const QString kParis = QStringLiteral("Париж");
const QByteArray kParisBytes("\xCF\xE0\xF0\xE8\xE6");
const QString kLondon = QStringLiteral("Лондон");
const QByteArray kLondonBytes("\xCB\xEE\xED\xE4\xEE\xED");
const QString kBerlin = QStringLiteral("Берлин");
const QByteArray kBerlinBytes("\xC1\xE5\xF0\xEB\xE8\xED");

// Four slots of 256 bytes: the question, then the three answers.
constexpr int kQuestionSize = 1024;
// One slot, holding the text of the right answer and not its number.
constexpr int kKeySize = 256;

// Members are built from the top down and destroyed from the bottom up. The folder is thus the
// current one before the window exists and outlives it, and the driver never outlasts the window
// it refers to.
class Editor : public testing::Test {
 protected:
  void SetUp() override {
    form_.show();
    form_.activateWindow();
    // Typed keys and focus need an active window. A failure here keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }

  // "Новый", the name, "OK": the way to the entry panel.
  void StartTest(const QString& name) {
    // Expects a name that raises no box; for an existing test a ModalCloser must be alive already.
    // The assertion at the end leaves just this helper, so a caller goes on after a failure.
    driver_.ChooseNew();
    driver_.NameTest(name);
    ASSERT_EQ(driver_.CurrentView(), View::Entry);
  }

  // A record without leftovers, which fits the first question a window writes. Later ones need
  // Slot() with the earlier text as its second argument.
  static QByteArray QuestionRecord(const QByteArray& question, const QByteArray& answer1,
                                   const QByteArray& answer2, const QByteArray& answer3) {
    return Slot(question) + Slot(answer1) + Slot(answer2) + Slot(answer3);
  }

  // Being the current folder, it lets the tests use bare file names without meeting each other's
  // files.
  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  editor::TForm1 form_;
  EditorDriver driver_{form_};
};

// Panel 2 is the title panel. Its label leaves one pixel free on each side for the frame: 485 - 2
// = 483 and 266 - 2 = 264.
TEST_F(Editor, StartsWithTheTitlePictureFillingTheWindow) {
  EXPECT_EQ(driver_.CurrentView(), View::Title);
  auto* image = form_.findChild<QLabel*>("Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->parentWidget(), driver_.Panel(2));
  EXPECT_EQ(image->geometry(), QRect(1, 1, 483, 264));
  EXPECT_EQ(image->pixmap().size(), QSize(485, 262));
  // Scaling would stretch the 485 by 262 picture to the label's 483 by 264; it must keep its own
  // pixels instead.
  EXPECT_FALSE(image->hasScaledContents());
  EXPECT_EQ(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
  EXPECT_EQ(support::FocusedControl(), nullptr);
}

TEST_F(Editor, HasItsCaptionPlaceSizeAndFont) {
  // The trailing space belongs to the caption and is compared too.
  EXPECT_EQ(form_.windowTitle(), "Редактор теста ");
  // frameGeometry includes the window manager's frame, so this is the outer corner and not that of
  // the contents.
  EXPECT_EQ(form_.frameGeometry().topLeft(), QPoint(192, 114));
  EXPECT_EQ(form_.centralWidget()->size(), QSize(485, 266));
  EXPECT_EQ(form_.centralWidget()->y(), form_.menuBar()->height());
  // Every control is drawn in the face that stands in for the designed family, 11 px high.
  const QString face = support::FontconfigFace(QStringLiteral("MS Sans Serif:lang=ru"));
  // An empty face means the font lookup failed. Stopping here gives one clear failure instead of
  // one for each widget.
  ASSERT_FALSE(face.isEmpty());
  for (QWidget* widget : form_.findChildren<QWidget*>()) {
    // Menus are found as children too but are windows themselves, so they are passed over.
    if (widget->isWindow()) continue;
    SCOPED_TRACE(widget->objectName().toStdString());
    EXPECT_EQ(QFontInfo(widget->font()).family(), face);
    EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), 11);
  }
}

TEST_F(Editor, MenuBarHoldsTestHelpAndExitInThatOrder) {
  const QList<QAction*> items = driver_.MenuBar()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "Тест");
  EXPECT_EQ(items[1]->text(), "Справка");
  EXPECT_EQ(items[2]->text(), "Выход");
  EXPECT_EQ(items[2], driver_.Action("N4"));
  // The third entry is a plain command without a menu, so one click on the bar is enough to set it
  // off.
  EXPECT_EQ(items[2]->menu(), nullptr);
  ASSERT_EQ(items[0]->menu(), driver_.Menu("N1"));
  ASSERT_EQ(items[1]->menu(), driver_.Menu("N3"));
  EXPECT_EQ(driver_.Menu("N1")->actions(), QList<QAction*>{driver_.Action("N2")});
  EXPECT_EQ(driver_.Action("N2")->text(), "Новый");
  EXPECT_EQ(driver_.Menu("N3")->actions(), QList<QAction*>{driver_.Action("N5")});
  EXPECT_EQ(driver_.Action("N5")->text(), "О программе");
}

// A row of the layout table. The panel is given by object name, and the text is UTF-8 because it
// is a plain char pointer.
struct Placement {
  const char* name;
  const char* panel;
  QRect geometry;
  const char* text;
};
void PrintTo(const Placement& c, std::ostream* out) { *out << c.name; }

// Joins the fixture with a table row, so each control is checked in a window built afresh.
class EditorLayout : public Editor, public testing::WithParamInterface<Placement> {};

TEST_P(EditorLayout, PlacesEachControlOnItsPanel) {
  // Looked up as a plain QWidget so that one test body serves panels, labels, fields and buttons;
  // the casts below pick out the differences.
  auto* widget = form_.findChild<QWidget*>(GetParam().name);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parentWidget()->objectName(), GetParam().panel);
  EXPECT_EQ(widget->pos(), GetParam().geometry.topLeft());
  QString text;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A label is as large as its text in the font at hand, whatever the stored size.
    text = label->text();
    // The size in the table is not used for labels, as it would tie the test to one font.
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text));
  } else {
    EXPECT_EQ(widget->size(), GetParam().geometry.size());
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
  EXPECT_EQ(text, QString::fromUtf8(GetParam().text));
}

// The name panel is 233 wide and Edit5 runs from 8 to 8 + 217 = 225, which leaves the same margin
// of 8 on the right.
INSTANTIATE_TEST_SUITE_P(
    Controls, EditorLayout,
    testing::Values(Placement{"Panel1", "ClientArea", QRect(0, 0, 485, 266), ""},
                    Placement{"Panel2", "ClientArea", QRect(0, 0, 485, 266), ""},
                    Placement{"Panel3", "ClientArea", QRect(0, 0, 233, 97), ""},
                    Placement{"Label1", "Panel1", QRect(8, 16, 81, 13), "Введите вопрос"},
                    Placement{"Edit1", "Panel1", QRect(8, 40, 457, 21), ""},
                    Placement{"Label2", "Panel1", QRect(8, 80, 93, 13), "Варианты ответов"},
                    Placement{"Label3", "Panel1", QRect(354, 80, 95, 13), "Правильный ответ"},
                    Placement{"Edit2", "Panel1", QRect(8, 104, 337, 21), ""},
                    Placement{"RadioButton1", "Panel1", QRect(360, 104, 33, 17), "1"},
                    Placement{"Edit3", "Panel1", QRect(8, 136, 337, 21), ""},
                    Placement{"RadioButton2", "Panel1", QRect(360, 136, 33, 17), "2"},
                    Placement{"Edit4", "Panel1", QRect(8, 172, 337, 21), ""},
                    Placement{"RadioButton3", "Panel1", QRect(360, 176, 41, 17), "3"},
                    Placement{"Button1", "Panel1", QRect(8, 208, 75, 25), "Далее"},
                    Placement{"Button2", "Panel1", QRect(390, 208, 75, 25), "Выход"},
                    Placement{"Label4", "Panel3", QRect(8, 8, 81, 13), "Название теста"},
                    Placement{"Edit5", "Panel3", QRect(8, 32, 217, 21), ""},
                    Placement{"Button3", "Panel3", QRect(8, 64, 75, 25), "OK"}),
    support::CaseName());

// children() lists siblings from the lowest to the topmost, so the order of the indexes is the
// order of painting: entry, title, name.
TEST_F(Editor, PanelsAreRaisedAndStackedEntryTitleName) {
  const QObjectList stacking = form_.centralWidget()->children();
  EXPECT_LT(stacking.indexOf(driver_.Panel(1)), stacking.indexOf(driver_.Panel(2)));
  EXPECT_LT(stacking.indexOf(driver_.Panel(2)), stacking.indexOf(driver_.Panel(3)));
  for (int number = 1; number <= 3; ++number) {
    EXPECT_EQ(driver_.Panel(number)->frameShape(), QFrame::Panel);
    EXPECT_EQ(driver_.Panel(number)->frameShadow(), QFrame::Raised);
    EXPECT_EQ(driver_.Panel(number)->lineWidth(), 1);
    // A panel hides what lies under it.
    EXPECT_TRUE(driver_.Panel(number)->autoFillBackground());
  }
}

TEST_F(Editor, EveryControlAUserCanReachHasAnAccessibleName) {
  driver_.ChooseNew();
  driver_.NameTest("named");
  // The second call brings the name panel up over the entry panel. With one of them hidden, its
  // controls would be passed over below.
  driver_.ChooseNew();
  for (QWidget* widget : form_.findChildren<QWidget*>()) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible()) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
        << widget->objectName().toStdString();
  }
}

// Follows three questions into both files. Text fields are stored in buffers that aren't cleared,
// so a shorter text leaves the end of the earlier one behind it in its slot, and the expected
// bytes include these remains.
TEST_F(Editor, TheRoadWritesByteExactRecordsWithTheLeftoversOfLongerTexts) {
  driver_.ChooseNew();
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(driver_.Field(5)->text(), "");
  driver_.NameTest(QStringLiteral("география"));
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
  EXPECT_TRUE(QFile::exists(QStringLiteral("география")));
  // Both files are made at "OK", before any question is entered.
  EXPECT_EQ(ReadWholeFile(QStringLiteral("география_1")), QByteArray());

  driver_.FillQuestion(kCapital, kParis, kLondon, kBerlin);
  driver_.ChooseOption(1);
  driver_.ClickNext();
  driver_.FillQuestion("2+2?", "4", "22", "5");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  // Empty texts are accepted as long as an option is on; here the right answer is "x", the second
  // one.
  driver_.FillQuestion("", "", "x", "");
  driver_.ChooseOption(2);
  driver_.ClickNext();

  const QByteArray questions = ReadWholeFile(QStringLiteral("география"));
  const QByteArray keys = ReadWholeFile(QStringLiteral("география_1"));
  // Sizes are asserted first, since the records are cut out of these arrays by position.
  ASSERT_EQ(questions.size(), 3 * kQuestionSize);
  ASSERT_EQ(keys.size(), 3 * kKeySize);
  EXPECT_EQ(Record(questions, 0, kQuestionSize),
            QuestionRecord(kCapitalBytes, kParisBytes, kLondonBytes, kBerlinBytes));
  EXPECT_EQ(Record(keys, 0, kKeySize), Slot(kParisBytes));
  // Slot() lays its first argument over its second: "2+2?" covers the first 4 of the 16 bytes of
  // the earlier question and 12 remain.
  EXPECT_EQ(Record(questions, 1, kQuestionSize),
            Slot("2+2?", kCapitalBytes) + Slot("4", kParisBytes) + Slot("22", kLondonBytes) +
                Slot("5", kBerlinBytes));
  EXPECT_EQ(Record(keys, 1, kKeySize), Slot("4", kParisBytes));
  // The remains add up over two questions. An empty question covers nothing, so the slot keeps
  // "2+2?" and the 12 bytes behind it; "x" covers one byte of "22" and what follows.
  EXPECT_EQ(Record(questions, 2, kQuestionSize),
            Slot("", "2+2?" + kCapitalBytes.mid(4)) + Slot("", "4" + kParisBytes.mid(1)) +
                Slot("x", "22" + kLondonBytes.mid(2)) + Slot("", "5" + kBerlinBytes.mid(1)));
  // The key has a buffer of its own. Its remains come from the earlier keys, "4" over the first
  // answer, and not from the earlier second answers, although "x" was typed as one.
  EXPECT_EQ(Record(keys, 2, kKeySize), Slot("x", "4" + kParisBytes.mid(1)));
}

// The state "Далее" must leave for the next question: blank fields, no option on, and the focus
// still on the button that was pressed.
TEST_F(Editor, NextEmptiesTheFieldsTurnsTheOptionsOffAndKeepsTheFocus) {
  StartTest("fields");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(3);
  driver_.ClickNext();
  for (int number = 1; number <= 4; ++number) EXPECT_EQ(driver_.Field(number)->text(), "");
  // An option left on would let the next question through with an answer nobody chose for it.
  for (int number = 1; number <= 3; ++number) EXPECT_FALSE(driver_.Option(number)->isChecked());
  EXPECT_TRUE(driver_.Button(1)->hasFocus());
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
}

// What the window shows of each panel after a sequence of the teacher's steps.
struct Transition {
  // Names the case in the output. The steps beside it run in order in one window, and a single
  // view is compared at the end.
  const char* what;
  std::vector<const char*> steps;
  View view;
};
void PrintTo(const Transition& c, std::ostream* out) { *out << c.what; }

class EditorViews : public Editor, public testing::WithParamInterface<Transition> {
 protected:
  // An unknown word is reported as a failure but doesn't stop the case, so the steps after it
  // still run.
  void Do(const std::string& step) {
    if (step == "New") return driver_.ChooseNew();
    if (step == "About") return driver_.ChooseAbout();
    // A fresh name each time keeps the replace question away: the first "Ok" creates test1, the
    // second test2.
    if (step == "Ok") return driver_.NameTest(QStringLiteral("test%1").arg(++tests_));
    if (step == "BadOk") {
      // The closer is gone again at the end of the step, so a later box can't be answered by it.
      support::ModalCloser closer(QStringLiteral("OK"));
      driver_.NameTest(QStringLiteral("missing/test"));
      EXPECT_EQ(closer.Seen().size(), 1u);
      return;
    }
    if (step == "Next") {
      driver_.FillQuestion("q", "a", "b", "c");
      driver_.ChooseOption(1);
      return driver_.ClickNext();
    }
    ADD_FAILURE() << "unknown step " << step;
  }

  // Starts at 0 for each case, because GoogleTest makes a new fixture object for each one.
  int tests_ = 0;
};

TEST_P(EditorViews, FollowTheTeachersSteps) {
  // Without this file "About" would open an error box, which these cases don't answer.
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  for (const char* step : GetParam().steps) Do(step);
  EXPECT_EQ(driver_.CurrentView(), GetParam().view);
}

// "About" must leave the panels as they are in whichever state it is used: at the start, while
// naming and during entry. A second "New" in a row changes nothing either.
INSTANTIATE_TEST_SUITE_P(
    Steps, EditorViews,
    testing::Values(Transition{"Start", {}, View::Title},
                    Transition{"New", {"New"}, View::Naming},
                    Transition{"NewTwice", {"New", "New"}, View::Naming},
                    Transition{"NewOk", {"New", "Ok"}, View::Entry},
                    Transition{"NewFailedOk", {"New", "BadOk"}, View::Blank},
                    Transition{"NewAfterFailedOk", {"New", "BadOk", "New"}, View::Naming},
                    Transition{"NewDuringEntry", {"New", "Ok", "New"}, View::EntryWithNaming},
                    Transition{"NewTwiceDuringEntry", {"New", "Ok", "New", "New"},
                               View::EntryWithNaming},
                    Transition{"SecondOk", {"New", "Ok", "New", "Ok"}, View::Entry},
                    Transition{"SecondOkFailed", {"New", "Ok", "New", "BadOk"}, View::Entry},
                    Transition{"Next", {"New", "Ok", "Next", "Next"}, View::Entry},
                    Transition{"NextWhileNaming", {"New", "Ok", "New", "Next"},
                               View::EntryWithNaming},
                    Transition{"AboutAtStart", {"About"}, View::Title},
                    Transition{"AboutWhileNaming", {"New", "About"}, View::Naming},
                    Transition{"AboutDuringEntry", {"New", "Ok", "About"}, View::Entry}),
    support::CaseName());

TEST_F(Editor, NewAfterAFailedOkShowsTheNameStillTyped) {
  driver_.ChooseNew();
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.NameTest(QStringLiteral("missing/test"));
  driver_.ChooseNew();
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  // The text outlives both the error and the hiding of its panel.
  EXPECT_EQ(driver_.Field(5)->text(), "missing/test");
}

// Asking for a new test doesn't end the current one. Until "OK" is pressed, "Далее" still appends
// to the first pair, and from then on to the second.
TEST_F(Editor, NextWhileNamingAppendsToTheCurrentPairAndOkStartsTheNextOne) {
  StartTest("first");
  driver_.ChooseNew();
  driver_.FillQuestion("q1", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  driver_.NameTest("second");
  driver_.FillQuestion("q2", "a", "b", "c");
  driver_.ChooseOption(3);
  driver_.ClickNext();

  EXPECT_EQ(ReadWholeFile("first").size(), kQuestionSize);
  EXPECT_EQ(Record(ReadWholeFile("first_1"), 0, kKeySize), Slot("b"));
  EXPECT_EQ(ReadWholeFile("second").size(), kQuestionSize);
  // The key written before this one was "b", in the other test, which is why it is given as the
  // earlier text.
  EXPECT_EQ(Record(ReadWholeFile("second_1"), 0, kKeySize), Slot("c", "b"));
}

// A refused name with the text of its error box. asksFirst adds one more box ahead of the error,
// so it also sets how many boxes are expected.
struct CreateFailure {
  const char* what;
  QString testName;
  const char* shown;
  // A folder's name counts as an existing test, so the replace question comes first.
  bool asksFirst = false;
};
void PrintTo(const CreateFailure& c, std::ostream* out) { *out << c.what; }

class EditorCreateFailures : public Editor, public testing::WithParamInterface<CreateFailure> {};

TEST_P(EditorCreateFailures, ShowTheFileLayersMessageAndLeaveTheWindowBlank) {
  ASSERT_TRUE(QDir().mkdir("folder"));
  driver_.ChooseNew();
  // The usual case has one box, the error, and "OK" closes it.
  std::vector<support::Answer> answers{support::Answer::Click("OK")};
  if (GetParam().asksFirst) answers.insert(answers.begin(), support::Answer::Click("Да"));
  support::ModalCloser closer(answers);
  driver_.NameTest(GetParam().testName);

  // Asserted before back() is used, because back() on an empty list is undefined.
  ASSERT_EQ(closer.Seen().size(), answers.size());
  const support::SeenBox& box = closer.Seen().back();
  EXPECT_EQ(box.title, shell::ApplicationTitle());
  EXPECT_EQ(box.text, QString::fromUtf8(GetParam().shown));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(driver_.CurrentView(), View::Blank);
  // Compares the whole folder, so a file left behind under any name would show up.
  EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"folder"});
}

// A folder under the wanted name passes the name check and fails on opening, hence its different
// message. The 258 and the 300 letters end like an empty name: refused as a name, with no replace
// question.
INSTANTIATE_TEST_SUITE_P(
    Names, EditorCreateFailures,
    testing::Values(CreateFailure{"MissingFolder", "missing/test", "Invalid filename."},
                    CreateFailure{"FolderName", "folder", "File access denied.", true},
                    CreateFailure{"Empty", "", "Invalid filename."},
                    CreateFailure{"TooLong", QString(258, QLatin1Char('a')), "Invalid filename."},
                    CreateFailure{"FarTooLong", QString(300, QLatin1Char('a')),
                                  "Invalid filename."}),
    support::CaseName());

TEST_F(Editor, CreatingInAReadOnlyFolderIsRefused) {
  ASSERT_TRUE(QDir().mkdir("locked"));
  const auto openToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                         QFile::ReadOther | QFile::ExeOther;
  // Leaves out the write right for other users but lets them read and enter, so the relative path
  // can be followed as far as "locked".
  ASSERT_TRUE(QFile::setPermissions(".", openToAll));
  // Takes the write right from the owner as well, leaving nobody with permission bits to create a
  // file in there.
  ASSERT_TRUE(QFile::setPermissions("locked", openToAll & ~QFile::WriteOwner));
  driver_.ChooseNew();
  support::ReplaceText(driver_.Field(5), "locked/test");
  support::ModalCloser closer(QStringLiteral("OK"));
  {
    support::CheckedAsNobody nobody;
    // Without a real change of permission checks the click could succeed, for instance for root,
    // and the test would say nothing. It is skipped then.
    if (!nobody.Enforced()) GTEST_SKIP() << "can't check permissions as another user";
    driver_.ClickOk();
  }
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "File access denied.");
  EXPECT_EQ(driver_.CurrentView(), View::Blank);
  EXPECT_FALSE(QFile::exists("locked/test"));
}

// A failed "OK" during entry leaves the entry panel up but no open pair behind it. "Далее" must
// then report an error and not fall back on the former test.
TEST_F(Editor, NextAfterAFailedSecondOkReportsItAndKeepsTheFields) {
  StartTest("kept");
  driver_.ChooseNew();
  {
    // Has its own block, so that it is gone before the second closer is set up for the box of
    // "Далее".
    support::ModalCloser closer(QStringLiteral("OK"));
    driver_.NameTest("missing/test");
  }
  ASSERT_EQ(driver_.CurrentView(), View::Entry);
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.ClickNext();

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "File access denied.");
  // The question must stay in the fields, option included, or the teacher would have to type it
  // again.
  EXPECT_EQ(driver_.Field(1)->text(), "q");
  EXPECT_EQ(driver_.Field(4)->text(), "c");
  EXPECT_TRUE(driver_.Option(1)->isChecked());
  EXPECT_EQ(ReadWholeFile("kept").size(), 0);
}

// The missing choice is noticed before either file is written. Both stay at 0 bytes, so the two
// files can't get out of step.
TEST_F(Editor, NextWithNoOptionOnAppendsNothingAndSaysSo) {
  StartTest("nokey");
  driver_.FillQuestion("q", "a", "b", "c");
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.ClickNext();

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "Не выбран правильный ответ.");
  EXPECT_EQ(closer.Seen().front().title, shell::ApplicationTitle());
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
  // The steps run between filling in the answers "one", "two", "three" and pressing "Далее". The
  // key is the text the key file should then hold.
  const char* what;
  std::function<void(EditorDriver&)> steps;
  QByteArray key;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class EditorKeys : public Editor, public testing::WithParamInterface<KeyCase> {};

// Compares the complete key file, so an additional record would fail as well as a wrong text.
TEST_P(EditorKeys, AreTheChosenAnswerAtNext) {
  StartTest("keys");
  driver_.FillQuestion("q", "one", "two", "three");
  GetParam().steps(driver_);
  driver_.ClickNext();
  EXPECT_EQ(ReadWholeFile("keys_1"), Slot(GetParam().key));
}

// Option n belongs to field n + 1, because field 1 is the question: option 1 takes its text from
// field 2. The cases differ in whether the choice or the typing comes last, and in how the choice
// is made.
INSTANTIATE_TEST_SUITE_P(
    Choices, EditorKeys,
    testing::Values(
        KeyCase{"EditedAfterChoosing",
                [](EditorDriver& d) {
                  d.ChooseOption(1);
                  // Changes the answer after it was chosen. The key must be "uno", so its text is
                  // read at "Далее" and not at the click on the option.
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
                  // The option is chosen while its answer is still empty, and the text follows
                  // later.
                  support::ReplaceText(d.Field(3), "");
                  d.ChooseOption(2);
                  support::ReplaceText(d.Field(3), "deux");
                },
                "deux"},
        KeyCase{"ClickedTwice",
                [](EditorDriver& d) {
                  d.ChooseOption(3);
                  // A second click on the option that is on must not turn it off, as it would with
                  // a check box.
                  d.ChooseOption(3);
                },
                "three"},
        KeyCase{"ArrowKey",
                [](EditorDriver& d) {
                  d.ChooseOption(1);
                  // With option 1 on, the arrow key moves the focus and the choice together, so
                  // the key becomes "two".
                  QTest::keyClick(d.Option(1), Qt::Key_Down);
                },
                "two"},
        KeyCase{"SpaceBar",
                [](EditorDriver& d) {
                  // The two arrow keys carry the choice from 1 over 2 to 3. Space on an option
                  // that is already on must leave it on.
                  d.ChooseOption(1);
                  QTest::keyClick(d.Option(1), Qt::Key_Down);
                  QTest::keyClick(d.Option(2), Qt::Key_Down);
                  QTest::keyClick(d.Option(3), Qt::Key_Space);
                },
                "three"}),
    support::CaseName());

// The first question's choice was "a". If it were kept, the second question would be stored with
// that key; instead a box comes up and the key file stays at one record of 256 bytes.
TEST_F(Editor, AKeyIsNeverCarriedOverFromTheQuestionBefore) {
  StartTest("carry");
  driver_.FillQuestion("q1", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  driver_.FillQuestion("q2", "d", "e", "f");
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.ClickNext();
  EXPECT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(ReadWholeFile("carry_1").size(), kKeySize);
}

// An existing test is replaced only when the teacher says so.
struct ReplaceCase {
  // The two flags say which half of the pair is on the disk beforehand, "old" for the questions
  // and "old_1" for the keys.
  const char* what;
  bool questionsExist;
  bool keysExist;
  support::Answer answer;
  bool replaced;
};
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.what; }

class EditorReplace : public Editor, public testing::WithParamInterface<ReplaceCase> {};

// The old files are filled with letters, so that a file emptied, cut short or written into would
// be noticed.
TEST_P(EditorReplace, AsksBeforeEmptyingAnExistingTest) {
  const QByteArray oldQuestions(kQuestionSize, 'q');
  const QByteArray oldKeys(kKeySize, 'k');
  if (GetParam().questionsExist) {
    ASSERT_TRUE(support::WriteWholeFile("old", oldQuestions));
  }
  if (GetParam().keysExist) {
    ASSERT_TRUE(support::WriteWholeFile("old_1", oldKeys));
  }
  driver_.ChooseNew();
  support::ModalCloser closer({GetParam().answer});
  driver_.NameTest("old");

  ASSERT_EQ(closer.Seen().size(), 1u);
  const support::SeenBox& box = closer.Seen().front();
  EXPECT_EQ(box.title, shell::ApplicationTitle());
  EXPECT_EQ(box.text, "Тест с таким названием уже существует. Заменить его?");
  EXPECT_EQ(box.icon, QMessageBox::Question);
  EXPECT_EQ(box.buttons, (QStringList{"Да", "Нет"}));
  // The harmless answer is both the default and the escape button, so no single key pressed in
  // haste empties a test.
  EXPECT_EQ(box.defaultButton, "Нет");
  EXPECT_EQ(box.escapeButton, "Нет");
  if (GetParam().replaced) {
    // One "Да" covers the pair: both files are empty afterwards, and entry starts from record 0.
    EXPECT_EQ(ReadWholeFile("old"), QByteArray());
    EXPECT_EQ(ReadWholeFile("old_1"), QByteArray());
    EXPECT_EQ(driver_.CurrentView(), View::Entry);
    return;
  }
  // Existence is compared with the state before, so that refusing may neither delete a file nor
  // create the missing one.
  EXPECT_EQ(QFile::exists("old"), GetParam().questionsExist);
  EXPECT_EQ(QFile::exists("old_1"), GetParam().keysExist);
  if (GetParam().questionsExist) {
    EXPECT_EQ(ReadWholeFile("old"), oldQuestions);
  }
  if (GetParam().keysExist) {
    EXPECT_EQ(ReadWholeFile("old_1"), oldKeys);
  }
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(driver_.Field(5)->text(), "old");
}

// The three ways of refusing run with both files there. The cases with half a pair show that one
// file is enough to be asked about.
INSTANTIATE_TEST_SUITE_P(
    Answers, EditorReplace,
    testing::Values(
        ReplaceCase{"No", true, true, support::Answer::Click("Нет"), false},
        ReplaceCase{"Escape", true, true, support::Answer::Press(Qt::Key_Escape), false},
        ReplaceCase{"Enter", true, true, support::Answer::Press(Qt::Key_Return), false},
        ReplaceCase{"Yes", true, true, support::Answer::Click("Да"), true},
        ReplaceCase{"OnlyKeysNo", false, true, support::Answer::Click("Нет"), false},
        ReplaceCase{"OnlyQuestionsNo", true, false, support::Answer::Click("Нет"), false},
        ReplaceCase{"OnlyKeysYes", false, true, support::Answer::Click("Да"), true}),
    support::CaseName());

TEST_F(Editor, ANewTestNameAsksNothing) {
  driver_.ChooseNew();
  // Guards against a hang: an unexpected box would be answered and counted here, and the check
  // below would fail.
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.NameTest("fresh");
  EXPECT_TRUE(closer.Seen().empty());
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
}

// Two teachers in one shared folder: the second editor is told the test is taken, and
// what the first one wrote is untouched.
TEST_F(Editor, ASecondEditorOnTheSameTestIsToldItIsOpenElsewhereAndEmptiesNothing) {
  // The first window still has its pair open after "Далее", and this is what the second window
  // runs into.
  StartTest("math");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  // Taken before the second editor starts, as the measure for "untouched".
  const QByteArray questions = ReadWholeFile("math");
  const QByteArray keys = ReadWholeFile("math_1");

  editor::TForm1 second;
  second.show();
  second.activateWindow();
  // The driver's input needs an active window, so the test waits until the second one has taken
  // over from the first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  EditorDriver secondDriver(second);
  secondDriver.ChooseNew();
  // The replace question comes first and is answered "Да", so it is not the teacher's refusal that
  // saves the files. The second box is the error.
  support::ModalCloser closer({support::Answer::Click("Да"), support::Answer::Click("OK")});
  secondDriver.NameTest("math");

  ASSERT_EQ(closer.Seen().size(), 2u);
  EXPECT_EQ(closer.Seen()[1].text,
            "Файлы теста «math» открыты в другом редакторе. Закройте тест там или выберите "
            "другое название.");
  EXPECT_EQ(closer.Seen()[1].icon, QMessageBox::Critical);
  EXPECT_EQ(secondDriver.CurrentView(), View::Blank);
  // The files must not be emptied before the editor knows that it may have them; otherwise the
  // refusal would come too late.
  EXPECT_EQ(ReadWholeFile("math"), questions);
  EXPECT_EQ(ReadWholeFile("math_1"), keys);
  second.close();

  // The first window has to be active again before anything is typed into it.
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  driver_.FillQuestion("q2", "a2", "b2", "c2");
  driver_.ChooseOption(3);
  driver_.ClickNext();
  // The first editor goes on where it stopped: its new key stands right behind the earlier one.
  EXPECT_EQ(ReadWholeFile("math_1"), keys + Slot("c2"));
}

// A file-size limit reached exactly at a question's end: the next "Далее" is refused in
// the error box, where the limit's signal would otherwise end the editor without a word.
TEST_F(Editor, AFileSizeLimitIsShownInTheErrorBoxAndTheTestStaysInStep) {
  // Two questions bring the questions file to 2048 bytes and the key file to 512. With a limit of
  // 2048 a third question can't be written, while a third key would still fit.
  StartTest("limited");
  for (const char* question : {"q1", "q2"}) {
    driver_.FillQuestion(question, "a", "b", "c");
    driver_.ChooseOption(1);
    driver_.ClickNext();
  }
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // Just the soft limit is lowered. An ordinary process can't raise its hard limit again, so
  // lowering that would last for the tests that follow.
  limited.rlim_cur = 2 * kQuestionSize;
  // The soft limit may not be above the hard one, and setrlimit would fail.
  if (saved.rlim_max < limited.rlim_cur) GTEST_SKIP() << "the hard file-size limit is lower";
  driver_.FillQuestion("q3", "a", "b", "c");
  driver_.ChooseOption(1);
  support::ModalCloser closer(QStringLiteral("OK"));
  // The limit holds for the whole process, so it is set at the last moment, with the question
  // already typed, and lifted right after the click.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  driver_.ClickNext();
  setrlimit(RLIMIT_FSIZE, &saved);

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "I/O error 223.");
  EXPECT_EQ(ReadWholeFile("limited").size(), 2 * kQuestionSize);
  // The key is not written without its question: both files stay at two records, so record n of
  // one still belongs to record n of the other.
  EXPECT_EQ(ReadWholeFile("limited_1"), Slot("a") + Slot("a"));
  EXPECT_EQ(driver_.Field(1)->text(), "q3") << "the fields keep what was typed";
}

// A new test's name that reaches into another test says which test and which file.
struct OtherTestCase {
  // The beforehand tests are whole pairs, X and X_1. The question is the complete text expected in
  // the box, with one sentence for each file that belongs to another test.
  const char* name;
  QStringList testsThere;  // tests written beforehand, one record each
  QString newTest;
  QString question;
  support::Answer answer;
};

void PrintTo(const OtherTestCase& c, std::ostream* out) { *out << c.name; }

class EditorOtherTest : public Editor, public testing::WithParamInterface<OtherTestCase> {};

// A single question covers each clash, and the answers used here all come to "Нет". The other
// tests must therefore keep both of their files.
TEST_P(EditorOtherTest, NamesTheTestAndTheFileAndKeepsThemOnNo) {
  const OtherTestCase& c = GetParam();
  for (const QString& test : c.testsThere) {
    ASSERT_TRUE(support::WriteWholeFile(test, QByteArray(kQuestionSize, 'q')));
    ASSERT_TRUE(support::WriteWholeFile(test + "_1", QByteArray(kKeySize, 'k')));
  }
  driver_.ChooseNew();
  support::ModalCloser closer({c.answer});
  driver_.NameTest(c.newTest);

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, c.question);
  // As in the plain replace question, Enter alone must not spoil the other test.
  EXPECT_EQ(closer.Seen().front().defaultButton, "Нет");
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  for (const QString& test : c.testsThere) {
    EXPECT_EQ(ReadWholeFile(test), QByteArray(kQuestionSize, 'q')) << test.toStdString();
    EXPECT_EQ(ReadWholeFile(test + "_1"), QByteArray(kKeySize, 'k')) << test.toStdString();
  }
}

// The new test "a_1" needs the files "a_1" and "a_1_1". The first is the key file of a test "a",
// the second the questions file of a test "a_1_1"; with both tests there the box has two
// sentences. The other way round, a new test "a" needs "a_1" for its keys, which is the questions
// file of a test "a_1".
INSTANTIATE_TEST_SUITE_P(
    Names, EditorOtherTest,
    testing::Values(
        OtherTestCase{"KeyFileOfAnother",
                      {"a"},
                      "a_1",
                      "Файл «a_1» — файл правильных ответов теста «a». Если заменить его, тест "
                      "«a» будет испорчен.\nЗаменить?",
                      support::Answer::Click("Нет")},
        OtherTestCase{"QuestionsFileOfAnother",
                      {"a_1"},
                      "a",
                      "Файл «a_1» — файл вопросов теста «a_1». Если заменить его, тест «a_1» "
                      "будет испорчен.\nЗаменить?",
                      support::Answer::Press(Qt::Key_Return)},
        OtherTestCase{"Both",
                      {"a", "a_1_1"},
                      "a_1",
                      "Файл «a_1» — файл правильных ответов теста «a». Если заменить его, тест "
                      "«a» будет испорчен.\nФайл «a_1_1» — файл вопросов теста «a_1_1». Если "
                      "заменить его, тест «a_1_1» будет испорчен.\nЗаменить?",
                      support::Answer::Press(Qt::Key_Escape)}),
    support::CaseName());

// The entry fields show exactly what a test file can hold.
struct FieldCase {
  // The pair typed and shown differs where a character has no Windows-1251 code or the text is too
  // long.
  const char* what;
  QString typed;
  QString shown;
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.what; }

class EditorFields : public Editor, public testing::WithParamInterface<FieldCase> {};

// The replacement has to be visible at once, while the teacher can still reword the text, and not
// turn up later in the file.
TEST_P(EditorFields, ShowWhatWillBeStored) {
  StartTest("fields");
  for (int number = 1; number <= 4; ++number) {
    SCOPED_TRACE(number);
    support::ReplaceText(driver_.Field(number), GetParam().typed);
    EXPECT_EQ(driver_.Field(number)->text(), GetParam().shown);
    // Changing the text of a field can move its cursor; typing must be able to go on at the end.
    EXPECT_EQ(driver_.Field(number)->cursorPosition(), GetParam().shown.size());
  }
}

// The euro sign and the Cyrillic letters exist in Windows-1251 and are kept; Han, Greek and emoji
// characters don't and become one "?" each. The cut at 255 counts characters, so 256 Cyrillic
// letters lose just the last.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditorFields,
    testing::Values(
        FieldCase{"Cyrillic", QStringLiteral("Ёжик в тумане"), QStringLiteral("Ёжик в тумане")},
        FieldCase{"Euro", QStringLiteral("5 €"), QStringLiteral("5 €")},
        FieldCase{"Han", QStringLiteral("a漢b"), QStringLiteral("a?b")},
        FieldCase{"Greek", QStringLiteral("αβ"), QStringLiteral("??")},
        FieldCase{"Emoji", QStringLiteral("x😀y"), QStringLiteral("x?y")},
        FieldCase{"Limit", QString(300, QLatin1Char('w')), QString(255, QLatin1Char('w'))},
        FieldCase{"LimitCyrillic", QString(256, QChar(0x0436)), QString(255, QChar(0x0436))}),
    support::CaseName());

// Pasting goes through the same replacement as typing. The four characters go between the
// brackets, two are kept and two become question marks, and the cursor stands behind them at 1 + 4
// = 5.
TEST_F(Editor, PastedTextIsShownAsItWillBeStored) {
  StartTest("paste");
  QApplication::clipboard()->setText(QStringLiteral("€漢字!"));
  QTest::mouseClick(driver_.Field(2), Qt::LeftButton);
  support::TypeText(driver_.Field(2), "<>");
  QTest::keyClick(driver_.Field(2), Qt::Key_Left);
  QTest::keyClick(driver_.Field(2), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(driver_.Field(2)->text(), "<€?" "?!>");
  EXPECT_EQ(driver_.Field(2)->cursorPosition(), 5);
}

// Checks that field and file agree: what showed as a question mark is stored as one byte "?", in
// the questions file and in the key copied from the first answer.
TEST_F(Editor, ReplacedCharactersAreStoredAsQuestionMarks) {
  StartTest("marks");
  driver_.FillQuestion(QStringLiteral("漢?"), QStringLiteral("😀"), "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  EXPECT_EQ(Record(ReadWholeFile("marks"), 0, kQuestionSize),
            QuestionRecord("??", "?", "b", "c"));
  EXPECT_EQ(ReadWholeFile("marks_1"), Slot("?"));
}

// A test's name is not stored in a record, so the Windows-1251 limit of the entry fields doesn't
// apply to it. The key file shows that "_1" is added to the name as typed.
TEST_F(Editor, TheNameFieldTakesAnyCharacterOfAFileName) {
  driver_.ChooseNew();
  support::ReplaceText(driver_.Field(5), QStringLiteral("漢字"));
  EXPECT_EQ(driver_.Field(5)->text(), QStringLiteral("漢字"));
  driver_.ClickOk();
  EXPECT_TRUE(QFile::exists(QStringLiteral("漢字_1")));
}

// Tries both ways of growing, a resize from the program and maximising, and expects the built size
// after each.
TEST_F(Editor, KeepsItsSizeWhateverIsAsked) {
  const QSize built = form_.size();
  form_.resize(built + QSize(100, 50));
  QCoreApplication::processEvents();
  EXPECT_EQ(form_.size(), built);
  form_.showMaximized();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(form_.size(), built);
  // The client area is checked too, because the panels are laid out for exactly this size.
  EXPECT_EQ(form_.centralWidget()->size(), QSize(485, 266));
}

TEST_F(Editor, MinimisesAndRestores) {
  const QSize built = form_.size();
  form_.showMinimized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form_.isMinimized());
  // Restoring must give back the built size, although the window can't be resized by other means.
  form_.showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form_.isMinimized());
  EXPECT_EQ(form_.size(), built);
}

TEST_F(Editor, AboutOpensTheInfoFileInAWindowOfItsOwn) {
  // The file is in Windows-1251 with CR LF line ends. The window must show Cyrillic text and a
  // single line break.
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "\xD0\xE5\xE4\xE0\xEA\xF2\xEE\xF0\r\nv1"));
  driver_.ChooseAbout();
  // Called twice on purpose: each call opens a window of its own, at the same place, and the first
  // one stays open.
  driver_.ChooseAbout();
  // The text widgets are found below the form, so the windows that hold them belong to it.
  const QList<QPlainTextEdit*> texts = form_.findChildren<QPlainTextEdit*>();
  ASSERT_EQ(texts.size(), 2);
  for (QPlainTextEdit* text : texts) {
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Редактор\nv1"));
    EXPECT_TRUE(text->window()->isVisible());
    EXPECT_EQ(text->window()->frameGeometry(), QRect(300, 200, 281, 237));
  }
}

// The failure is reported with the full path, built from the current folder. The window opens all
// the same, without text, and the editor's own panels stay as they were.
TEST_F(Editor, AboutWithoutTheInfoFileReportsItAndLeavesAnEmptyWindow) {
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.ChooseAbout();
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text,
            "Cannot open file \"" + QDir::currentPath() +
                "/info.txt\". No such file or directory.");
  const QList<QPlainTextEdit*> texts = form_.findChildren<QPlainTextEdit*>();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts.front()->toPlainText(), "");
  EXPECT_TRUE(texts.front()->window()->isVisible());
  EXPECT_EQ(driver_.CurrentView(), View::Title);
}

// Closing the window is the tidy way out: the close handler runs once and both files are closed.
// Compare the Exit command further down, which leaves them open.
TEST_F(Editor, ClosingTheWindowClosesThePairOnceAndEndsTheProgram) {
  StartTest("closed");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  // An open info window must not keep the program running after the main window is closed.
  driver_.ChooseAbout();
  // Makes sure that the pair is open beforehand, or the zeros at the end would prove nothing.
  ASSERT_EQ(support::OpenDescriptorsTo("closed"), 1);
  ASSERT_EQ(support::OpenDescriptorsTo("closed_1"), 1);
  QSignalSpy closes(&form_, &editor::TForm1::formClosed);
  // The application object is shared by the tests, so an earlier one may have set this already.
  // What counts is that closing doesn't change it.
  const bool exitBefore = support::TestApplication().ExitRequested();

  // Closes the native window, the way a window manager does, from inside a running event loop. The
  // loop has to end by itself.
  const int code = support::RunLoop([this] { form_.windowHandle()->close(); });

  EXPECT_EQ(code, 0);
  EXPECT_EQ(closes.count(), 1);
  EXPECT_EQ(support::TestApplication().ExitRequested(), exitBefore);
  EXPECT_EQ(support::OpenDescriptorsTo("closed"), 0);
  EXPECT_EQ(support::OpenDescriptorsTo("closed_1"), 0);
  EXPECT_EQ(ReadWholeFile("closed").size(), kQuestionSize);
}

// With no pair open there is nothing to close or flush, and the handler must cope with that
// without an error box.
TEST_F(Editor, ClosingBeforeAnyTestShowsNothing) {
  QSignalSpy closes(&form_, &editor::TForm1::formClosed);
  support::ModalCloser closer(QStringLiteral("OK"));
  const int code = support::RunLoop([this] { form_.windowHandle()->close(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(closes.count(), 1);
  EXPECT_TRUE(closer.Seen().empty());
}

TEST_F(Editor, OkOnANewTestPutsTheTestGivenUpOnTheDisk) {
  StartTest("first");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  support::ScopedFaults faults;
  StartTest("second");
  // Two files of the given-up test and two of the new one make 4. The first two matter most, since
  // that test's question would otherwise be at the mercy of a power cut.
  EXPECT_EQ(support::flushPlan.calls, 4) << "the first test's two files, then the new ones";
  // Flushing a file doesn't guarantee that its name is on the disk as well; the folder that holds
  // it needs a flush of its own.
  EXPECT_EQ(support::folderFlushPlan.calls, 1) << "the new test's names";
}

// The window's own test is no other editor's: going on from "a" to "a_1" works.
TEST_F(Editor, ATestReachingIntoTheWindowsOwnTestIsNotBlamedOnAnotherEditor) {
  // The window holds "a" and "a_1" open itself. It has to let go of them before it can take "a_1"
  // as the new questions file, or it would run into its own open files.
  StartTest("a");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  driver_.ChooseNew();
  support::ModalCloser closer({support::Answer::Click("Да")});
  driver_.NameTest("a_1");
  ASSERT_EQ(closer.Seen().size(), 1u) << "only the replace question";
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
  driver_.FillQuestion("q", "x", "y", "z");
  driver_.ChooseOption(3);
  driver_.ClickNext();
  EXPECT_EQ(closer.Seen().size(), 1u) << "no error box";
  // After the change the answers go to "a_1_1", the key file of the new test.
  EXPECT_EQ(ReadWholeFile("a_1_1"), Slot("z"));
}

// In a shared folder a file under the test's name may be someone else's.
TEST_F(Editor, TheReplaceQuestionNamesTheOwnerOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ASSERT_TRUE(support::WriteWholeFile("old", QByteArray(kQuestionSize, 'q')));
  ASSERT_TRUE(support::WriteWholeFile("old_1", QByteArray(kKeySize, 'k')));
  // Just the key file changes hands, so the question must name that one and stay silent about
  // "old".
  ASSERT_EQ(chown("old_1", support::kNobody, support::kNogroup), 0);
  driver_.ChooseNew();
  support::ModalCloser closer({support::Answer::Click("Нет")});
  driver_.NameTest("old");
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text,
            "Файл «old_1» принадлежит пользователю nobody.\nЗаменить?");
  EXPECT_EQ(ReadWholeFile("old_1"), QByteArray(kKeySize, 'k'));
}

// In a folder all may write to, another user's file is never written into, whatever the
// answer.
TEST_F(Editor, AnotherUsersFileInAClassFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  // Like the shared temporary folder of a Unix system: anyone may create files, and the sticky bit
  // keeps others from removing them.
  ASSERT_EQ(chmod(".", 01777), 0);
  ASSERT_TRUE(support::WriteWholeFile("exam_1", "student's"));
  ASSERT_EQ(chown("exam_1", support::kNobody, support::kNogroup), 0);
  // The file's mode lets anyone write, so the refusal has to come from its owner and not from its
  // permission bits.
  ASSERT_EQ(chmod("exam_1", 0666), 0);
  driver_.ChooseNew();
  // Even a clear "Да" leads to the error box.
  support::ModalCloser closer({support::Answer::Click("Да"), support::Answer::Click("OK")});
  driver_.NameTest("exam");
  ASSERT_EQ(closer.Seen().size(), 2u);
  EXPECT_EQ(closer.Seen()[0].text, "Файл «exam_1» принадлежит пользователю nobody.\nЗаменить?");
  EXPECT_EQ(closer.Seen()[1].text, "File access denied.");
  EXPECT_EQ(ReadWholeFile("exam_1"), "student's");
  // The questions file could have been created, but without its key file it must not be left lying
  // about.
  EXPECT_FALSE(QFile::exists("exam"));
}

struct ExitWay {
  const char* what;
  // What the teacher does to leave. It gets the driver, so one test body serves the menu bar and
  // the button.
  std::function<void(EditorDriver&)> exit;
};
void PrintTo(const ExitWay& c, std::ostream* out) { *out << c.what; }

class EditorExit : public Editor, public testing::WithParamInterface<ExitWay> {};

// The Exit command ends the loop without closing the window: no close signal, the window still
// visible and both files still open.
TEST_P(EditorExit, EndsTheProgramAtOnceWithoutTheCloseHandler) {
  StartTest("left");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  QSignalSpy closes(&form_, &editor::TForm1::formClosed);

  const int code = support::RunLoop([this] { GetParam().exit(driver_); });

  EXPECT_EQ(code, 0);
  // This flag tells the command apart from closing the window, which leaves it unchanged.
  EXPECT_TRUE(support::TestApplication().ExitRequested());
  EXPECT_EQ(closes.count(), 0);
  EXPECT_TRUE(form_.isVisible());
  // Nothing was closed, and what was appended is on disk already.
  EXPECT_EQ(support::OpenDescriptorsTo("left"), 1);
  EXPECT_EQ(support::OpenDescriptorsTo("left_1"), 1);
  // The pair is never closed here, so a record still held in a buffer of the program would be
  // missing.
  EXPECT_EQ(ReadWholeFile("left").size(), kQuestionSize);
  EXPECT_EQ(ReadWholeFile("left_1"), Slot("b"));
}

// The Exit command leaves the pair open, so it puts what was appended on the disk first.
TEST_P(EditorExit, PutsTheTestOnTheDiskFirst) {
  StartTest("left");
  driver_.FillQuestion("q", "a", "b", "c");
  driver_.ChooseOption(2);
  driver_.ClickNext();
  // Set up after "Далее", so that the flushes counted are those of leaving and not of the work
  // before.
  support::ScopedFaults faults;
  const int code = support::RunLoop([this] { GetParam().exit(driver_); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(support::flushPlan.calls, 2) << "the questions file and the key file";
}

// A test that might not survive a power cut is said so, and the program stays.
TEST_P(EditorExit, AFlushTheSystemRefusesIsShownAndTheProgramStays) {
  StartTest("left");
  const bool exitBefore = support::TestApplication().ExitRequested();
  support::ScopedFaults faults;
  // The first flush fails with EIO.
  support::flushPlan = {.failOnCall = 1, .err = EIO};
  support::ModalCloser closer(QStringLiteral("OK"));
  // Called directly and not through RunLoop, since the program is expected to go on and no loop
  // has to end.
  GetParam().exit(driver_);
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "I/O error 1117.");
  // Compared with the value before, because the shared application may carry the flag from an
  // earlier case.
  EXPECT_EQ(support::TestApplication().ExitRequested(), exitBefore);
  EXPECT_EQ(driver_.CurrentView(), View::Entry);
}

// The tests above run once for each way, so the two commands can't drift apart.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditorExit,
    testing::Values(ExitWay{"MenuBar", [](EditorDriver& d) { d.ClickMenuBarExit(); }},
                    ExitWay{"Button", [](EditorDriver& d) { d.ClickExitButton(); }}),
    support::CaseName());

}  // namespace

namespace {

// The names of the controls Tab reaches from `start`, the start included, until it
// comes back to it (or 20 steps, to stop a chain that never closes).
QStringList TabChain(QWidget* start, Qt::Key key) {
  QStringList chain;
  // Focus is given as if by Tab, which is how the rest of the chain is reached.
  start->setFocus(Qt::TabFocusReason);
  QWidget* current = QApplication::focusWidget();
  // The name is noted before the key is pressed, so the start comes first and once; reaching it
  // again ends the loop before it is added. Losing the focus ends it as well.
  for (int step = 0; step < 20 && current != nullptr; ++step) {
    chain << current->objectName();
    QTest::keyClick(current, key);
    current = QApplication::focusWidget();
    if (current == start) break;
  }
  return chain;
}

struct TabCase {
  // The chain is the expected result and also supplies the start, its first name. The key sets the
  // direction, forward or back.
  const char* what;
  int optionOn;  // 0: none
  bool naming;
  Qt::Key key;
  QStringList chain;
};
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.what; }

class EditorTabOrder : public Editor, public testing::WithParamInterface<TabCase> {};

// The three options count as one stop, entered through the one that is on. Tab then goes up
// through the answers to the question and on to the buttons.
TEST_P(EditorTabOrder, RunsFromTheOptionThatIsOnThroughTheAnswersUpToTheButtons) {
  StartTest("tabs");
  if (GetParam().optionOn != 0) driver_.ChooseOption(GetParam().optionOn);
  // Shows the name panel beside the entry panel, which adds its field and button to the chain.
  if (GetParam().naming) driver_.ChooseNew();
  auto* start = form_.findChild<QWidget*>(GetParam().chain.front());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(TabChain(start, GetParam().key), GetParam().chain);
}

// The backward chain is the forward one read from the other end. With the name panel up, "Edit5"
// and "Button3" follow "Button1", and the chain then returns to the option.
INSTANTIATE_TEST_SUITE_P(
    Chains, EditorTabOrder,
    testing::Values(
        // With no option on, the group is still reached once, through its first option,
        // so the options can be chosen from the keyboard at all.
        TabCase{"NoOption", 0, false, Qt::Key_Tab,
                {"RadioButton1", "Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1"}},
        TabCase{"OptionTwo", 2, false, Qt::Key_Tab,
                {"RadioButton2", "Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1"}},
        TabCase{"Backward", 3, false, Qt::Key_Backtab,
                {"RadioButton3", "Button1", "Button2", "Edit1", "Edit2", "Edit3", "Edit4"}},
        TabCase{"WithNaming", 1, true, Qt::Key_Tab,
                {"RadioButton1", "Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1",
                 "Edit5", "Button3"}}),
    support::CaseName());

}  // namespace

namespace {

// A failed try must not leave the command blocked: the second one reports the error again and
// opens a second empty window.
TEST_F(Editor, TheAboutCommandStillWorksAfterItFailed) {
  support::ModalCloser closer({support::Answer::Click("OK"), support::Answer::Click("OK")});
  driver_.ChooseAbout();
  driver_.ChooseAbout();
  EXPECT_EQ(closer.Seen().size(), 2u);
  EXPECT_EQ(form_.findChildren<QPlainTextEdit*>().size(), 2);
}

}  // namespace

namespace {

// A teacher without a mouse: every key goes to the window, which hands it to whatever has
// the focus; the one click is "OK", which takes the focus as a click on a button does.
class EditorKeyboard : public Editor {
 protected:
  // The key is handed to the window and not to a control, so a wrong focus shows up as a key that
  // went astray.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    support::PressKey(form_, key, modifiers);
  }
  void Type(const QString& text) { support::TypeIntoWindow(form_, text); }
  // Presses Tab (or Shift+Tab) `times` times; the controls it reached, one per press.
  QStringList Tab(int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // One name per press makes the lists in the tests read like the path of the focus; an empty
    // name means that no control has it.
    QStringList reached;
    for (int press = 0; press < times; ++press) {
      Press(Qt::Key_Tab, modifiers);
      reached << support::FocusedName();
    }
    return reached;
  }
  // What the stray keys could have changed: the fields' texts and the options.
  QStringList Entry() const {
    // Texts come first, at 0 to 4, and the options after them, at 5 to 7. Entry().mid(5) is
    // therefore the state of the options.
    QStringList entry;
    for (int number = 1; number <= 5; ++number) entry << driver_.Field(number)->text();
    for (int number = 1; number <= 3; ++number) {
      entry << (driver_.Option(number)->isChecked() ? "on" : "off");
    }
    return entry;
  }
};

// Goes through two questions by keyboard, with a burst of stray keys at the two points where no
// control has the focus. The stray keys must do nothing there, and the files must come out as
// exactly as with a mouse.
TEST_F(EditorKeyboard, WritesTwoQuestionsWhileStrayKeysPressAndTypeNothing) {
  // A box here would be a stray key's doing; Esc answers it ("Нет" to a replacement).
  support::ModalCloser closer_(std::vector<support::Answer>(4, support::Answer::Press(Qt::Key_Escape)));
  // "Тест" → "Новый": Alt reaches the menu bar, Down opens "Тест", Enter takes "Новый".
  Press(Qt::Key_Alt);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  ASSERT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(support::FocusedName(), "") << "showing a panel moves no focus";
  // With the focus nowhere, no field may take these keys and no button may be pressed by them.
  support::TypeStrayKeys(form_);
  EXPECT_EQ(driver_.CurrentView(), View::Naming);
  EXPECT_EQ(driver_.Field(5)->text(), "");

  ASSERT_EQ(Tab(1), QStringList{"Edit5"});
  Type("math");
  driver_.ClickOk();
  ASSERT_EQ(driver_.CurrentView(), View::Entry);
  EXPECT_EQ(support::FocusedName(), "") << "\"OK\" hid the button that had the focus";
  // Remembered before the stray keys, so that any text or option they touched would show in the
  // comparison.
  const QStringList before = Entry();
  support::TypeStrayKeys(form_);
  EXPECT_EQ(Entry(), before);
  EXPECT_TRUE(closer_.Seen().empty()) << "a stray key pressed the hidden \"OK\" again";
  EXPECT_EQ(driver_.CurrentView(), View::Entry);

  // From no focus Tab starts at the top: the options (one stop), the answers from the last
  // up, the question.
  EXPECT_EQ(Tab(5), QStringList({"RadioButton1", "Edit4", "Edit3", "Edit2", "Edit1"}));
  Type(kCapital);
  // Back to the options and forward again, which checks the chain in both directions before more
  // is typed.
  EXPECT_EQ(Tab(4, Qt::ShiftModifier), QStringList({"Edit2", "Edit3", "Edit4", "RadioButton1"}));
  EXPECT_EQ(Tab(1), QStringList{"Edit4"});
  // Tab passes the answers from the last up, so they are typed in the order 3, 2, 1. The right
  // one, typed second, is the answer of option 2.
  Type(kBerlin);
  EXPECT_EQ(Tab(1), QStringList{"Edit3"});
  Type(kParis);
  EXPECT_EQ(Tab(1), QStringList{"Edit2"});
  Type(kLondon);
  EXPECT_EQ(Tab(3, Qt::ShiftModifier), QStringList({"Edit3", "Edit4", "RadioButton1"}));
  // No option is on yet, so the arrow moves the focus without choosing.
  Press(Qt::Key_Down);  // moves to the second option
  Press(Qt::Key_Space);  // turns it on
  EXPECT_EQ(Entry().mid(5), QStringList({"off", "on", "off"}));
  // The option that is on, the answers, the question, "Выход", then "Далее".
  EXPECT_EQ(Tab(6), QStringList({"Edit4", "Edit3", "Edit2", "Edit1", "Button2", "Button1"}));
  // Space presses the focused button, here "Далее", and the first question is stored.
  Press(Qt::Key_Space);
  EXPECT_EQ(support::FocusedName(), "Button1") << "\"Далее\" keeps the focus";

  // The second question: the options are one stop again, Space turns the focused one on.
  EXPECT_EQ(Tab(1), QStringList{"RadioButton2"});
  Press(Qt::Key_Space);
  EXPECT_EQ(Tab(4), QStringList({"Edit4", "Edit3", "Edit2", "Edit1"}));
  Type("2+2?");
  EXPECT_EQ(Tab(3, Qt::ShiftModifier), QStringList({"Edit2", "Edit3", "Edit4"}));
  Type("5");
  EXPECT_EQ(Tab(1, Qt::ShiftModifier), QStringList{"RadioButton2"});
  // Unlike before, an option is on now, so the arrow takes the choice along: option 1 is on
  // afterwards and its answer, "4", becomes the key.
  Press(Qt::Key_Up);  // the option that is on carries its turn to the first
  EXPECT_EQ(Tab(3), QStringList({"Edit4", "Edit3", "Edit2"}));
  Type("4");
  // One step back to the second answer, filled last here: the order of typing is free and doesn't
  // change the record.
  EXPECT_EQ(Tab(1, Qt::ShiftModifier), QStringList{"Edit3"});
  Type("22");
  EXPECT_EQ(Tab(3), QStringList({"Edit2", "Edit1", "Button2"}));
  EXPECT_EQ(Tab(1), QStringList{"Button1"});
  Press(Qt::Key_Space);

  EXPECT_TRUE(closer_.Seen().empty());
  const QByteArray questions = ReadWholeFile("math");
  const QByteArray keys = ReadWholeFile("math_1");
  ASSERT_EQ(questions.size(), 2 * kQuestionSize);
  ASSERT_EQ(keys.size(), 2 * kKeySize);
  // The answers stand in the order of the fields, not of typing.
  EXPECT_EQ(Record(questions, 0, kQuestionSize),
            QuestionRecord(kCapitalBytes, kLondonBytes, kParisBytes, kBerlinBytes));
  EXPECT_EQ(Record(keys, 0, kKeySize), Slot(kParisBytes));
  // The remains follow the fields: "4" lies over the first answer of question one and "22" over
  // its second.
  EXPECT_EQ(Record(questions, 1, kQuestionSize),
            Slot("2+2?", kCapitalBytes) + Slot("4", kLondonBytes) + Slot("22", kParisBytes) +
                Slot("5", kBerlinBytes));
  // The earlier key was the second answer, so that is what shows behind "4" here, while the slot
  // of the first answer has other remains.
  EXPECT_EQ(Record(keys, 1, kKeySize), Slot("4", kParisBytes));
}

}  // namespace

namespace {

// "OK" hides the name panel after the replacement question's box has closed, while the
// window may not be active again yet: the focus is nowhere all the same once it is.
TEST_F(EditorKeyboard, ReplacingATestLeavesNoControlFocusedEither) {
  // An empty questions file alone already counts as an existing test, so the replace question is
  // sure to come.
  ASSERT_TRUE(support::WriteWholeFile("math", ""));
  support::ModalCloser closer("Да");
  driver_.ChooseNew();
  // The offscreen platform leaves the keyboard on the menu's hidden popup, where a window
  // manager gives it back to the window.
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.windowHandle()));
  ASSERT_EQ(Tab(1), QStringList{"Edit5"});
  Type("math");
  // Two things happen in one click: the box opens and is answered, then the panel with the focused
  // button is hidden.
  driver_.ClickOk();
  ASSERT_EQ(closer.Seen().size(), 1u);
  ASSERT_EQ(driver_.CurrentView(), View::Entry);
  // The focus is read when the window is active again; before that an empty name would prove
  // nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.windowHandle()));
  EXPECT_EQ(support::FocusedName(), "");
  support::TypeStrayKeys(form_);
  // Still one box: had the hidden "OK" kept the focus, a stray key could press it and bring the
  // question up again.
  EXPECT_EQ(closer.Seen().size(), 1u) << "a stray key pressed the hidden \"OK\" again";
  // From no focus Tab begins at the first stop of the entry panel, the same as after a test that
  // replaced nothing.
  EXPECT_EQ(Tab(1), QStringList{"RadioButton1"});
}

}  // namespace
