#include "testfiles/replaceintent.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "testfiles/folderlock.h"
#include "testfiles/ioerror.h"
#include "testfiles/temporaryfiles.h"
#include "testfiles/testfilepair.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

constexpr std::string_view kRecordPrefix = ".testpair-replace-";
// More than a record holds: the stem, two numbers and a name of at most 257 characters.
constexpr std::uint32_t kMostRecordBytes = 4096;

// One name per test, found with one look: a hash of the test's own name, which may be
// longer than a folder's names may be once a prefix is added.
std::string RecordName(const std::string& testName) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char c : std::filesystem::path(testName).filename().string()) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name(kRecordPrefix);
  for (int shift = 60; shift >= 0; shift -= 4) name.push_back(kHex[(hash >> shift) & 0xFU]);
  return InFolder(FolderOf(testName), name);
}

struct Record {
  std::string temporary;  // full name of the staged questions file
  std::string target;     // full name of the test
  std::uint64_t questions = 0;
  std::uint64_t keys = 0;
};

// The stem, the two identities and the test's name, one a line; the name last, whole,
// since a test's name may hold a line break.
std::string Encode(const std::string& temporary, const std::string& testName,
                   std::uint64_t questions, std::uint64_t keys) {
  return std::filesystem::path(temporary).filename().string() + '\n' + std::to_string(questions) +
         '\n' + std::to_string(keys) + '\n' + std::filesystem::path(testName).filename().string();
}

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

std::optional<Record> Decode(const std::string& folder, std::string_view text) {
  std::string_view fields[3];
  for (std::string_view& field : fields) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    field = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  const std::optional<std::uint64_t> questions = Number(fields[1]);
  const std::optional<std::uint64_t> keys = Number(fields[2]);
  if (!questions || !keys || text.empty() || !IsTemporaryName(std::string(fields[0]))) {
    return std::nullopt;
  }
  return Record{InFolder(folder, std::string(fields[0])), InFolder(folder, std::string(text)),
                *questions, *keys};
}

std::optional<std::string> ReadSmallFile(const std::string& name) {
  const platform::OpenResult opened =
      platform::OpenFile(name, platform::Access::ReadOnly, platform::Disposition::OpenExisting);
  if (opened.error != platform::kNoError) return std::nullopt;
  std::string bytes(kMostRecordBytes, '\0');
  const platform::TransferResult read = platform::ReadFile(opened.handle, bytes.data(), kMostRecordBytes);
  platform::CloseFile(opened.handle);
  if (read.error != platform::kNoError) return std::nullopt;
  bytes.resize(read.bytes);
  return bytes;
}

// A record whose test's name does not give back the record's own name was cut short
// while it was written (before anything was moved), and names no test to finish.
std::optional<Record> ReadRecord(const std::string& recordName) {
  const std::optional<std::string> bytes = ReadSmallFile(recordName);
  if (!bytes) return std::nullopt;
  std::optional<Record> record = Decode(FolderOf(recordName), *bytes);
  if (!record || RecordName(record->target) != recordName) return std::nullopt;
  return record;
}

// The new file is known by its identity wherever it is now: under the test's name (the
// step was done) or under its staged name (not yet). Found in neither, the record has
// outlived its replace (the test was written anew since), and nothing may be moved.
enum class Where { InPlace, Staged, Lost };

Where Find(const std::string& staged, const std::string& target, std::uint64_t identity) {
  if (platform::FileIdentity(target) == identity) return Where::InPlace;
  if (platform::FileIdentity(staged) == identity) return Where::Staged;
  return Where::Lost;
}

bool MoveForward(const std::string& staged, const std::string& target, Where where) {
  if (where == Where::InPlace) return true;
  const platform::WinError error = platform::NameTaken(target)
                                       ? platform::ExchangeNames(staged, target)
                                       : platform::RenameNoReplace(staged, target);
  return error == platform::kNoError;
}

// What is left under a staged name after the exchanges is the replaced test.
void RemoveReplaced(const std::string& staged, std::uint64_t identity) {
  const std::uint64_t there = platform::FileIdentity(staged);
  if (there != 0 && there != identity) platform::DeleteFile(staged);
}

}  // namespace

bool IsReplaceRecordName(const std::string& name) {
  return name.starts_with(kRecordPrefix);
}

bool ReplacePending(const std::string& testName) { return platform::NameTaken(RecordName(testName)); }

