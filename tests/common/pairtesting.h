// Helpers of the file-layer tests: records made from texts, the failure an operation raised.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "common/ioerror.h"
#include "common/records.h"

namespace pairtesting {

using Failure = std::optional<std::pair<std::int32_t, std::string>>;

inline Failure Expected(std::int32_t code, const std::string& message) {
  return std::make_pair(code, message);
}

// The code and message `op` raised, or nothing when it raised nothing.
template <typename Operation>
Failure Raised(Operation op) {
  try {
    op();
  } catch (const common::IoError& e) {
    return std::make_pair(e.Code(), e.Message());
  }
  return std::nullopt;
}

inline common::QuestionRecord Question(const std::string& tag) {
  common::QuestionRecord q{};
  q.Question.Store("question " + tag);
  q.Answer1.Store("one " + tag);
  q.Answer2.Store("two " + tag);
  q.Answer3.Store("three " + tag);
  return q;
}

inline common::AnswerKeyRecord Key(const std::string& tag) {
  common::AnswerKeyRecord k{};
  k.CorrectAnswer.Store("two " + tag);
  return k;
}

template <typename Record>
std::string BytesOf(const Record& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace pairtesting
