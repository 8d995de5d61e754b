/*
 * Keeps the two records of an exam attempt, one at its start and one at its finish. A start
 * prepares and locks the starts folder, counts the student's earlier starts of the same test if
 * there is a limit, then appends its own line through the results log. A finish is appended to the
 * results folder itself, with no lock taken here. A start that can't be kept throws NotSaved,
 * while a finish turns that same exception into a return code.
 */
#include "exam/attemptrecords.h"

#include <time.h>

#include <algorithm>
#include <string_view>

#include "platform/beneath.h"
#include "platform/fileservices.h"
#include "platform/ownedhandle.h"
#include "results/attemptcsv.h"
#include "results/resultslog.h"

namespace exam {
namespace {

// Made by the helper: the exam group's, as its parent is, and nobody else's.
constexpr unsigned int kStartsFolderMode = 02770;
// The most a starts file is read; a student starts far fewer attempts than it holds.
constexpr std::uint32_t kMostStartsBytes = 4 * 1024 * 1024;

// The text of the student's starts file, empty when there is none yet.
std::string StartsText(platform::FileHandle startsFolder, const std::string& file) {
  const platform::OpenResult opened = platform::OpenBeneath(startsFolder, file);
  // No file yet means no starts, so the count comes to zero. Other failures throw, because an
  // unreadable file taken as empty would give the student all the attempts again.
  if (opened.error == winerrors::kFileNotFound) return {};
  if (opened.handle == platform::kInvalidHandle) throw results::NotSaved(opened.error, file);
  const platform::OwnedHandle starts(opened.handle);
  std::string text;
  char block[16384];
  for (;;) {
    const platform::TransferResult read = platform::ReadFile(starts.get(), block, sizeof block);
    if (read.error != platform::kNoError) throw results::NotSaved(read.error, file);
    if (read.bytes == 0) return text;
    text.append(block, read.bytes);
    // Checked after each block, so the text outgrows the limit by one block at most before the
    // read is given up.
    if (text.size() > kMostStartsBytes) throw results::NotSaved(winerrors::kFileTooLarge, file);
  }
}

std::int64_t StartsOf(const std::string& text, const std::string& login, const std::string& test) {
  const results::ResultsFileContent content = results::ReadResultsText(text, login);
  return std::count_if(content.attempts.begin(), content.attempts.end(),
                       [&](const results::ReadAttempt& read) { return read.attempt.test == test; });
}

}  // namespace

bool RecordStart(const std::string& resultsFolder, const std::string& test, std::int64_t questions,
                 std::optional<int> allowed) {
  const platform::OpenResult results = platform::OpenFolder(resultsFolder);
  if (results.handle == platform::kInvalidHandle)
    throw results::NotSaved(results.error, resultsFolder);
  const platform::OwnedHandle resultsHandle(results.handle);
  const std::string startsFolder = resultsFolder + "/" + kStartsFolder;
  if (const platform::WinError error =
          platform::MakeFolderBeneath(resultsHandle.get(), kStartsFolder, kStartsFolderMode)) {
    throw results::NotSaved(error, startsFolder);
  }
  const platform::OpenResult starts = platform::OpenFolder(startsFolder);
  if (starts.handle == platform::kInvalidHandle)
    throw results::NotSaved(starts.error, startsFolder);
  const platform::OwnedHandle startsHandle(starts.handle);
  // Must come before the count: with 3 allowed and 2 recorded, a second caller waiting here then
  // counts 3 and is refused. A lock that can't be had throws, since false means only that the
  // attempts are used up.
  if (const platform::WinError error =
          platform::LockFileWaiting(startsHandle.get(), results::kLockWait)) {
    throw results::NotSaved(error, startsFolder);
  }
  const std::string login = results::CurrentStudent().login;
  // Without a limit nothing is counted, but the start is still recorded below, so a limit set
  // later counts it too.
  if (allowed) {
    // The count holds only while this is the file AppendAttempt writes for the same student.
    const std::string text = StartsText(startsHandle.get(), login + ".csv");
    if (StartsOf(text, login, test) >= *allowed) return false;
  }
  results::Attempt start;
  start.time = TimeNow();
  start.test = test;
  start.questions = questions;
  results::AppendAttempt(startsFolder, start);
  return true;
}

std::int32_t RecordFinish(const std::string& resultsFolder, results::Attempt attempt) {
  // Replaces whatever time the caller put in the attempt.
  attempt.time = TimeNow();
  try {
    results::AppendAttempt(resultsFolder, attempt);
  } catch (const results::NotSaved& failure) {
    return failure.Code();
  }
  return 0;
}

std::string TimeNow() {
  const time_t now = time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  char stamp[40];
  if (strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return {};
  // strftime's "+0300" as ISO 8601's "+03:00".
  const std::string_view text = stamp;
  if (text.size() < 5) return std::string(text);
  return std::string(text.substr(0, text.size() - 2)) + ':' +
         std::string(text.substr(text.size() - 2));
}

}  // namespace exam
