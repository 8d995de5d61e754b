/*
 * Checks how an errno value becomes text. ReasonFromErrno gives the errors in the first table
 * fixed words and the others tried here the text of SystemDescription, which is itself held
 * against strerror. The last test ties HasOwnMessage to IoErrorMessage for I/O codes, a numbering
 * separate from errno.
 */
#include "testfiles/errnomessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "testfiles/ioerror.h"

namespace {

// The tests run in the C locale, where the system's descriptions are its English ones.
TEST(ReasonFromErrnoTest, ARefusalWithWordsOfItsOwnReadsAsATestFilesWould) {
  const struct {
    int err;
    const char* reason;
  } cases[] = {
      {ENOENT, "File not found"},     {ENOTDIR, "Invalid filename"},
      {EACCES, "File access denied"}, {EPERM, "File access denied"},
      {EISDIR, "File access denied"}, {EROFS, "File access denied"},
      {ENOSPC, "Disk full"},          {EMFILE, "Too many open files"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testfiles::ReasonFromErrno(c.err), c.reason) << std::strerror(c.err);
  }
}

TEST(ReasonFromErrnoTest, AnyOtherRefusalIsTheSystemsOwnDescription) {
  // 0, -3 and 99999 name no error on Linux, yet they too must give a text that isn't empty.
  for (const int err : {EIO, EEXIST, EINVAL, ELOOP, EBUSY, 0, -3, 99999}) {
    EXPECT_EQ(testfiles::ReasonFromErrno(err), testfiles::SystemDescription(err)) << err;
    EXPECT_FALSE(testfiles::ReasonFromErrno(err).empty()) << err;
  }
  EXPECT_EQ(testfiles::ReasonFromErrno(EIO), "Input/output error");
  EXPECT_EQ(testfiles::ReasonFromErrno(EEXIST), "File exists");
}

TEST(SystemDescriptionTest, IsTheSystemsTextWithoutTrailingBlanksOrFullStops) {
  for (const int err : {ENOENT, EACCES, EIO, ENOSPC, 99999}) {
    const std::string described = testfiles::SystemDescription(err);
    ASSERT_FALSE(described.empty()) << err;
    // With position 0, rfind can match only at the start, so trimming may shorten strerror's text
    // but not alter what is left.
    EXPECT_EQ(std::string(std::strerror(err)).rfind(described, 0), 0U) << "a prefix of it";
    EXPECT_NE(described.back(), '.') << err;
    EXPECT_NE(described.back(), ' ') << err;
  }
  EXPECT_EQ(testfiles::SystemDescription(ENOENT), "No such file or directory");
}

TEST(HasOwnMessageTest, SaysWhetherTheMessageIsMoreThanTheNumber) {
  for (const std::int32_t code : {2, 3, 4, 5, 100, 101, 106, 1392}) {
    EXPECT_TRUE(testfiles::HasOwnMessage(code)) << code;
    EXPECT_NE(testfiles::IoErrorMessage(code), "I/O error " + std::to_string(code));
  }
  // 112 stays a bare number although ENOSPC reads "Disk full" above: among these codes that
  // wording belongs to 101.
  for (const std::int32_t code : {0, 1, 32, 33, 103, 112, 1117}) {
    EXPECT_FALSE(testfiles::HasOwnMessage(code)) << code;
    EXPECT_EQ(testfiles::IoErrorMessage(code), "I/O error " + std::to_string(code));
  }
}

}  // namespace
