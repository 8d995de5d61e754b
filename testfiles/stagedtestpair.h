// A new test written whole under temporary names beside its target and only then put
// into place, so that a failure at any step leaves no part of it behind and an earlier
// test under the name untouched. While it is put in place the folder is locked against
// other writers, and a runner opens the old pair or the new one, whole; a process killed
// meanwhile leaves a record from which the next program to come to the test finishes it.
#pragma once

#include <string>

#include "testfiles/records.h"
#include "testfiles/writerlock.h"

namespace testfiles {

class StagedTestPair {
 public:
  // Whether anything, a symbolic link included, has the name of either file of the test.
  static bool NameTaken(const std::string& testName);

  StagedTestPair() = default;
  // Removes the temporary files unless the pair was committed.
  ~StagedTestPair();
  StagedTestPair(const StagedTestPair&) = delete;
  StagedTestPair& operator=(const StagedTestPair&) = delete;

  // Creates the two temporary files beside `testName`, held as in use and removed should
  // SIGINT, SIGTERM or SIGHUP end the process; first finishes any replace left pending in
  // that folder and removes the temporary files nobody holds. A name the programs cannot
  // open is IoError 3. Throws IoError.
  void Begin(const std::string& testName);
  // Appends one record to each temporary file (held back in blocks). Throws IoError.
  void Append(const QuestionRecord& question, const AnswerKeyRecord& key);
  // Flushes both files to disk and renames them into place, and the names to disk. A
  // name already taken (by a file or a link) is replaced only when `replace`: then the
  // link itself, never what it points to; a test an editor holds (or another import) is
  // refused with IoError 33, and held against editors until the new pair is in place.
  // Throws IoError; on failure nothing has changed.
  void Commit(bool replace);
  // Drops the temporary files. Never throws.
  void Discard() noexcept;

 private:
  static constexpr int kNoHandle = -1;

  struct Staged {
    std::string target;
    std::string temporary;
    int handle = kNoHandle;  // the platform's, its type kept out of this header
    std::string pending;     // records not yet handed to the system
    WriterLock inUse;        // marks the staged file as written, not abandoned
  };

  static void Create(Staged& file, const std::string& temporary);
  static void Write(Staged& file, const void* bytes, std::size_t size);
  static void WritePending(Staged& file);
  static void Flush(Staged& file);
  static void MoveIntoPlace(const Staged& file, bool replace, bool& exchanged);
  static bool MoveBack(const Staged& file, bool exchanged) noexcept;
  void PutInPlace(bool replace);

  Staged questions_;
  Staged keys_;
  bool committed_ = false;  // the staged names are no longer this pair's to remove
};

}  // namespace testfiles
