#include "quizfile/model/keymatch.h"

#include "quizfile/model/codepage.h"
#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

std::array<const testfiles::TextSlot*, 3> Options(const testfiles::QuestionRecord& question) {
  return {&question.Answer1, &question.Answer2, &question.Answer3};
}

}  // namespace

std::string_view TextOf(const testfiles::TextSlot& slot) {
  return {reinterpret_cast<const char*>(slot.bytes.data() + 1), slot.bytes[0]};
}

std::vector<int> MatchingOptions(const testfiles::QuestionRecord& question,
                                 const testfiles::AnswerKeyRecord& key) {
  const std::string_view keyText = TextOf(key.CorrectAnswer);
  std::vector<int> numbers;
  const auto options = Options(question);
  for (int i = 0; i < 3; ++i) {
    if (TextOf(*options[static_cast<std::size_t>(i)]) == keyText) numbers.push_back(i + 1);
  }
  return numbers;
}

int TheMatchingOption(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key) {
  const std::string_view keyText = TextOf(key.CorrectAnswer);
  int found = 0;
  const auto options = Options(question);
  for (int i = 0; i < 3; ++i) {
    if (TextOf(*options[static_cast<std::size_t>(i)]) != keyText) continue;
    if (found != 0) return 0;
    found = i + 1;
  }
  return found;
}

StoredQuestion Stored(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key) {
  return {TextOf(question.Question),
          {TextOf(question.Answer1), TextOf(question.Answer2), TextOf(question.Answer3)},
          TextOf(key.CorrectAnswer),
          TheMatchingOption(question, key)};
}

TextQuestion ToText(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key) {
  TextQuestion text;
  text.question = ToUtf8(TextOf(question.Question));
  text.options.reserve(3);
  for (const testfiles::TextSlot* option : Options(question)) text.options.push_back(ToUtf8(TextOf(*option)));
  text.answer = TheMatchingOption(question, key);
  if (text.answer == 0) text.key = ToUtf8(TextOf(key.CorrectAnswer));
  return text;
}

std::string NumberList(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? Tr(" and ") : ", ";
    out += std::to_string(numbers[i]);
  }
  return out;
}

}  // namespace quizfile
