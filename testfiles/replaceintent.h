// The record a replace leaves beside a test while it puts a new pair in place: the two
// renames of the key file and the questions file are two steps, and a process killed
// between them (or a power cut) would leave one version's questions with the other's
// keys. The record says which staged files are the new pair, so the next program to come
// to the test puts the rest of it in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testfiles {

// Whether `name` (without folder) is the name of such a record.
bool IsReplaceRecordName(const std::string& name);

// Whether a replace of `testName` was begun and never finished.
bool ReplacePending(const std::string& testName);

// Writes the record, on the disk, before the first rename: the new pair staged as
// `temporary` (questions) and its key file, known by their identities. Throws IoError.
void RecordReplace(const std::string& testName, const std::string& temporary,
                   std::uint64_t questionsIdentity, std::uint64_t keysIdentity);

// Removes the record once the pair is in place, or was never moved. Never throws.
void DropReplaceRecord(const std::string& testName) noexcept;

// Puts in place whatever of a pending replace of `testName` is not, and drops its
// record; the caller holds the folder's lock alone. Returns false when the system
// refused a step (a read-only medium): the record then stays for a program that can.
bool FinishPendingReplace(const std::string& testName) noexcept;

// The same for every pending replace in `folder`.
void FinishPendingReplaces(const std::string& folder) noexcept;

// Takes the folder's lock alone and finishes a pending replace of `testName`, if there is
// one; nothing is locked when there is none. Never throws.
void FinishPendingReplaceOf(const std::string& testName) noexcept;

// The files a reader opens for `testName`: its own two, or, while a replace that could not
// be finished (a read-only medium) is pending, the new pair wherever the record says it
// lies, so that even then no reader pairs one version's questions with another's keys.
struct FilesToRead {
  std::string questions;
  std::string keys;
};
FilesToRead FilesToReadOf(const std::string& testName);

// The staged questions files (full names) that pending records in `folder` name.
std::vector<std::string> PendingTemporaries(const std::string& folder);

}  // namespace testfiles
