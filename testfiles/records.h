// The two record layouts of a test: a question with its three options, and its key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "testfiles/textslot.h"

namespace testfiles {

// Every question offers this many options, one slot each.
inline constexpr std::size_t kOptionCount = 3;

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

// The records' lengths in the files.
inline constexpr std::uint32_t kQuestionRecordSize = sizeof(QuestionRecord);
inline constexpr std::uint32_t kKeyRecordSize = sizeof(AnswerKeyRecord);

}  // namespace testfiles
