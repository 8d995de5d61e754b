#include "testfiles/replaceintent.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"
#include "testfiles/writerlock.h"
#include "platform/account.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

constexpr std::string_view kRecordPrefix = ".testpair-replace-";
constexpr std::size_t kHashLength = 16;
constexpr std::size_t kTagLength = 8;
// More than a record holds: the stem, two numbers and a name of at most 257 characters.
constexpr std::uint32_t kMostRecordBytes = 4096;
constexpr int kNameAttempts = 16;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::string BaseName(const std::string& name) {
  return std::filesystem::path(name).filename().string();
}

// The part of a record's name that one test's records share: a hash of the test's own
// name, which may be longer than a folder's names may be once a prefix is added.
std::string RecordStem(const std::string& testName) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char c : BaseName(testName)) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string stem(kRecordPrefix);
  for (int shift = 60; shift >= 0; shift -= 4) stem.push_back(kHex[(hash >> shift) & 0xFU]);
  return stem;
}

// A random tag after the stem, so that nobody can take a record's name before it is made.
std::string NewRecordName(const std::string& testName) {
  static std::mt19937 generator{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = RecordStem(testName) + '-';
  for (std::size_t i = 0; i < kTagLength; ++i) name.push_back(kLetters[pick(generator)]);
  return InFolder(FolderOf(testName), name);
}

struct Record {
  std::string name;       // full name of the record itself
  std::string temporary;  // full name of the staged questions file
  std::string target;     // full name of the test
  std::uint64_t questions = 0;
  std::uint64_t keys = 0;
  std::uint32_t owner = 0;  // the account that wrote the record
};

// The stem, the two identities and the test's name, one a line; the name last, whole,
// since a test's name may hold a line break.
std::string Encode(const std::string& temporary, const std::string& testName,
                   std::uint64_t questions, std::uint64_t keys) {
  return BaseName(temporary) + '\n' + std::to_string(questions) + '\n' + std::to_string(keys) +
         '\n' + BaseName(testName);
}

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// Only names of the form the programs make, in the record's own folder: a '/' anywhere
// would reach out of it.
std::optional<Record> Decode(const std::string& recordName, std::string_view text) {
  std::string_view fields[3];
  for (std::string_view& field : fields) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    field = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  const std::optional<std::uint64_t> questions = Number(fields[1]);
  const std::optional<std::uint64_t> keys = Number(fields[2]);
  const std::string staged(fields[0]);
  const std::string target(text);
  if (!questions || !keys || !IsStagedQuestionsName(staged)) return std::nullopt;
  if (target.empty() || target == "." || target == ".." || target.find('/') != std::string::npos) {
    return std::nullopt;
  }
  const std::string folder = FolderOf(recordName);
  return Record{recordName, InFolder(folder, staged), InFolder(folder, target), *questions, *keys,
                0};
}

// The record itself, never a file a link in its place points to.
std::optional<std::string> ReadSmallFile(const std::string& name, std::uint32_t& owner) {
  const platform::NameState named = platform::FactsOf(name);
  if (!named.regular) return std::nullopt;
  const platform::OpenResult opened =
      platform::OpenFile(name, platform::Access::ReadOnly, platform::Disposition::OpenExisting);
  if (opened.error != platform::kNoError) return std::nullopt;
  const platform::NameState held = platform::FactsOfHandle(opened.handle);
  std::string bytes(kMostRecordBytes, '\0');
  const platform::TransferResult read =
      platform::ReadFile(opened.handle, bytes.data(), kMostRecordBytes);
  platform::CloseFile(opened.handle);
  if (read.error != platform::kNoError || held.identity != named.identity) return std::nullopt;
  bytes.resize(read.bytes);
  owner = held.owner;
  return bytes;
}

// A record whose test's name does not give back the record's own stem was cut short
// while it was written (before anything was moved), and names no test to finish.
std::optional<Record> ReadRecord(const std::string& recordName) {
  std::uint32_t owner = 0;
  const std::optional<std::string> bytes = ReadSmallFile(recordName, owner);
  if (!bytes) return std::nullopt;
  std::optional<Record> record = Decode(recordName, *bytes);
  if (!record || !BaseName(recordName).starts_with(RecordStem(record->target))) return std::nullopt;
  record->owner = owner;
  return record;
}

// The records in `folder` of the test `testName`, or of every test when it is empty.
std::vector<std::string> RecordNamesIn(const std::string& folder, const std::string& testName) {
  const std::string stem = testName.empty() ? std::string(kRecordPrefix) : RecordStem(testName);
  std::vector<std::string> records;
  for (const std::string& name : platform::NamesInFolder(folder)) {
    if (IsReplaceRecordName(name) && name.starts_with(stem))
      records.push_back(InFolder(folder, name));
  }
  return records;
}

// The new file is known by its identity wherever it is now: under the test's name (the
// step was done) or under its staged name (not yet). Found in neither, the record has
// outlived its replace (the test was written anew since), and nothing may be moved.
enum class Where { InPlace, Staged, Lost };

struct Found {
  Where where = Where::Lost;
  std::uint32_t owner = 0;
};

Found Find(const std::string& staged, const std::string& target, std::uint64_t identity) {
  for (const auto& [name, where] :
       {std::pair{target, Where::InPlace}, std::pair{staged, Where::Staged}}) {
    const platform::NameState facts = platform::FactsOf(name);
    if (facts.regular && facts.identity == identity) return {where, facts.owner};
  }
  return {};
}

// Where a record's new pair lies, once the record is known to be honoured.
struct Plan {
  Where keys = Where::Lost;
  Where questions = Where::Lost;
  bool Lost() const { return keys == Where::Lost || questions == Where::Lost; }
};

// The account that wrote a record may have it followed: the one acting, or one that owns
// a file of the test in place. A student's record in a class folder is the student's
// alone, whatever it names.
bool MayBeFollowed(const Record& record) {
  if (record.owner == platform::CurrentUser()) return true;
  for (const std::string& file : {record.target, KeyFileName(record.target)}) {
    const platform::NameState facts = platform::FactsOf(file);
    if (facts.exists && facts.owner == record.owner) return true;
  }
  return false;
}

// Honoured: the record's account may have it followed, and both new files are that
// account's too.
std::optional<Plan> Honoured(const Record& record) {
  if (!MayBeFollowed(record)) return std::nullopt;
  const Found keys = Find(KeyFileName(record.temporary), KeyFileName(record.target), record.keys);
  const Found questions = Find(record.temporary, record.target, record.questions);
  const Plan plan{keys.where, questions.where};
  if (plan.Lost()) return plan;
  if (keys.owner != record.owner || questions.owner != record.owner) return std::nullopt;
  return plan;
}

bool MoveForward(const std::string& staged, const std::string& target, Where where) {
  if (where == Where::InPlace) return true;
  const platform::WinError error = platform::NameTaken(target)
                                       ? platform::ExchangeNames(staged, target)
                                       : platform::RenameNoReplace(staged, target);
  return error == platform::kNoError;
}

// What is left under a staged name after the exchanges is the replaced test; a file of
// anyone else there is left alone.
void RemoveReplaced(const std::string& staged, std::uint64_t identity, std::uint32_t owner) {
  const platform::NameState there = platform::FactsOf(staged);
  if (!there.regular || there.identity == identity) return;
  if (there.owner == owner || there.owner == platform::CurrentUser()) platform::DeleteFile(staged);
}

// Key file first, as the replace itself goes, so the questions file never points at
// keys of another version for longer than the step between the two.
bool Finish(const Record& record, const Plan& plan) {
  if (plan.Lost()) {
    platform::DeleteFile(record.name);
    return true;
  }
  const std::string stagedKeys = KeyFileName(record.temporary);
  if (!MoveForward(stagedKeys, KeyFileName(record.target), plan.keys)) return false;
  if (!MoveForward(record.temporary, record.target, plan.questions)) return false;
  if (platform::FlushFolderOf(record.name) != platform::kNoError) return false;
  RemoveReplaced(stagedKeys, record.keys, record.owner);
  RemoveReplaced(record.temporary, record.questions, record.owner);
  platform::DeleteFile(record.name);
  return true;
}

// A record of this account's that does not read whole was cut short while it was
// written, before anything was moved: it is dropped. Anyone else's stays as it is.
void DropIfOwnAndCutShort(const std::string& recordName) {
  const platform::NameState facts = platform::FactsOf(recordName);
  if (facts.exists && facts.owner == platform::CurrentUser()) platform::DeleteFile(recordName);
}

bool FinishRecord(const std::string& recordName) {
  const std::optional<Record> record = ReadRecord(recordName);
  if (!record) {
    DropIfOwnAndCutShort(recordName);
    return true;
  }
  const std::optional<Plan> plan = Honoured(*record);
  return !plan || Finish(*record, *plan);
}

// Whether an honoured record of `testName` still has something to move.
bool HonouredPending(const std::string& testName) {
  for (const std::string& recordName : RecordNamesIn(FolderOf(testName), testName)) {
    const std::optional<Record> record = ReadRecord(recordName);
    if (!record || BaseName(record->target) != BaseName(testName)) continue;
    const std::optional<Plan> plan = Honoured(*record);
    if (plan && !plan->Lost()) return true;
  }
  return false;
}

}  // namespace

