// Keeping a finished attempt: one line appended to the student's own file in the results
// folder, LOGIN.csv, which nobody else's attempts go into.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "results/attempt.h"
#include "winerrors/winerrors.h"

namespace results {

// Why an attempt was not kept: the Windows numbers the platform reports, besides these.
inline constexpr std::int32_t kNoFolder = winerrors::kPathNotFound;
inline constexpr std::int32_t kNotAllowed = winerrors::kAccessDenied;
inline constexpr std::int32_t kHeldElsewhere = winerrors::kLockViolation;
inline constexpr std::int32_t kDiskFull = winerrors::kDiskFull;
inline constexpr std::int32_t kLoginUnfitForName = winerrors::kInvalidName;
inline constexpr std::int32_t kOtherOwner = winerrors::kInvalidOwner;
inline constexpr std::int32_t kLinkInPlace = winerrors::kCantResolveFilename;

// An attempt that was not kept, and the file it was meant for; nothing of it is left there.
class NotSaved : public std::runtime_error {
 public:
  NotSaved(std::int32_t code, std::string file);

  std::int32_t Code() const noexcept { return code_; }
  const std::string& File() const noexcept { return file_; }

 private:
  std::int32_t code_;
  std::string file_;
};

// How long another writer of the same file (the same student's second window) is waited
// for; nobody else can hold it.
inline constexpr std::chrono::milliseconds kLockWait{3000};

// The folder beneath an exam's results folder where the exam helper keeps each student's
// starts, in the results' own lines; a runner's results folder has none.
inline constexpr const char* kStartsFolder = "started";

// Who finishes the attempt, as the system knows them; never the environment's say.
struct Student {
  std::string login;
  std::string fullName;
  std::string computer;
};
Student CurrentStudent();

// The login of the account that owns the results file `file` (a link itself, never what
// it points to); empty when there is none.
std::string OwnerLogin(const std::string& file);

// The file of `login` in `folder`.
std::string ResultsFileName(const std::string& folder, const std::string& login);

// Appends `attempt` to its student's file in `folder`, with the header line first when
// the file is new: the login, full name and computer are filled in here from the
// system, whatever `attempt` says. The line goes in whole, under a lock, and onto the disk,
// or not at all. Throws NotSaved.
void AppendAttempt(const std::string& folder, Attempt attempt,
                   std::chrono::milliseconds lockWait = kLockWait);

}  // namespace results
