#include "testfiles/questiondeck.h"

#include <array>

#include "testfiles/questionorder.h"

namespace testfiles {

void QuestionDeck::DealInOrder(std::vector<std::pair<QuestionRecord, AnswerKeyRecord>> read,
                                std::uint64_t seed) {
  const QuestionOrder order = ShuffledOrder(read.size(), seed);
  dealt_.clear();
  for (std::size_t place = 0; place < read.size(); ++place) {
    auto [question, key] = read[order.questions[place]];
    const std::array<TextSlot, 3> answers{question.Answer1, question.Answer2, question.Answer3};
    const std::array<std::size_t, 3>& shown = order.options[place];
    question.Answer1 = answers[shown[0]];
    question.Answer2 = answers[shown[1]];
    question.Answer3 = answers[shown[2]];
    dealt_.emplace_back(question, key);
  }
  next_ = 0;
}

void QuestionDeck::Next(QuestionRecord& question, AnswerKeyRecord& key) {
  if (next_ >= dealt_.size()) throw IoError(kReadBeyondEnd);
  question = dealt_[next_].first;
  key = dealt_[next_].second;
  ++next_;
}

}  // namespace testfiles
