/*
 * Builds either text model from a question and key record; the answer number comes from matching
 * the stored bytes, not the UTF-8.
 */
#include "quizfile/model/recordtext.h"

#include "quizfile/model/codepage.h"
#include "quizfile/model/keymatch.h"

namespace quizfile {

// The views point into both records, which must outlive the result.
StoredQuestion Stored(const testfiles::QuestionRecord& question,
                      const testfiles::AnswerKeyRecord& key) {
  return {question.Question.View(), OptionTexts(question), key.CorrectAnswer.View(),
          MatchKey(question, key).TheOne()};
}

TextQuestion ToText(const testfiles::QuestionRecord& question,
                    const testfiles::AnswerKeyRecord& key) {
  TextQuestion text;
  text.question = ToUtf8(question.Question.View());
  text.options.reserve(testfiles::kOptionCount);
  for (std::string_view option : OptionTexts(question)) text.options.push_back(ToUtf8(option));
  text.answer = MatchKey(question, key).TheOne();
  // A key equal to options 1 and 2 also gives 0, so its text is kept.
  if (text.answer == 0) text.key = ToUtf8(key.CorrectAnswer.View());
  return text;
}

}  // namespace quizfile
