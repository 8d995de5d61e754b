// The file beside a folder's tests in which those who may write them take their locks.
// A lock on the folder itself, or on a test's files, can be taken by anyone who may open
// them for reading, so a student could hold up every teacher; this file nobody else may
// open at all. A lock is one byte of it (locks of the open file, not of the process), so
// one file carries the folder's lock and one for each file name in the folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/fileservices.h"

namespace platform {

enum class LockFileUse {
  MakeWhenMissing,  // a writer: makes the file when the folder has none yet
  ExistingOnly,     // a reader: never leaves a file behind
};

// Opens the lock file of `folder` ("" for the current folder) for writing only;
// kInvalidHandle when there is none this account may use: it may not write the folder,
// the medium is read-only, or (ExistingOnly) none was made yet.
//
// Where the folder is not sticky, only those who may write it can put a file there, and
// they share `.testpair-locks`, which only they may open. In a sticky folder anyone who
// may add a file may plant one under any name, and nobody may replace another's test
// anyway: there each account keeps its own in its cache folder ($XDG_CACHE_HOME, or
// ~/.cache: quizsmith/locks/DEVICE-INODE), and only where it has none it may use, in the
// folder as `.testpair-locks-UID`, used only while the account owns it.
FileHandle OpenWriterLocks(const std::string& folder, LockFileUse use);

// The byte that locks the whole folder, and the one that locks the file `name` of it: a
// hash of its name (without folder) beyond byte 0, wide enough that two names never meet
// in practice.
inline constexpr std::uint64_t kFolderSlot = 0;
std::uint64_t NameSlot(const std::string& name);

// Takes the lock on byte `slot` through `locks`, asking again for up to `limit` while
// another opening holds it; still held then: 33.
WinError LockSlot(FileHandle locks, std::uint64_t slot, std::chrono::milliseconds limit);

// Whether another opening holds the lock on byte `slot`; true too when that cannot be
// found out, so that nothing in use is ever taken for abandoned.
bool SlotHeldElsewhere(FileHandle locks, std::uint64_t slot);

// Whether `name` (without folder) is a lock file's name.
bool IsWriterLocksName(const std::string& name);

// The account whose own lock file in a sticky folder `name` (without folder) names; none
// for any other name.
std::optional<std::uint32_t> WriterLocksAccount(const std::string& name);

}  // namespace platform