bool IsReplaceRecordName(const std::string& name) {
  if (!name.starts_with(kRecordPrefix)) return false;
  const std::string_view rest = std::string_view(name).substr(kRecordPrefix.size());
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  if (rest.size() < kHashLength || !std::all_of(rest.begin(), rest.begin() + kHashLength, hex))
    return false;
  const std::string_view tag = rest.substr(kHashLength);
  // Without a tag: what the version before this one wrote.
  if (tag.empty()) return true;
  return tag.size() == kTagLength + 1 && tag[0] == '-' &&
         std::all_of(tag.begin() + 1, tag.end(), IsLetterOrDigit);
}

std::string RecordReplace(const std::string& testName, const std::string& temporary,
                          std::uint64_t questionsIdentity, std::uint64_t keysIdentity) {
  const std::string bytes = Encode(temporary, testName, questionsIdentity, keysIdentity);
  for (int attempt = 1;; ++attempt) {
    const std::string name = NewRecordName(testName);
    const platform::OpenResult opened =
        platform::OpenFile(name, platform::Access::ReadWrite, platform::Disposition::CreateNew);
    if (opened.error == winerrors::kFileExists && attempt < kNameAttempts) continue;
    if (opened.error != platform::kNoError) throw IoError(opened.error);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    const platform::TransferResult written = platform::WriteFile(opened.handle, bytes.data(), size);
    platform::WinError error = written.error;
    if (error == platform::kNoError && written.bytes < size) error = kDiskFull;
    if (error == platform::kNoError) error = platform::FlushFile(opened.handle);
    platform::CloseFile(opened.handle);
    if (error == platform::kNoError) error = platform::FlushFolderOf(name);
    if (error == platform::kNoError) return name;
    platform::DeleteFile(name);
    throw IoError(error);
  }
}

