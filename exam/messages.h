// The exam helper's protocol, its messages: what the runner asks and what the helper
// answers, each one frame. Every decoder takes a frame from the other side as untrusted
// and says "nothing" for any payload that is not exactly its message.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "exam/frame.h"

namespace exam {

// The runner's requests.
namespace request {
inline constexpr char kOpen = 'O';   // payload: the test name; answered kDone or kError
inline constexpr char kStart = 'S';  // the test name; kQuestion (the first), kError, kProblem
inline constexpr char kStartShuffled = 'D';  // as kStart, the questions and options dealt anew
inline constexpr char kNext = 'N';           // empty; kQuestion, or kError (100 at the end)
inline constexpr char kAnswer = 'A';         // one byte, the option chosen (1 to 3, 0 none); kDone
inline constexpr char kFinish = 'F';         // empty; kTotal, or kError with no attempt open
}  // namespace request

// The helper's answers.
namespace reply {
inline constexpr char kReady = 'H';    // sent once at start: the helper can work
inline constexpr char kProblem = 'P';  // a text for the error box (UTF-8): the helper can't
inline constexpr char kDone = 'K';
inline constexpr char kError = 'E';     // a file error's code, 4 bytes
inline constexpr char kQuestion = 'Q';  // the question and its three options
inline constexpr char kTotal = 'T';     // the attempt's score, kept or not
}  // namespace reply

// A question as the student sees it: its text and its options, Windows-1251 bytes, 255 at
// most each; never the key.
struct QuestionTexts {
  std::string question;
  std::array<std::string, 3> options;

  bool operator==(const QuestionTexts&) const = default;
};

// The end of an attempt: the score and what the results line says, and whether it was
// kept (0) or the code it was refused with; an attempt not kept tells no score (0).
struct Total {
  std::int32_t score = 0;
  std::int32_t answered = 0;
  std::int32_t questions = 0;
  std::int32_t notSaved = 0;

  bool operator==(const Total&) const = default;
};

// The longest text of a question, in bytes, as a record's slot holds it.
inline constexpr std::size_t kMaxText = 255;
// The highest option number an answer may name; 0 is no option chosen.
inline constexpr int kOptionCount = 3;

Frame ErrorFrame(std::int32_t code);
Frame QuestionFrame(const QuestionTexts& texts);  // texts over kMaxText are cut there
Frame TotalFrame(const Total& total);
Frame AnswerFrame(int option);

std::optional<std::int32_t> ErrorCode(const Frame& frame);
std::optional<QuestionTexts> Question(const Frame& frame);
std::optional<Total> TotalOf(const Frame& frame);
std::optional<int> AnswerOption(const Frame& frame);

}  // namespace exam
