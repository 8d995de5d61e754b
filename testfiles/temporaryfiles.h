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

// Whether `name` (without folder) is one of the staged files, of this version or of
// older ones (".quizfile-…").
bool IsTemporaryName(const std::string& name);

// The staged files in `folder` that no live process holds: left by a process that was
// killed, or by an older version, which held none.
std::vector<std::string> AbandonedTemporaries(const std::string& folder);

// Removes them; what cannot be removed stays, unmentioned. Never throws.
void RemoveAbandonedTemporaries(const std::string& folder) noexcept;

}  // namespace testfiles
