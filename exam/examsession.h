// The exam helper's side of one runner's conversation: each request answered with one
// frame. It alone sees the key: the runner learns a question at a time, only inside an
// attempt whose start is recorded, and the score only at the end, once it is recorded.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "exam/examconfig.h"
#include "exam/exampair.h"
#include "exam/frame.h"
#include "testfiles/questiondeck.h"

namespace exam {

class ExamSession {
 public:
  explicit ExamSession(ExamConfig config) : config_(std::move(config)) {}

  // The answer to `request`; a request that is not one of the protocol's is answered
  // with IoError 87 and changes nothing.
  Frame Answer(const Frame& request);

 private:
  Frame Open(const std::string& name);
  Frame Start(const std::string& name, bool shuffled);
  Frame Next();
  Frame Choose(int option);
  Frame Finish();
  // Reads the next question into the one on screen and gives out its texts.
  Frame ReadQuestion();
  // Reads the next record pair into the question on screen; its key stays here. Throws
  // IoError.
  void ReadRecords();
  void EndAttempt();

  ExamConfig config_;
  ExamPair pair_;
  // A shuffled attempt's questions, dealt by the helper at its start.
  testfiles::QuestionDeck deck_;
  bool shuffled_ = false;
  bool attemptOpen_ = false;
  std::string test_;
  std::int64_t questions_ = 0;
  std::int32_t score_ = 0;
  std::int32_t answered_ = 0;
  // The question on screen: its options and key, and whether its answer was taken.
  std::string question_;
  std::array<std::string, 3> options_;
  std::string key_;
  bool scored_ = true;
};

}  // namespace exam
