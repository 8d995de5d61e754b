// Which options a key names, compared byte for byte as the runner compares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testfiles/records.h"
#include "quizfile/model/textquestion.h"

namespace quizfile {

// The slot's text in place, without a copy.
std::string_view TextOf(const testfiles::TextSlot& slot);

// The 1-based numbers of the options equal to the key.
std::vector<int> MatchingOptions(const testfiles::QuestionRecord& question,
                                 const testfiles::AnswerKeyRecord& key);

// The number of the one option equal to the key; 0 when none or several are.
int TheMatchingOption(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key);

// The stored texts in place, and the one option equal to the key.
StoredQuestion Stored(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key);

// The question's texts in UTF-8, the right option by number where the key matches
// exactly one, the key's text otherwise.
TextQuestion ToText(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key);

// "1", "1 and 2", "1, 2 and 3".
std::string NumberList(const std::vector<int>& numbers);

}  // namespace quizfile
