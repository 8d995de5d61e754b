/*
 * Turns an error code into its English message through one table, which also answers whether a
 * code has words of its own, so the two answers agree.
 */
#include "testfiles/ioerror.h"

namespace testfiles {
namespace {

struct CodeMessage {
  std::int32_t code;
  const char* message;
};

constexpr CodeMessage kMessages[] = {
    {kFileNotFound, "File not found"},
    {kPathNotFound, "Invalid filename"},
    {kTooManyOpenFiles, "Too many open files"},
    {kAccessDenied, "File access denied"},
    {kReadBeyondEnd, "Read beyond end of file"},
    {kDiskFull, "Disk full"},
    {kInvalidNumericInput, "Invalid numeric input"},
    {kFolderBusy,
     "Test folder locked by another program that writes tests there: try again in a "
     "minute (fuser -v FOLDER/.testpair-locks names it)"},
    {kTooManyToShuffle, "Too many questions to shuffle"},
    {kFilesOutOfStep, "Test files out of step: create the test again"},
};

const char* OwnMessage(std::int32_t code) {
  for (const CodeMessage& entry : kMessages) {
    if (entry.code == code) return entry.message;
  }
  // Null means no entry, as for 33: IoErrorMessage then gives "I/O error 33" and HasOwnMessage
  // false.
  return nullptr;
}

}  // namespace

std::string IoErrorMessage(std::int32_t code) {
  const char* own = OwnMessage(code);
  return own != nullptr ? own : "I/O error " + std::to_string(code);
}

bool HasOwnMessage(std::int32_t code) { return OwnMessage(code) != nullptr; }

// The text is made from the parameter, since the base is built before code_ is set.
IoError::IoError(std::int32_t code) : std::runtime_error(IoErrorMessage(code)), code_(code) {}

}  // namespace testfiles
