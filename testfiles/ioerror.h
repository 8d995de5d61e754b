// The failure of a record-file operation: a code and the English message it selects.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "winerrors/winerrors.h"

namespace testfiles {

// The system's error numbers (in the Windows numbering the platform layer reports) that
// have a message of their own. The layer raises 3 ("Invalid filename") and 5 itself as
// well, for a name or a file it refuses before the system is asked.
using winerrors::kAccessDenied;
using winerrors::kFileNotFound;
using winerrors::kPathNotFound;
using winerrors::kTooManyOpenFiles;

// The system's number for a lock held through another opening: another editor holds
// the test.
using winerrors::kLockViolation;

// The file layer's own codes.
inline constexpr std::int32_t kReadBeyondEnd = 100;
inline constexpr std::int32_t kDiskFull = 101;
inline constexpr std::int32_t kFileNotOpen = 103;
inline constexpr std::int32_t kInvalidNumericInput = 106;
// The folder of a test stayed locked by another program for all of a writer's wait, or
// a reader found the pair moved under it at every one of its openings.
inline constexpr std::int32_t kFolderBusy = 110;
// A test with more questions than an attempt can be shuffled over.
inline constexpr std::int32_t kTooManyToShuffle = 111;
// The pair's files could not be brought back to the same number of whole records after a
// failed append (the Windows number of a corrupt file).
inline constexpr std::int32_t kFilesOutOfStep = winerrors::kFileCorrupt;

// The message for a code, whatever its origin ("File not found", "I/O error 103", ...).
std::string IoErrorMessage(std::int32_t code);

// Whether the code has words of its own rather than "I/O error N".
bool HasOwnMessage(std::int32_t code);

class IoError : public std::runtime_error {
 public:
  explicit IoError(std::int32_t code);

  std::int32_t Code() const noexcept { return code_; }
  std::string Message() const { return what(); }

 private:
  std::int32_t code_;
};

}  // namespace testfiles
