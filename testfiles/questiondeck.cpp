/*
 * Rearranges a record's options by the order at `next_`, before Next advances it.
 */
#include "testfiles/questiondeck.h"

#include <array>

namespace testfiles {

void QuestionDeck::PutOptionsInOrder(QuestionRecord& question) const {
  // Copied first: with {2, 0, 1}, Answer1 is overwritten before Answer2 takes it.
  const std::array<TextSlot, 3> answers{question.Answer1, question.Answer2, question.Answer3};
  const std::array<std::uint8_t, 3>& shown = order_.options[next_];
  question.Answer1 = answers[shown[0]];
  question.Answer2 = answers[shown[1]];
  question.Answer3 = answers[shown[2]];
}

}  // namespace testfiles