void DropReplaceRecord(const std::string& recordName) noexcept {
  try {
    platform::DeleteFile(recordName);
  } catch (...) {
  }
}

bool FinishPendingReplace(const std::string& testName) noexcept {
  try {
    bool finished = true;
    for (const std::string& recordName : RecordNamesIn(FolderOf(testName), testName)) {
      finished = FinishRecord(recordName) && finished;
    }
    return finished;
  } catch (...) {
    return false;
  }
}

void FinishPendingReplaces(const std::string& folder) noexcept {
  try {
    for (const std::string& recordName : RecordNamesIn(folder, "")) FinishRecord(recordName);
  } catch (...) {
  }
}

void FinishPendingReplaceOf(const std::string& testName) {
  if (!HonouredPending(testName)) return;
  const WriterLock alone = WriterLock::OnFolderOf(testName, std::chrono::milliseconds(0));
  FinishPendingReplace(testName);
}

// A reader who may not write the folder gets no lock and moves nothing.
void FinishPendingReplaceIfFree(const std::string& testName) noexcept {
  try {
    if (!HonouredPending(testName)) return;
    const WriterLock alone = WriterLock::OnFolderIfFree(testName);
    if (alone.Held()) FinishPendingReplace(testName);
  } catch (...) {
  }
}

FilesToRead FilesToReadOf(const std::string& testName) {
  const FilesToRead own{testName, KeyFileName(testName)};
  for (const std::string& recordName : RecordNamesIn(FolderOf(testName), testName)) {
    const std::optional<Record> record = ReadRecord(recordName);
    if (!record || BaseName(record->target) != BaseName(testName)) continue;
    const std::optional<Plan> plan = Honoured(*record);
    if (!plan || plan->Lost()) continue;
    return {plan->questions == Where::Staged ? record->temporary : own.questions,
            plan->keys == Where::Staged ? KeyFileName(record->temporary) : own.keys};
  }
  return own;
}

std::vector<std::string> PendingTemporaries(const std::string& folder) {
  std::vector<std::string> pending;
  for (const std::string& recordName : RecordNamesIn(folder, "")) {
    const std::optional<Record> record = ReadRecord(recordName);
    if (!record) continue;
    const std::optional<Plan> plan = Honoured(*record);
    if (plan && !plan->Lost()) pending.push_back(record->temporary);
  }
  return pending;
}

std::vector<ForeignFile> ForeignRecords(const std::string& folder) {
  std::vector<ForeignFile> foreign;
  const std::uint32_t me = platform::CurrentUser();
  for (const std::string& recordName : RecordNamesIn(folder, "")) {
    const std::optional<Record> record = ReadRecord(recordName);
    if (record && Honoured(*record)) continue;
    const platform::NameState facts = platform::FactsOf(recordName);
    if (facts.exists && facts.owner != me)
      foreign.push_back({recordName, platform::OwnerIfOther(recordName)});
  }
  return foreign;
}

}  // namespace testfiles
