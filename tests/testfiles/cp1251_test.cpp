/*
 * Checks conversion between UTF-8 and Windows-1251, for whole texts and for single characters.
 * Tables of named cases drive the parameterised suites: pairs that survive both directions, input
 * that turns into question marks, and the decoding of a text's first character. Plain tests cover
 * what a table suits less: the undefined byte 0x98, a sweep over the other non-zero bytes, and
 * long texts.
 */
#include "testfiles/cp1251.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace {

struct ConversionCase {
  const char* what;
  std::string utf8;
  std::string cp1251;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of its strings.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.what; }

// Pairs that convert both ways without loss.
class Cp1251RoundTripTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Cp1251RoundTripTest, ConvertsBothWays) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(testfiles::Cp1251FromUtf8(c.utf8), c.cp1251) << c.what;
  EXPECT_EQ(testfiles::Utf8FromCp1251(c.cp1251), c.utf8) << c.what;
}

// Each Russian letter shrinks from two bytes to one, so "Далее" goes from ten bytes to five. The
// row with a zero byte gives its length of 3 explicitly, because a string built from the bare
// literal would stop after "a".
INSTANTIATE_TEST_SUITE_P(
    Table, Cp1251RoundTripTest,
    ::testing::Values(ConversionCase{"empty", "", ""},
                      ConversionCase{"plain ASCII", "Question 1?", "Question 1?"},
                      ConversionCase{"Russian", "Далее", "\xC4\xE0\xEB\xE5\xE5"},
                      ConversionCase{"ё and Ё", "ёЁ", "\xB8\xA8"},
                      ConversionCase{"я, the last byte", "я", "\xFF"},
                      ConversionCase{"the Ukrainian letters", "ЄЇІї", "\xAA\xAF\xB2\xBF"},
                      ConversionCase{"typographic marks", "«—»№€", "\xAB\x97\xBB\xB9\x88"},
                      ConversionCase{"a zero byte inside", std::string("a\0b", 3),
                                     std::string("a\0b", 3)}),
    support::CaseName());

struct OneWayCase {
  const char* what;
  std::string from;
  std::string to;
};

void PrintTo(const OneWayCase& c, std::ostream* out) { *out << c.what; }

class Cp1251FromUtf8LossTest : public ::testing::TestWithParam<OneWayCase> {};

TEST_P(Cp1251FromUtf8LossTest, WhatTheCodePageLacksBecomesOneQuestionMarkEach) {
  const OneWayCase& c = GetParam();
  EXPECT_EQ(testfiles::Cp1251FromUtf8(c.from), c.to) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp1251FromUtf8LossTest,
    ::testing::Values(OneWayCase{"a Chinese character", "中", "?"},
                      OneWayCase{"an emoji (four bytes)", "a😀b", "a?b"},
                      OneWayCase{"Greek among Russian", "дαд", "\xE4?\xE4"},
                      OneWayCase{"several in a row", "中文字", "???"},
                      OneWayCase{"a stray continuation byte", "a\x80z", "a?z"},
                      OneWayCase{"a cut sequence at the end", "ab\xD0", "ab?"},
                      OneWayCase{"a cut sequence in the middle", "a\xE4\xB8z", "a??z"},
                      OneWayCase{"an overlong encoding", "\xC0\xAF", "??"},
                      OneWayCase{"an encoded surrogate", "\xED\xA0\x80", "???"},
                      OneWayCase{"bytes that are never UTF-8", "\xFE\xFF", "??"}),
    support::CaseName());

TEST(Utf8FromCp1251Test, TheUndefinedByteBecomesTheReplacementCharacter) {
  // EF BF BD is U+FFFD in UTF-8. The "z" is not a hex digit, so it ends the escape before it in
  // both literals.
  EXPECT_EQ(testfiles::Utf8FromCp1251("a\x98z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(testfiles::Utf8FromCp1251("\x98\x98"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8FromCp1251Test, EveryOtherByteGivesOneCharacterThatConvertsBack) {
  // The counter is an int so that it can reach 256 and end the loop. Zero is left to the
  // round-trip table, which has a row with a zero byte inside.
  for (int b = 1; b < 256; ++b) {
    // 0x98 decodes to U+FFFD, which has no byte in the code page, so it can't convert back.
    if (b == 0x98) continue;
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = testfiles::Utf8FromCp1251(byte);
    EXPECT_FALSE(utf8.empty()) << "byte " << b;
    // Getting the same byte back also proves that no two of these bytes decode to the same text.
    EXPECT_EQ(testfiles::Cp1251FromUtf8(utf8), byte) << "byte " << b;
  }
}

TEST(Cp1251Test, LongTextsPassWhole) {
  // The two sides differ in length, nine bytes a word against five, so 9000 bytes must shrink to
  // 5000 and grow back with nothing cut off.
  std::string utf8;
  std::string cp1251;
  for (int i = 0; i < 1000; ++i) {
    utf8 += "Тест ";
    cp1251 += "\xD2\xE5\xF1\xF2 ";
  }
  EXPECT_EQ(testfiles::Cp1251FromUtf8(utf8), cp1251);
  EXPECT_EQ(testfiles::Utf8FromCp1251(cp1251), utf8);
}

}  // namespace

namespace {

struct DecodeCase {
  const char* what;
  std::string utf8;
  char32_t character;
  // The length counts UTF-8 bytes, not characters: 2 for "д" and 4 for "😀".
  std::size_t length;  // 0: no well-formed sequence starts the text
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.what; }

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, GivesTheFirstCharacterAndItsLength) {
  const DecodeCase& c = GetParam();
  const testfiles::Utf8Character decoded = testfiles::DecodeUtf8(c.utf8);
  EXPECT_EQ(decoded.length, c.length);
  // A length of 0 means nothing was decoded, so the character is not compared and the 0 in those
  // rows is only a filler.
  if (c.length != 0) {
    EXPECT_EQ(decoded.character, c.character);
  }
}

// The first two rows have a "z" after the character, which must not be counted in the length. The
// cut sequence is "€" without its last byte.
INSTANTIATE_TEST_SUITE_P(Table, DecodeUtf8Test,
                         ::testing::Values(DecodeCase{"one byte", "Az", U'A', 1},
                                           DecodeCase{"two bytes", "дz", U'д', 2},
                                           DecodeCase{"three bytes", "€", U'€', 3},
                                           DecodeCase{"four bytes", "😀", U'😀', 4},
                                           DecodeCase{"empty", "", 0, 0},
                                           DecodeCase{"a stray continuation byte", "\x80", 0, 0},
                                           DecodeCase{"a cut sequence", "\xE2\x82", 0, 0},
                                           DecodeCase{"an overlong form", "\xC0\xAF", 0, 0},
                                           DecodeCase{"a surrogate", "\xED\xA0\x80", 0, 0}),
                         support::CaseName());

TEST(Cp1251ByteOfTest, FindsWhatTheCodePageHasAndNothingElse) {
  EXPECT_EQ(testfiles::Cp1251ByteOf(U'a'), 'a');
  EXPECT_EQ(testfiles::Cp1251ByteOf(U'д'), '\xE4');
  EXPECT_EQ(testfiles::Cp1251ByteOf(U'№'), '\xB9');
  // A missing character gives no value here, where Cp1251FromUtf8 writes a question mark, so a
  // caller can tell it from a real '?'.
  EXPECT_EQ(testfiles::Cp1251ByteOf(U'中'), std::nullopt);
  // The stand-in for the undefined byte 0x98 is not a character of the code page.
  EXPECT_EQ(testfiles::Cp1251ByteOf(U'\uFFFD'), std::nullopt);
}

}  // namespace
