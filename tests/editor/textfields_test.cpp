// The entry fields show exactly what a test file can hold, typed or pasted, and store it so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/typetext.h"

namespace editor_test {
namespace {

using support::ReadWholeFile;

// The entry fields show exactly what a test file can hold.
struct FieldCase {
  // What is typed into a field, and what the field should then read.
  const char* what;
  QString typed;
  QString shown;
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.what; }

class EditorFields : public Editor, public testing::WithParamInterface<FieldCase> {};

// Fields 1 to 4 are the question and its three answers. The name field, number 5, follows other
// rules and is left out.
TEST_P(EditorFields, ShowWhatWillBeStored) {
  StartTest("fields");
  for (int number = 1; number <= 4; ++number) {
    SCOPED_TRACE(number);
    support::ReplaceText(driver_.Field(number), GetParam().typed);
    EXPECT_EQ(driver_.Field(number)->text(), GetParam().shown);
    // The cursor must end behind the text as shown, not as typed: for the emoji case that is 3,
    // though four UTF-16 units were entered.
    EXPECT_EQ(driver_.Field(number)->cursorPosition(), GetParam().shown.size());
  }
}

// One character gives one question mark, also where it takes two UTF-16 units. The limit is 255
// characters for Latin and Cyrillic alike.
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

TEST_F(Editor, PastedTextIsShownAsItWillBeStored) {
  StartTest("paste");
  QApplication::clipboard()->setText(QStringLiteral("€漢字!"));
  QTest::mouseClick(driver_.Field(2), Qt::LeftButton);
  // After "<>" and one step left the cursor stands between the brackets, so the paste goes into
  // the middle of a text.
  support::TypeText(driver_.Field(2), "<>");
  QTest::keyClick(driver_.Field(2), Qt::Key_Left);
  QTest::keyClick(driver_.Field(2), Qt::Key_V, Qt::ControlModifier);
  // The literal is split because two question marks followed by "!" form a trigraph, which older
  // C++ turns into "|".
  EXPECT_EQ(driver_.Field(2)->text(),
            "<€?"
            "?!>");
  // One bracket and four pasted characters lie before the cursor.
  EXPECT_EQ(driver_.Field(2)->cursorPosition(), 5);
}

// A real question mark and a replaced character look the same once stored: both parts of the first
// text end up as "?". The key is a copy of the first answer as shown.
TEST_F(Editor, ReplacedCharactersAreStoredAsQuestionMarks) {
  StartTest("marks");
  driver_.FillQuestion(QStringLiteral("漢?"), QStringLiteral("😀"), "b", "c");
  driver_.ChooseOption(1);
  driver_.ClickNext();
  EXPECT_EQ(Record(ReadWholeFile("marks"), 0, kQuestionSize), QuestionRecord("??", "?", "b", "c"));
  EXPECT_EQ(ReadWholeFile("marks_1"), Slot("?"));
}

}  // namespace
}  // namespace editor_test
