// A test's records as the text models hold them: the stored texts in place, or a
// question's texts in UTF-8.
#pragma once

#include <array>
#include <string_view>

#include "testfiles/records.h"
#include "quizfile/model/textquestion.h"

namespace quizfile {

// The options' stored texts in place, in the order of their numbers.
inline std::array<std::string_view, testfiles::kOptionCount> OptionTexts(
    const testfiles::QuestionRecord& question) {
  return {question.Answer1.View(), question.Answer2.View(), question.Answer3.View()};
}

// The stored texts in place, and the one option equal to the key.
StoredQuestion Stored(const testfiles::QuestionRecord& question,
                      const testfiles::AnswerKeyRecord& key);

// The question's texts in UTF-8, the right option by number where the key matches
// exactly one, the key's text otherwise.
TextQuestion ToText(const testfiles::QuestionRecord& question,
                    const testfiles::AnswerKeyRecord& key);

}  // namespace quizfile
