// A test on disk: the questions file and the key file, always used together.
#pragma once

#include <string>

#include "common/recordfile.h"
#include "common/records.h"

namespace common {

// The key file of a test: its name followed by "_1".
std::string KeyFileName(const std::string& testName);

// Whether the questions file or the key file of `testName` exists already.
bool TestFilesExist(const std::string& testName);

class TestFilePair {
 public:
  // The longest test name, in characters: its key file's name is two longer.
  static constexpr std::size_t kMaxTestNameLength = RecordFile::kMaxNameLength - 2;

  // Creates (or empties) both files, questions file first. Throws IoError.
  void Create(const std::string& testName);
  // Opens both existing files for reading, from their first records. Throws IoError.
  void Open(const std::string& testName);
  // Appends one record to each file, or to neither. Throws IoError.
  void Append(const QuestionRecord& question, const AnswerKeyRecord& key);
  // Reads the next record of each file, questions file first. Throws IoError.
  void ReadNext(QuestionRecord& question, AnswerKeyRecord& key);
  // Closes both files, questions file first. Throws IoError.
  void Close();

  const RecordFile& Questions() const noexcept { return questions_; }
  const RecordFile& Keys() const noexcept { return keys_; }

 private:
  RecordFile questions_;
  RecordFile keys_;
};

}  // namespace common
