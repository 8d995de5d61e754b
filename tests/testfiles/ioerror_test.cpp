/*
 * Checks that an I/O code alone fixes its message, whether asked of IoErrorMessage or read from an
 * IoError. Each table row runs as a test of its own, and a separate test catches the error through
 * its standard base class.
 */
#include "testfiles/ioerror.h"

#include <gtest/gtest.h>

#include "tests/support/casename.h"

namespace {

struct MessageCase {
  std::int32_t code;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and shows a row as, say, "code 103" instead
// of its raw bytes.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << "code " + std::to_string(c.code); }

class IoErrorMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(IoErrorMessageTest, TheCodeAloneChoosesTheMessage) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(testfiles::IoErrorMessage(c.code), c.message);
  const testfiles::IoError error(c.code);
  EXPECT_EQ(error.Code(), c.code);
  EXPECT_EQ(error.Message(), c.message);
  // Both sides are C strings, so EXPECT_EQ would compare addresses, not text.
  EXPECT_STREQ(error.what(), c.message);
}

// 103 lies between the worded 101 and 106 yet falls back to its number; -7 keeps its sign, and
// 2147483647 is the largest int32_t.
INSTANTIATE_TEST_SUITE_P(
    Table, IoErrorMessageTest,
    ::testing::Values(MessageCase{2, "File not found"}, MessageCase{3, "Invalid filename"},
                      MessageCase{4, "Too many open files"}, MessageCase{5, "File access denied"},
                      MessageCase{100, "Read beyond end of file"}, MessageCase{101, "Disk full"},
                      MessageCase{106, "Invalid numeric input"}, MessageCase{103, "I/O error 103"},
                      MessageCase{32, "I/O error 32"}, MessageCase{112, "I/O error 112"},
                      MessageCase{123, "I/O error 123"}, MessageCase{0, "I/O error 0"},
                      MessageCase{1, "I/O error 1"}, MessageCase{-7, "I/O error -7"},
                      MessageCase{2147483647, "I/O error 2147483647"}),
    support::CaseName());

TEST(IoErrorTest, IsARuntimeErrorThatCanBeCaughtAsSuch) {
  try {
    throw testfiles::IoError(testfiles::kReadBeyondEnd);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Read beyond end of file");
    return;
  }
  FAIL() << "not caught as std::runtime_error";
}

}  // namespace
