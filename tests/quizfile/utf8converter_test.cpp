// The one way out of Windows-1251: every byte as the file layer converts it, a format's
// escapes in its place, and never a byte written past the room it asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quizfile/model/utf8converter.h"
#include "testfiles/cp1251.h"

namespace {

using quizfile::Utf8Converter;

std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// The byte 0x98 aside, which the file layer leaves U+FFFD and quizfile carries as U+0098.
TEST(Utf8Converter, PlainIsTheFileLayersConversionOfEveryByte) {
  std::string bytes = EveryByte();
  bytes.erase(0x98, 1);
  std::string out = "kept ";
  quizfile::PlainUtf8().Append(out, bytes);
  EXPECT_EQ(out, "kept " + testfiles::Utf8FromCp1251(bytes));
  std::string none;
  quizfile::PlainUtf8().Append(none, "");
  EXPECT_EQ(none, "");
  quizfile::PlainUtf8().Append(none, "\x98\xC0");
  EXPECT_EQ(none, "\xC2\x98\xD0\x90");  // U+0098, then А
}

TEST(Utf8Converter, EscapesStandInPlaceOfTheirBytesOnly) {
  static constexpr Utf8Converter::Escape kEscapes[] = {
      {'"', "\"\""}, {'\n', "\\n"}, {'\x01', "\\u0001"}};
  const Utf8Converter escaping(kEscapes);
  struct Case {
    std::string cp1251;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"say \"hi\"", "say \"\"hi\"\""},
      {"two\nlines", "two\\nlines"},
      {"\x01\xC0\"", "\\u0001\xD0\x90\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string out;
    escaping.Append(out, c.cp1251);
    EXPECT_EQ(out, c.utf8);
  }
}

// The longest pieces, back to back, right up to the end of the room: a guard after it
// stays untouched.
TEST(Utf8Converter, PutStaysWithinTheRoomItAsksFor) {
  static constexpr Utf8Converter::Escape kLongest[] = {{'x', "1234567"}};
  const Utf8Converter longest(kLongest);
  for (const Utf8Converter* converter : {&quizfile::PlainUtf8(), &longest}) {
    for (const std::string& text :
         {std::string(255, '\xB9'), std::string(255, 'x'), std::string(1, 'x')}) {
      const std::size_t room = converter->Room(text.size());
      std::vector<char> buffer(room + 16, '#');
      char* end = converter->Put(buffer.data(), text);
      EXPECT_LE(end, buffer.data() + room);
      EXPECT_EQ(std::string(buffer.data() + room, 16), std::string(16, '#'));
    }
  }
}

}  // namespace
