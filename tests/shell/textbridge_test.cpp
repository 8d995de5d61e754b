/*
 * Checks the conversions between window text and stored Windows-1251 bytes, and between typed test
 * names and UTF-8 file names. Each table case is run in both directions and through
 * shell::AsStored, which must leave text unchanged when the code page can hold it.
 */
#include "shell/textbridge.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace {

struct BridgeCase {
  const char* what;
  QString shown;       // what a window shows
  std::string stored;  // the Windows-1251 bytes a slot holds
};

void PrintTo(const BridgeCase& c, std::ostream* out) { *out << c.what; }

class TextBridgeTest : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(TextBridgeTest, SlotBytesAndWindowTextMeetEachOther) {
  const BridgeCase& c = GetParam();
  EXPECT_EQ(shell::SlotBytes(c.shown), c.stored);
  EXPECT_EQ(shell::WindowText(c.stored), c.shown);
  EXPECT_EQ(shell::AsStored(c.shown), c.shown);
}

// In Windows-1251 each Russian letter is one byte, so the five letters of the Russian case give
// five bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, TextBridgeTest,
    ::testing::Values(BridgeCase{"empty", QString(), ""},
                      BridgeCase{"Latin", QStringLiteral("Question 1"), "Question 1"},
                      BridgeCase{"Russian", QStringLiteral("Далее"), "\xC4\xE0\xEB\xE5\xE5"},
                      BridgeCase{"marks", QStringLiteral("«№»"), "\xAB\xB9\xBB"}),
    support::CaseName());

TEST(TextBridge, WhatTheCodePageLacksIsStoredAndShownAsQuestionMarks) {
  // Only the first letter is in Windows-1251, as E4. The emoji takes two UTF-16 units in a QString
  // but must give one question mark, so five units become four bytes.
  const QString typed = QStringLiteral("д中α😀");
  EXPECT_EQ(shell::SlotBytes(typed), "\xE4???");
  EXPECT_EQ(shell::AsStored(typed), QStringLiteral("д???"));
}

TEST(TextBridge, TheUndefinedByteIsShownAsTheReplacementCharacter) {
  // Windows-1251 assigns no character to byte 98, so this text can't be turned back into the same
  // byte.
  EXPECT_EQ(shell::WindowText("a\x98"), QStringLiteral("a\uFFFD"));
}

// File names are the system's (UTF-8), not Windows-1251.
TEST(TextBridge, ATypedTestNameIsItsUtf8FileName) {
  EXPECT_EQ(shell::FileName(QStringLiteral("Образец")), "Образец");
  EXPECT_EQ(shell::FileName(QStringLiteral("math 1")), "math 1");
}

TEST(TextBridge, AFileNameShowsAsTheTestNameTypedForIt) {
  for (const QString& typed : {QStringLiteral("Образец"), QStringLiteral("dir/тест_1")}) {
    EXPECT_EQ(shell::TypedName(shell::FileName(typed)), typed);
  }
  // D0 9E is the UTF-8 form of U+041E, the Cyrillic capital letter that looks like a Latin O.
  EXPECT_EQ(shell::TypedName("\xD0\x9E"), QStringLiteral("О"));
}

}  // namespace
