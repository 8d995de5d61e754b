/*
 * Checks the translation of errno values into Windows error numbers, one table row per test. Each
 * row gives an errno, whether the folder exists, and the number that must come back.
 */
#include "platform/winerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "tests/support/casename.h"

namespace {

struct ErrnoCase {
  int err;
  // Decides between 2 and 3 for ENOENT: the file is missing from its folder, or the folder is
  // missing too. ENOTDIR gives 3 either way.
  bool folderExists;
  platform::WinError expected;
};

void PrintTo(const ErrnoCase& c, std::ostream* out) {
  *out << "errno " + std::to_string(c.err) + (c.folderExists ? "" : " no folder");
}

class WinErrorFromErrnoTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(WinErrorFromErrnoTest, MapsToTheWindowsNumber) {
  const ErrnoCase& c = GetParam();
  EXPECT_EQ(platform::WinErrorFromErrno(c.err, c.folderExists), c.expected)
      << std::strerror(c.err) << " with folder " << (c.folderExists ? "present" : "missing");
}

// Several errno values share a number, so the translation cannot be reversed: 5 stands for EACCES,
// EROFS and EBADF among others. EWOULDBLOCK equals EAGAIN on Linux, so both rows must expect 33.
INSTANTIATE_TEST_SUITE_P(
    Table, WinErrorFromErrnoTest,
    ::testing::Values(
        ErrnoCase{0, true, 0}, ErrnoCase{ENOENT, true, 2}, ErrnoCase{ENOENT, false, 3},
        ErrnoCase{ENOTDIR, true, 3}, ErrnoCase{ENOTDIR, false, 3}, ErrnoCase{ENAMETOOLONG, true, 3},
        ErrnoCase{EMFILE, true, 4}, ErrnoCase{ENFILE, true, 4}, ErrnoCase{EACCES, true, 5},
        ErrnoCase{EPERM, true, 5}, ErrnoCase{EROFS, true, 5}, ErrnoCase{EISDIR, true, 5},
        ErrnoCase{EBADF, true, 5}, ErrnoCase{ETXTBSY, true, 32}, ErrnoCase{EAGAIN, true, 33},
        ErrnoCase{ENOSPC, true, 112}, ErrnoCase{EDQUOT, true, 112}, ErrnoCase{ENOMEM, true, 8},
        ErrnoCase{EEXIST, true, 80}, ErrnoCase{EINVAL, true, 87}, ErrnoCase{EILSEQ, true, 123},
        ErrnoCase{EBUSY, true, 170}, ErrnoCase{EFBIG, true, 223}, ErrnoCase{EIO, true, 1117},
        ErrnoCase{ELOOP, true, 1921}, ErrnoCase{ENXIO, true, 5}, ErrnoCase{ENODEV, true, 5},
        ErrnoCase{EWOULDBLOCK, true, 33},
        // Anything the table does not know: the general failure.
        ErrnoCase{EPIPE, true, 31}, ErrnoCase{ECONNRESET, false, 31}),
    support::CaseName());

}  // namespace
