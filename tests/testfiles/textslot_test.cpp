/*
 * Checks a 256-byte text slot whose byte 0 holds the length and whose bytes 1 to 255 hold the
 * text. A table of cases stores texts and compares the raw bytes, old remains included; the other
 * tests set bytes directly to check Text and View apart from Store.
 */
#include "testfiles/textslot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/casename.h"

namespace {

// Whole units are added until there are enough, then the excess is cut: 255 of "xy" builds 256
// characters and drops the last. `unit` must not be empty unless `n` is 0, or the loop would not
// end.
std::string Repeat(std::size_t n, const std::string& unit) {
  std::string s;
  while (s.size() < n) s += unit;
  return s.substr(0, n);
}

struct StoreCase {
  const char* what;
  std::optional<std::string> earlier;  // stored into the slot first
  std::string text;
  std::uint8_t lengthByte;
  std::string expectedText;
  std::string expectedBytes1To10;  // bytes 1..10 of the slot afterwards
};

void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.what; }

class TextSlotStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(TextSlotStoreTest, WritesTheLengthByteAndTheTextAndNothingElse) {
  const StoreCase& c = GetParam();
  testfiles::TextSlot slot;
  // Without an earlier text the slot is used as constructed, and the table expects its bytes to be
  // zero.
  if (c.earlier) slot.Store(*c.earlier);
  slot.Store(c.text);
  EXPECT_EQ(slot.bytes[0], c.lengthByte) << c.what;
  EXPECT_EQ(slot.Text(), c.expectedText) << c.what;
  // Compares ten raw bytes, past the new text if it is shorter, so clearing the old remains would
  // fail.
  EXPECT_EQ(std::string(slot.bytes.begin() + 1, slot.bytes.begin() + 11), c.expectedBytes1To10)
      << c.what;
}

const std::string kAlphabet300 = Repeat(300, "abcdefghijklmnopqrstuvwxyz");

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSlotStoreTest,
    ::testing::Values(
        StoreCase{"empty text into a zero slot", std::nullopt, "", 0, "", std::string(10, '\0')},
        StoreCase{"empty text over an old one keeps the old bytes", std::string("0123456789"), "",
                  0, "", "0123456789"},
        StoreCase{"abc over a ten-character text", std::string("ABCDEFGHIJ"), "abc", 3, "abc",
                  "abcDEFGHIJ"},
        StoreCase{"a text of exactly 255 characters", std::nullopt, Repeat(255, "xy"), 255,
                  Repeat(255, "xy"), Repeat(10, "xy")},
        StoreCase{"300 characters are cut to 255", std::nullopt, kAlphabet300, 255,
                  kAlphabet300.substr(0, 255), kAlphabet300.substr(0, 10)},
        StoreCase{"bytes of every value, zero among them", std::nullopt,
                  std::string("\x00\xff\x98\x01", 4), 4, std::string("\x00\xff\x98\x01", 4),
                  std::string("\x00\xff\x98\x01", 4) + std::string(6, '\0')}),
    support::CaseName());

TEST(TextSlotTest, StoringALongTextLeavesTheLastByteAsTheOnlyEnd) {
  // The slot is all its 256 bytes: 255 characters fill bytes 1..255 and nothing more.
  testfiles::TextSlot slots[2];
  // The neighbour in the array directly follows slot 0, so writing a 256th character would change
  // its first byte.
  slots[1].bytes.fill(0x5A);
  slots[0].Store(kAlphabet300);
  // The 255th character is the last one kept; index 254 of the repeated alphabet is 'u'.
  EXPECT_EQ(slots[0].bytes[255], static_cast<std::uint8_t>(kAlphabet300[254]));
  for (std::uint8_t b : slots[1].bytes) ASSERT_EQ(b, 0x5A) << "the next slot was written";
}

TEST(TextSlotTest, TextGivesExactlyAsManyBytesAsTheLengthByteSays) {
  const struct {
    std::uint8_t length;
    std::string expected;
  } cases[] = {{0, ""}, {5, "hello"}, {1, "h"}, {12, "hello garbag"}};
  testfiles::TextSlot slot;
  const std::string content = "hello garbage after the text";
  std::copy(content.begin(), content.end(), slot.bytes.begin() + 1);
  for (const auto& c : cases) {
    // Only the length byte changes between cases; the content stays put.
    slot.bytes[0] = c.length;
    EXPECT_EQ(slot.Text(), c.expected) << "length byte " << int{c.length};
  }
}

TEST(TextSlotTest, TextOfAFullSlotReadsToItsLastByte) {
  testfiles::TextSlot slot;
  slot.bytes.fill(0xC0);
  // Must follow the fill, which also overwrites the length byte. Read as a signed value, 255 would
  // become -1.
  slot.bytes[0] = 255;
  const std::string text = slot.Text();
  ASSERT_EQ(text.size(), 255U);
  EXPECT_EQ(text, std::string(255, '\xC0'));
}

TEST(TextSlotTest, ViewIsTheTextInPlaceUpToTheLengthByte) {
  testfiles::TextSlot slot;
  slot.Store("long text");
  slot.Store("abc");  // the bytes past the new length stay as they were
  EXPECT_EQ(slot.View(), "abc");
  // Equal addresses show that View copies nothing; the casts are needed because the two pointer
  // types differ.
  EXPECT_EQ(static_cast<const void*>(slot.View().data()),
            static_cast<const void*>(slot.bytes.data() + 1));
  slot.bytes.fill(0xC0);
  slot.bytes[0] = 255;
  EXPECT_EQ(slot.View(), std::string(255, '\xC0'));
  slot.bytes[0] = 0;
  EXPECT_TRUE(slot.View().empty());
}

}  // namespace
