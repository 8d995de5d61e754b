// An exam test's two files as the helper holds them: found by name in the exam folders,
// opened beneath the folder, never through a link, and read a record pair at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testfiles/records.h"

namespace exam {

class ExamPair {
 public:
  ExamPair() = default;
  ~ExamPair();
  ExamPair(const ExamPair&) = delete;
  ExamPair& operator=(const ExamPair&) = delete;

  // Opens the questions file `name` and its key file in the first of `folders` that
  // holds the questions file; either missing everywhere: IoError 2. The name must have
  // passed TestNameRefusal. Throws IoError.
  void Open(const std::vector<std::string>& folders, const std::string& name);
  // The next record of each file, questions file first; at the end of either, IoError 100.
  void ReadNext(testfiles::QuestionRecord& question, testfiles::AnswerKeyRecord& key);
  // The record pair `index` (from 0), where the next ReadNext then goes on. Throws IoError.
  void ReadAt(std::uint64_t index, testfiles::QuestionRecord& question,
              testfiles::AnswerKeyRecord& key);
  // The whole record pairs the files hold now. Throws IoError.
  std::uint64_t WholePairs() const;
  void Close() noexcept;

 private:
  int questions_ = -1;  // the platform's handles
  int keys_ = -1;
};

}  // namespace exam
