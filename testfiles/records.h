// The two record layouts of a test: a question with its three options, and its key.
#pragma once

#include <type_traits>

#include "testfiles/textslot.h"

namespace testfiles {

struct QuestionRecord {
  TextSlot Question;
  TextSlot Answer1;
  TextSlot Answer2;
  TextSlot Answer3;
};

// Holds the text of the correct option, not its number.
struct AnswerKeyRecord {
  TextSlot CorrectAnswer;
};

static_assert(sizeof(QuestionRecord) == 1024);
static_assert(sizeof(AnswerKeyRecord) == 256);
static_assert(std::is_trivially_copyable_v<QuestionRecord>);
static_assert(std::is_trivially_copyable_v<AnswerKeyRecord>);

}  // namespace testfiles
