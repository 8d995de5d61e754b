#include "runner/questiondeck.h"

#include <array>

#include "runner/questionorder.h"
#include "testfiles/ioerror.h"

namespace runner {

void QuestionDeck::Deal(testfiles::TestFilePair& pair, std::uint64_t seed) {
  std::vector<std::pair<testfiles::QuestionRecord, testfiles::AnswerKeyRecord>> read;
  for (;;) {
    testfiles::QuestionRecord question{};
    testfiles::AnswerKeyRecord key{};
    try {
      pair.ReadNext(question, key);
    } catch (const testfiles::IoError&) {
      if (read.empty()) throw;
      break;
    }
    read.emplace_back(question, key);
  }
  const QuestionOrder order = ShuffledOrder(read.size(), seed);
  dealt_.clear();
  for (std::size_t place = 0; place < read.size(); ++place) {
    auto [question, key] = read[order.questions[place]];
    const std::array<testfiles::TextSlot, 3> answers{question.Answer1, question.Answer2,
                                                     question.Answer3};
    const std::array<std::size_t, 3>& shown = order.options[place];
    question.Answer1 = answers[shown[0]];
    question.Answer2 = answers[shown[1]];
    question.Answer3 = answers[shown[2]];
    dealt_.emplace_back(question, key);
  }
  next_ = 0;
}

void QuestionDeck::Next(testfiles::QuestionRecord& question, testfiles::AnswerKeyRecord& key) {
  if (next_ >= dealt_.size()) throw testfiles::IoError(testfiles::kReadBeyondEnd);
  question = dealt_[next_].first;
  key = dealt_[next_].second;
  ++next_;
}

}  // namespace runner
