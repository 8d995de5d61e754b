/*
 * Deals a test's questions in a seeded order: Deal fixes the order from the count of whole pairs,
 * then each Next reads one record by its position and rearranges its options. Deal must come
 * first, on the same test.
 */
#include "runner/questiondeck.h"

#include <array>

#include "testfiles/ioerror.h"

namespace runner {

void QuestionDeck::Deal(testfiles::TestFilePair& pair, std::uint64_t seed) {
  order_ = {};
  next_ = 0;
  const std::uint64_t count = pair.WholePairs();
  if (count == 0) {
    testfiles::QuestionRecord question{};
    testfiles::AnswerKeyRecord key{};
    pair.ReadNext(question, key);  // throws what the unshuffled run meets
    throw testfiles::IoError(testfiles::kReadBeyondEnd);
  }
  if (count > kMostShuffledQuestions) throw TestTooLarge();
  order_ = ShuffledOrder(static_cast<std::size_t>(count), seed);
}

void QuestionDeck::Next(testfiles::TestFilePair& pair, testfiles::QuestionRecord& question,
                        testfiles::AnswerKeyRecord& key) {
  if (next_ >= order_.questions.size()) throw testfiles::IoError(testfiles::kReadBeyondEnd);
  pair.ReadAt(order_.questions[next_], question, key);
  // Copied before the slots are overwritten: with shown {2, 0, 1}, Answer1 takes the old Answer3
  // and Answer2 the old Answer1.
  const std::array<testfiles::TextSlot, 3> answers{question.Answer1, question.Answer2, question.Answer3};
  const std::array<std::uint8_t, 3>& shown = order_.options[next_];
  question.Answer1 = answers[shown[0]];
  question.Answer2 = answers[shown[1]];
  question.Answer3 = answers[shown[2]];
  ++next_;
}

}  // namespace runner
