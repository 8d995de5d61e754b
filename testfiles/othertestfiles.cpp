/*
 * Finds which files of a test also belong to another test, trying its name as a key file and its
 * key file as a questions file, and which another user owns.
 */
#include "testfiles/othertestfiles.h"

#include "testfiles/testfilepair.h"
#include "platform/account.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

bool BothFilesExist(const std::string& testName) {
  return platform::FileExists(testName) && platform::FileExists(KeyFileName(testName));
}

// The test whose key file `name` would be; empty when no test's could be. A name
// ending in a folder's slash names no test.
std::string OwnerOfKeyFile(const std::string& name) {
  const std::size_t suffixLength = KeyFileName("").size();
  // A name no longer than the suffix would leave an empty owner, on which back() is undefined.
  if (name.size() <= suffixLength) return {};
  std::string owner = name.substr(0, name.size() - suffixLength);
  // Building the key name again checks the suffix: `a_2` is cut to `a`, whose key file is `a_1`,
  // so it is refused.
  if (owner.back() == '/' || KeyFileName(owner) != name) return {};
  return owner;
}

}  // namespace

std::vector<OtherTestFile> FilesOfOtherTests(const std::string& testName) {
  std::vector<OtherTestFile> found;
  const std::string owner = OwnerOfKeyFile(testName);
  if (!owner.empty() && BothFilesExist(owner)) {
    found.push_back({testName, owner, TestFileKind::Key});
  }
  const std::string keyFile = KeyFileName(testName);
  // For `a` this asks whether `a_1` and `a_1_1` both exist.
  if (BothFilesExist(keyFile)) found.push_back({keyFile, keyFile, TestFileKind::Questions});
  return found;
}

std::vector<ForeignTestFile> FilesOfOtherUsers(const std::string& testName) {
  std::vector<ForeignTestFile> found;
  for (const std::string& file : {testName, KeyFileName(testName)}) {
    std::string owner = platform::OwnerIfOther(file);
    if (!owner.empty()) found.push_back({file, std::move(owner)});
  }
  return found;
}

}  // namespace testfiles
