// The hidden files a new pair is written into beside its test before it is put in
// place, and the ones a killed process left behind.
#pragma once

#include <string>
#include <vector>

namespace testfiles {

// The folder part of `testName`: "" for a name in the current folder.
std::string FolderOf(const std::string& testName);

// `name` in `folder` ("" for the current folder).
std::string InFolder(const std::string& folder, const std::string& name);

// A fresh hidden name for a staged questions file in the folder of `testName` (its key
// file is KeyFileName of it); short, so that a long test name does not make it too long.
std::string NewTemporaryName(const std::string& testName);

// Whether `name` (without folder) is exactly the name NewTemporaryName makes, without
// its folder: a staged questions file.
bool IsStagedQuestionsName(const std::string& name);

// Whether `name` (without folder) is one of the staged files, of this version or of
// older ones (".quizfile-…").
bool IsTemporaryName(const std::string& name);

// The staged files in `folder` of this process's account that no live process holds:
// left by a process that was killed, or by an older version, which held none. Another
// account's are never taken for abandoned: whoever planted them keeps them.
std::vector<std::string> AbandonedTemporaries(const std::string& folder);

// The staged files in `folder` of other accounts that no pending replace this account
// honours names: nothing here reads, moves or removes them.
struct ForeignFile {
  std::string file;   // full name
  std::string owner;  // the owner's login, or number when the system has no name for it
};
std::vector<ForeignFile> ForeignTemporaries(const std::string& folder);

// Removes them; what cannot be removed stays, unmentioned. Never throws.
void RemoveAbandonedTemporaries(const std::string& folder) noexcept;

}  // namespace testfiles
