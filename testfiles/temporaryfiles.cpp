#include "testfiles/temporaryfiles.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string_view>

#include "testfiles/replaceintent.h"
#include "testfiles/testfilepair.h"
#include "testfiles/writerlock.h"
#include "platform/account.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

constexpr std::string_view kPrefix = ".testpair-";
// What versions before this one named them; they held no lock on them.
constexpr std::string_view kOlderPrefix = ".quizfile-";
constexpr int kStemLength = 8;

}  // namespace

std::string FolderOf(const std::string& testName) {
  return std::filesystem::path(testName).parent_path().string();
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

// Letters and digits only, so a stem never reads as the replace record's name.
std::string NewTemporaryName(const std::string& testName) {
  static std::mt19937 generator{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name(kPrefix);
  for (int i = 0; i < kStemLength; ++i) name.push_back(kLetters[pick(generator)]);
  return InFolder(FolderOf(testName), name);
}

bool IsStagedQuestionsName(const std::string& name) {
  if (name.size() != kPrefix.size() + kStemLength || !name.starts_with(kPrefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

bool IsTemporaryName(const std::string& name) {
  if (IsStagedQuestionsName(name)) return true;
  const std::string keySuffix = KeyFileName("");
  if (name.ends_with(keySuffix) &&
      IsStagedQuestionsName(name.substr(0, name.size() - keySuffix.size()))) {
    return true;
  }
  return name.starts_with(kOlderPrefix) && name.find('/') == std::string::npos;
}

// The staged files of a replace that is still to be finished are the new test, not
// leftovers.
namespace {

// The staged files of `folder` no pending replace this account honours names, with their
// facts.
template <typename Take>
void ForEachUnclaimedTemporary(const std::string& folder, Take take) {
  std::vector<std::string> pending;
  for (const std::string& staged : PendingTemporaries(folder)) {
    pending.push_back(staged);
    pending.push_back(KeyFileName(staged));
  }
  for (const std::string& name : platform::NamesInFolder(folder)) {
    if (!IsTemporaryName(name)) continue;
    const std::string path = InFolder(folder, name);
    if (std::find(pending.begin(), pending.end(), path) != pending.end()) continue;
    const platform::NameState facts = platform::FactsOf(path);
    if (facts.exists) take(path, facts);
  }
}

}  // namespace

std::vector<std::string> AbandonedTemporaries(const std::string& folder) {
  std::vector<std::string> abandoned;
  const std::uint32_t me = platform::CurrentUser();
  ForEachUnclaimedTemporary(folder, [&](const std::string& path, const platform::NameState& facts) {
    if (facts.owner == me && !HeldByWriter(path)) abandoned.push_back(path);
  });
  return abandoned;
}

std::vector<ForeignFile> ForeignTemporaries(const std::string& folder) {
  std::vector<ForeignFile> foreign;
  const std::uint32_t me = platform::CurrentUser();
  ForEachUnclaimedTemporary(folder, [&](const std::string& path, const platform::NameState& facts) {
    if (facts.owner != me) foreign.push_back({path, platform::OwnerIfOther(path)});
  });
  return foreign;
}

void RemoveAbandonedTemporaries(const std::string& folder) noexcept {
  try {
    for (const std::string& path : AbandonedTemporaries(folder)) platform::DeleteFile(path);
  } catch (...) {
    // Only memory can run out here; the files then wait for the next import.
  }
}

}  // namespace testfiles
