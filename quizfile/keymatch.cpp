/*
 * Works out which options a key's text equals and builds the UTF-8 form of a question from its
 * records. The answer is a number only when exactly one option matches; otherwise the key's own
 * text is kept.
 */
#include "quizfile/keymatch.h"

#include "common/cp1251.h"
#include "quizfile/messages.h"

namespace quizfile {

std::vector<int> MatchingOptions(const quiz::QuestionRecord& question,
                                 const quiz::AnswerKeyRecord& key) {
  const std::string keyText = key.CorrectAnswer.Text();
  std::vector<int> numbers;
  const quiz::TextSlot* options[] = {&question.Answer1, &question.Answer2, &question.Answer3};
  for (int i = 0; i < 3; ++i) {
    // Compared as stored, before any conversion; equal options are all listed, so the result may
    // hold none or several.
    if (options[i]->Text() == keyText) numbers.push_back(i + 1);
  }
  return numbers;
}

TextQuestion ToText(const quiz::QuestionRecord& question, const quiz::AnswerKeyRecord& key) {
  TextQuestion text;
  text.question = quiz::Utf8FromCp1251(question.Question.Text());
  for (const quiz::TextSlot* option : {&question.Answer1, &question.Answer2, &question.Answer3}) {
    text.options.push_back(quiz::Utf8FromCp1251(option->Text()));
  }
  const std::vector<int> matching = MatchingOptions(question, key);
  if (matching.size() == 1) {
    text.answer = matching.front();
  } else {
    text.key = quiz::Utf8FromCp1251(key.CorrectAnswer.Text());
  }
  return text;
}

std::string NumberList(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The last number takes the "and": 1, 2, 3 gives "1, 2 and 3", and a single number stands
    // alone.
    if (i > 0) out += i + 1 == numbers.size() ? Tr(" and ") : ", ";
    out += std::to_string(numbers[i]);
  }
  return out;
}

}  // namespace quizfile
