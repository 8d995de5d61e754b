// Names that reach into another test: the questions file of a test `a_1` is the key
// file of the test `a`, and the key file of `a` is the questions file of `a_1`.
#pragma once

#include <string>
#include <vector>

namespace testfiles {

enum class TestFileKind { Questions, Key };

// A file of a new test that already belongs to another existing test.
struct OtherTestFile {
  std::string file;       // its name, as the new test would use it
  std::string otherTest;  // the test it belongs to
  TestFileKind kind;      // which of that test's two files it is
};

// The files of a new test `testName` that are files of another test whose questions
// file and key file both exist: its questions file first, then its key file.
std::vector<OtherTestFile> FilesOfOtherTests(const std::string& testName);

// A file of a test that belongs to another user of the system.
struct ForeignTestFile {
  std::string file;   // its name, as the test uses it
  std::string owner;  // the owner's user name, or number when the system has no name for it
};

// The questions file and then the key file of `testName`, those of them owned by
// another user.
std::vector<ForeignTestFile> FilesOfOtherUsers(const std::string& testName);

}  // namespace testfiles
