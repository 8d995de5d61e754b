// The questions of a shuffled attempt, dealt out in its order, each question's options in
// theirs: only the order is held, each record is read from the test as it is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "runner/questionorder.h"
#include "testfiles/records.h"
#include "testfiles/testfilepair.h"

namespace runner {

// A test with more questions than an attempt can be shuffled over.
class TestTooLarge : public std::runtime_error {
 public:
  TestTooLarge() : std::runtime_error("too many questions to shuffle") {}
};

class QuestionDeck {
 public:
  // Orders by `seed` the questions that have their keys in `pair` (opened afresh). A test
  // without one is read as the unshuffled run would read it, and throws that read's
  // failure; one with more than kMostShuffledQuestions throws TestTooLarge.
  void Deal(testfiles::TestFilePair& pair, std::uint64_t seed);
  // The next question, read from `pair`, with its options in their order, and its key.
  // Past the last one: IoError 100, like a read beyond the end of the file.
  void Next(testfiles::TestFilePair& pair, testfiles::QuestionRecord& question,
            testfiles::AnswerKeyRecord& key);
  // How many questions were dealt.
  std::size_t Size() const noexcept { return order_.questions.size(); }

 private:
  QuestionOrder order_;
  std::size_t next_ = 0;
};

}  // namespace runner
