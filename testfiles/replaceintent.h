// The record a replace leaves beside a test while it puts a new pair in place: the two
// renames of the key file and the questions file are two steps, and a process killed
// between them (or a power cut) would leave one version's questions with the other's
// keys. The record says which staged files are the new pair, so the next program to come
// to the test puts the rest of it in place.
//
// The folder may be shared with people we do not trust, so a record is honoured only
// when it names staged files of the exact form NewTemporaryName makes, in its own folder,
// and it and both files of the new pair belong to one account: the one acting, or one
// that owns a file of the test in place. Any other is ignored, never removed or followed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testfiles/temporaryfiles.h"

namespace testfiles {

// Whether `name` (without folder) is exactly the name of such a record.
bool IsReplaceRecordName(const std::string& name);

// Writes the record, on the disk, before the first rename: the new pair staged as
// `temporary` (questions) and its key file, known by their identities. Returns the
// record's full name, a fresh one, so that no file planted under a name it could have
// had stands in its way. Throws IoError.
std::string RecordReplace(const std::string& testName, const std::string& temporary,
                          std::uint64_t questionsIdentity, std::uint64_t keysIdentity);

// Removes the record `recordName` once the pair is in place, or was never moved. Never
// throws.
void DropReplaceRecord(const std::string& recordName) noexcept;

// Puts in place whatever of an honoured pending replace of `testName` is not, and drops
// its record; the caller holds the folder's lock. Returns false when the system refused
// a step (a read-only medium): the record then stays for a program that can.
bool FinishPendingReplace(const std::string& testName) noexcept;

// The same for every pending replace in `folder`, and drops this account's records that
// were cut short while they were written.
void FinishPendingReplaces(const std::string& folder) noexcept;

// For a program about to write `testName` in place (an editor): finishes an honoured
// pending replace first, so that it never finishes later over the test written now.
// Takes the folder's lock only then, never waiting; held by another writer: IoError
// kFolderBusy.
void FinishPendingReplaceOf(const std::string& testName);

// For a reader: the same where the folder's lock is free this moment and this account
// may take it; otherwise nothing, as the reader reads the new pair where it lies. Never
// throws, never waits, never leaves a file behind.
void FinishPendingReplaceIfFree(const std::string& testName) noexcept;

// The files a reader opens for `testName`: its own two, or, while an honoured replace is
// pending, the new pair wherever the record says it lies.
struct FilesToRead {
  std::string questions;
  std::string keys;
  bool operator==(const FilesToRead&) const = default;
};
FilesToRead FilesToReadOf(const std::string& testName);

// How often a reader opens the pair again when a replace moved a file between its
// openings, before it gives up with IoError kFolderBusy.
inline constexpr int kSteadyOpenAttempts = 64;

// The staged questions files (full names) that honoured pending records in `folder` name.
std::vector<std::string> PendingTemporaries(const std::string& folder);

// The records in `folder` that are not honoured: another account's, or cut short.
std::vector<ForeignFile> ForeignRecords(const std::string& folder);

}  // namespace testfiles
