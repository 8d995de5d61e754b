/*
 * Matches a stored key against its question's options, and turns the match bits into option
 * numbers and a message.
 */
#include "quizfile/model/keymatch.h"

#include <bit>

#include "quizfile/messages/messages.h"
#include "quizfile/model/recordtext.h"

namespace quizfile {

std::vector<int> KeyMatch::Numbers() const {
  std::vector<int> numbers;
  // Each pass clears the lowest set bit, so the numbers come out ascending: bits 101 give 1, then
  // 3.
  for (std::uint32_t rest = matched_; rest != 0; rest &= rest - 1)
    numbers.push_back(std::countr_zero(rest) + 1);
  return numbers;
}

KeyMatch MatchKey(const testfiles::QuestionRecord& question,
                  const testfiles::AnswerKeyRecord& key) {
  return KeyMatch::Of(key.CorrectAnswer.View(), OptionTexts(question));
}

std::string KeyMatchProblem(const KeyMatch& match) {
  if (match.None()) return Tr("the key matches no option");
  return Format(Tr("the key matches options {}"), {NumberList(match.Numbers())});
}

}  // namespace quizfile
