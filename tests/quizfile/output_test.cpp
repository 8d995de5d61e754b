// An output that fails is told with its own reason: the errno of the write that failed,
// not a disk that may well have room.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <streambuf>

#include "quizfile/commands/commands.h"
#include "quizfile/messages/trouble.h"
#include "tests/quizfile/quizfiletesting.h"
#include "tests/support/tempfolder.h"

namespace {

// Refuses every byte, as a write(2) that fails with `err` does.
class RefusingOutput : public std::streambuf {
 public:
  explicit RefusingOutput(int err) : err_(err) {}

 protected:
  int_type overflow(int_type) override { return Refuse(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return Refuse(); }

 private:
  int Refuse() {
    errno = err_;
    return traits_type::eof();
  }
  int err_;
};

TEST(ExportOutput, AFailedWriteIsToldWithItsOwnReason) {
  support::TempFolder folder;
  const std::string test = folder.Path("t");
  quizfiletesting::WriteTest(test, {quizfiletesting::Simple("1")});
  struct Case {
    int err;
    std::string reason;
  };
  const Case cases[] = {
      {EIO, std::strerror(EIO)},
      {EPIPE, std::strerror(EPIPE)},
      {ENOSPC, "Disk full"},
      {0, "could not be written"},  // a failure that left no number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    RefusingOutput refusing(c.err);
    std::ostream out(&refusing);
    try {
      quizfile::Export({test, {quizfile::FormatName::Json, false}, false, ""}, out);
      ADD_FAILURE() << "a refused output was taken for written";
    } catch (const quizfile::Trouble& trouble) {
      EXPECT_EQ(std::string(trouble.what()), "standard output: " + c.reason);
    }
  }
}

}  // namespace
