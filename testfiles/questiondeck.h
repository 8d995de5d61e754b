// The questions of a shuffled attempt, dealt out in its order, each question's options in
// theirs: only the order is held, each record is read from the test as it is shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "testfiles/ioerror.h"
#include "testfiles/questionorder.h"
#include "testfiles/records.h"

namespace testfiles {

class QuestionDeck {
 public:
  // Orders by `seed` the questions that have their keys in `pair` (a TestFilePair, or any
  // pair with WholePairs, ReadNext and ReadAt), opened afresh. A test without one is read
  // as the unshuffled run would read it, and throws that read's failure; one with more
  // than kMostShuffledQuestions throws IoError kTooManyToShuffle.
  template <class Pair>
  void Deal(Pair& pair, std::uint64_t seed) {
    order_ = {};
    next_ = 0;
    const std::uint64_t count = pair.WholePairs();
    if (count == 0) {
      QuestionRecord question{};
      AnswerKeyRecord key{};
      pair.ReadNext(question, key);  // throws what the unshuffled run meets
      throw IoError(kReadBeyondEnd);
    }
    if (count > kMostShuffledQuestions) throw IoError(kTooManyToShuffle);
    order_ = ShuffledOrder(static_cast<std::size_t>(count), seed);
  }
  // The next question, read from `pair`, with its options in their order, and its key.
  // Past the last one: IoError 100, like a read beyond the end of the file.
  template <class Pair>
  void Next(Pair& pair, QuestionRecord& question, AnswerKeyRecord& key) {
    if (next_ >= order_.questions.size()) throw IoError(kReadBeyondEnd);
    pair.ReadAt(order_.questions[next_], question, key);
    PutOptionsInOrder(question);
    ++next_;
  }
  // How many questions were dealt.
  std::size_t Size() const noexcept { return order_.questions.size(); }

 private:
  void PutOptionsInOrder(QuestionRecord& question) const;

  QuestionOrder order_;
  std::size_t next_ = 0;
};

}  // namespace testfiles
