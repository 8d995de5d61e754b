// A test on disk: the questions file and the key file, always used together.
#pragma once

#include <string>

#include "testfiles/recordfile.h"
#include "testfiles/records.h"

namespace testfiles {

// The key file of a test: its name followed by "_1".
std::string KeyFileName(const std::string& testName);

// Whether the questions file or the key file of `testName` exists already.
bool TestFilesExist(const std::string& testName);

class TestFilePair {
 public:
  // The longest test name, in characters: its key file's name is two longer.
  static constexpr std::size_t kMaxTestNameLength = RecordFile::kMaxNameLength - 2;

  // Creates (or empties) both files, questions file first, and holds both against other
  // editors until the pair is closed or bound anew. The pair created before is put on the
  // disk first. Neither file is touched unless both can be opened and neither
  // is held (another editor holding one: IoError 33); a questions file this call made, and
  // holds, is removed again when the key file cannot be opened. Throws IoError.
  void Create(const std::string& testName);
  // Opens both existing files for reading, from their first records; takes no lock.
  // Throws IoError.
  void Open(const std::string& testName);
  // Appends one record to each file, or to neither. After a failed append that could not
  // be undone, the next one first cuts both files back to the records appended so far,
  // or refuses with IoError 1392 and writes nothing. Throws IoError.
  void Append(const QuestionRecord& question, const AnswerKeyRecord& key);
  // Reads the next record of each file, questions file first. Throws IoError.
  void ReadNext(QuestionRecord& question, AnswerKeyRecord& key);
  // Reads the record pair `index` (from 0), where the next ReadNext then goes on. Throws
  // IoError.
  void ReadAt(std::uint64_t index, QuestionRecord& question, AnswerKeyRecord& key);
  // Closes both files, questions file first; a created pair is put on the disk first.
  // Throws IoError.
  void Close();
  // Puts the open files of a created pair on the disk; nothing for a pair opened for
  // reading. Throws IoError.
  void Flush();

  // The questions that have their keys: the whole records both open files hold now.
  // Throws IoError.
  std::uint64_t WholePairs() const;
  const RecordFile& Questions() const noexcept { return questions_; }
  const RecordFile& Keys() const noexcept { return keys_; }

 private:
  static void OpenHeld(RecordFile& file, const std::string& name, std::uint32_t recordSize);
  bool OpenWhereThePairLies(const std::string& testName);
  void EmptyBoth();
  void BringBackInStep();

  RecordFile questions_;
  RecordFile keys_;
  bool created_ = false;        // the pair was created for writing, not opened for reading
  std::uint64_t appended_ = 0;  // records appended to both files since Create
  bool inStep_ = true;          // both files end after exactly `appended_` records
};

}  // namespace testfiles
