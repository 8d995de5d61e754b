// A test's two files walked in step from the first record, in large blocks, each record
// read in place.
#pragma once

#include <cstdint>
#include <string>

#include "testfiles/recordreader.h"
#include "testfiles/records.h"
#include "testfiles/replaceintent.h"

namespace quizfile {

// What lies after the records both files hold.
struct PairTail {
  std::uint64_t extraQuestions = 0;  // whole questions without a key
  std::uint64_t extraKeys = 0;       // whole keys without a question
  std::uint32_t questionsPartial = 0;
  std::uint32_t keysPartial = 0;

  bool Empty() const noexcept {
    return extraQuestions == 0 && extraKeys == 0 && questionsPartial == 0 && keysPartial == 0;
  }
};

class PairReader {
 public:
  // Opens both files; throws Trouble naming the file that cannot be read. With
  // `keysOptional` a missing key file reads as an empty one, and KeysMissing says so.
  explicit PairReader(const std::string& testName, bool keysOptional = false);

  bool KeysMissing() const noexcept { return keysMissing_; }

  // The next question and its key, in place until the next call; false once either file
  // has no whole record left.
  bool Next(const testfiles::QuestionRecord*& question, const testfiles::AnswerKeyRecord*& key);
  // Reads both files to their ends and says what was left over. After Next said false.
  PairTail Finish();
  // What will be left over, judged by the files' lengths when they were opened.
  PairTail TailByLength() const;

  const std::string& QuestionsName() const noexcept { return questionsName_; }
  const std::string& KeysName() const noexcept { return keysName_; }

 private:
  bool OpenBoth(const std::string& testName, const testfiles::FilesToRead& files,
                bool keysOptional);
  const testfiles::QuestionRecord* NextQuestion();
  const testfiles::AnswerKeyRecord* NextKey();

  std::string questionsName_;
  std::string keysName_;
  testfiles::RecordReader questions_;
  testfiles::RecordReader keys_;
  bool questionsEnded_ = false;
  bool keysEnded_ = false;
  bool keysMissing_ = false;
};

}  // namespace quizfile