void RecordReplace(const std::string& testName, const std::string& temporary,
                   std::uint64_t questionsIdentity, std::uint64_t keysIdentity) {
  const std::string name = RecordName(testName);
  platform::DeleteFile(name);  // one that outlived its replace
  const std::string bytes = Encode(temporary, testName, questionsIdentity, keysIdentity);
  const platform::OpenResult opened =
      platform::OpenFile(name, platform::Access::ReadWrite, platform::Disposition::CreateNew);
  if (opened.error != platform::kNoError) throw IoError(opened.error);
  const auto size = static_cast<std::uint32_t>(bytes.size());
  const platform::TransferResult written = platform::WriteFile(opened.handle, bytes.data(), size);
  platform::WinError error = written.error;
  if (error == platform::kNoError && written.bytes < size) error = kDiskFull;
  if (error == platform::kNoError) error = platform::FlushFile(opened.handle);
  platform::CloseFile(opened.handle);
  if (error == platform::kNoError) error = platform::FlushFolderOf(name);
  if (error == platform::kNoError) return;
  platform::DeleteFile(name);
  throw IoError(error);
}

void DropReplaceRecord(const std::string& testName) noexcept {
  try {
    platform::DeleteFile(RecordName(testName));
  } catch (...) {
  }
}

// Key file first, as the replace itself goes, so the questions file never points at
// keys of another version for longer than the step between the two.
bool FinishPendingReplace(const std::string& testName) noexcept {
  try {
    const std::string recordName = RecordName(testName);
    if (!platform::NameTaken(recordName)) return true;
    const std::optional<Record> record = ReadRecord(recordName);
    if (!record) {
      platform::DeleteFile(recordName);
      return true;
    }
    const std::string stagedKeys = KeyFileName(record->temporary);
    const std::string targetKeys = KeyFileName(record->target);
    const Where keys = Find(stagedKeys, targetKeys, record->keys);
    const Where questions = Find(record->temporary, record->target, record->questions);
    if (keys == Where::Lost || questions == Where::Lost) {
      platform::DeleteFile(recordName);
      return true;
    }
    if (!MoveForward(stagedKeys, targetKeys, keys)) return false;
    if (!MoveForward(record->temporary, record->target, questions)) return false;
    if (platform::FlushFolderOf(recordName) != platform::kNoError) return false;
    RemoveReplaced(stagedKeys, record->keys);
    RemoveReplaced(record->temporary, record->questions);
    platform::DeleteFile(recordName);
    return true;
  } catch (...) {
    return false;
  }
}

// A record that does not read whole was cut short while it was written, before anything
// was moved: it is dropped.
void FinishPendingReplaces(const std::string& folder) noexcept {
  try {
    for (const std::string& name : platform::NamesInFolder(folder)) {
      if (!IsReplaceRecordName(name)) continue;
      const std::string recordName = InFolder(folder, name);
      const std::optional<Record> record = ReadRecord(recordName);
      if (record) {
        FinishPendingReplace(record->target);
      } else {
        platform::DeleteFile(recordName);
      }
    }
  } catch (...) {
  }
}

void FinishPendingReplaceOf(const std::string& testName) noexcept {
  try {
    if (!ReplacePending(testName)) return;
    const FolderLock alone(testName, FolderLock::Kind::Alone);
    FinishPendingReplace(testName);
  } catch (...) {
  }
}

FilesToRead FilesToReadOf(const std::string& testName) {
  FilesToRead own{testName, KeyFileName(testName)};
  const std::string recordName = RecordName(testName);
  if (!platform::NameTaken(recordName)) return own;
  const std::optional<Record> record = ReadRecord(recordName);
  if (!record || std::filesystem::path(record->target).filename() !=
                     std::filesystem::path(testName).filename()) {
    return own;
  }
  const std::string stagedKeys = KeyFileName(record->temporary);
  const Where keys = Find(stagedKeys, own.keys, record->keys);
  const Where questions = Find(record->temporary, own.questions, record->questions);
  if (keys == Where::Lost || questions == Where::Lost) return own;
  return {questions == Where::Staged ? record->temporary : own.questions,
          keys == Where::Staged ? stagedKeys : own.keys};
}

std::vector<std::string> PendingTemporaries(const std::string& folder) {
  std::vector<std::string> pending;
  for (const std::string& name : platform::NamesInFolder(folder)) {
    if (!IsReplaceRecordName(name)) continue;
    const std::optional<Record> record = ReadRecord(InFolder(folder, name));
    if (record) pending.push_back(record->temporary);
  }
  return pending;
}

}  // namespace testfiles
