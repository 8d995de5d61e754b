// Tests on disk written directly as bytes, not through the file pair, so the code that
// reads them is checked against files it did not write.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "testfiles/records.h"
#include "testfiles/testfilepair.h"
#include "tests/support/files.h"

namespace support {

// One question of a test, in the Windows-1251 bytes the files hold.
struct TestQuestion {
  std::string text, answer1, answer2, answer3, key;
};

inline testfiles::QuestionRecord QuestionRecordOf(const TestQuestion& q) {
  testfiles::QuestionRecord record{};
  record.Question.Store(q.text);
  record.Answer1.Store(q.answer1);
  record.Answer2.Store(q.answer2);
  record.Answer3.Store(q.answer3);
  return record;
}

inline testfiles::AnswerKeyRecord KeyRecordOf(const TestQuestion& q) {
  testfiles::AnswerKeyRecord record{};
  record.CorrectAnswer.Store(q.key);
  return record;
}

template <typename Record>
std::string BytesOf(const Record& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The bytes of a questions file, or of a key file, holding `questions` in order.
inline std::string QuestionsFileBytes(const std::vector<TestQuestion>& questions) {
  std::string bytes;
  for (const TestQuestion& q : questions) bytes += BytesOf(QuestionRecordOf(q));
  return bytes;
}

inline std::string KeyFileBytes(const std::vector<TestQuestion>& questions) {
  std::string bytes;
  for (const TestQuestion& q : questions) bytes += BytesOf(KeyRecordOf(q));
  return bytes;
}

// Both files of the test `name`, one record pair a question, in order, every unused slot
// byte zero. A fixture that could not be set down throws, so no test runs on a wrong one.
inline void WriteTest(const std::string& name, const std::vector<TestQuestion>& questions) {
  if (!WriteWholeFile(name, QuestionsFileBytes(questions)) ||
      !WriteWholeFile(testfiles::KeyFileName(name), KeyFileBytes(questions))) {
    throw std::runtime_error("cannot write the test " + name);
  }
}

// A question whose every text carries `tag` ("question 3", "one 3", ...; the key "two 3"),
// so a record read back tells which one it is.
inline TestQuestion Tagged(const std::string& tag) {
  return {"question " + tag, "one " + tag, "two " + tag, "three " + tag, "two " + tag};
}

// `n` questions tagged 0 to n-1.
inline std::vector<TestQuestion> TaggedQuestions(int n) {
  std::vector<TestQuestion> questions;
  for (int i = 0; i < n; ++i) questions.push_back(Tagged(std::to_string(i)));
  return questions;
}

inline testfiles::QuestionRecord TaggedQuestion(const std::string& tag) {
  return QuestionRecordOf(Tagged(tag));
}

inline testfiles::AnswerKeyRecord TaggedKey(const std::string& tag) {
  return KeyRecordOf(Tagged(tag));
}

}  // namespace support
