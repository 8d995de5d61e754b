#include "exam/examsession.h"

#include <exception>

#include "exam/attemptrecords.h"
#include "exam/messages.h"
#include "exam/testname.h"
#include "results/resultslog.h"
#include "testfiles/questionorder.h"
#include "testfiles/ioerror.h"
#include "winerrors/winerrors.h"

namespace exam {
namespace {

Frame Done() { return {reply::kDone, {}}; }

Frame Problem(const std::string& text) { return {reply::kProblem, text}; }

std::string AllAttemptsUsed(int allowed) {
  return "Все попытки этого теста уже начаты (разрешено " + std::to_string(allowed) + ").";
}

std::string StartNotRecorded(std::int32_t code) {
  return "Попытку нельзя начать: её начало не записано (ошибка " + std::to_string(code) + ").";
}

}  // namespace

Frame ExamSession::Answer(const Frame& request) {
  switch (request.type) {
    case request::kOpen:
      return Open(request.payload);
    case request::kStart:
      return Start(request.payload, false);
    case request::kStartShuffled:
      return Start(request.payload, true);
    case request::kNext:
      if (request.payload.empty()) return Next();
      break;
    case request::kAnswer:
      if (const std::optional<int> option = AnswerOption(request)) return Choose(*option);
      break;
    case request::kFinish:
      if (request.payload.empty()) return Finish();
      break;
    default:
      break;
  }
  return ErrorFrame(winerrors::kInvalidParameter);
}

// "OK": whether the test can be opened, as the runner would open it; an attempt in
// progress ends unscored, as opening a test ends it in the window.
Frame ExamSession::Open(const std::string& name) {
  EndAttempt();
  if (const std::int32_t refusal = TestNameRefusal(name)) return ErrorFrame(refusal);
  try {
    pair_.Open(config_.tests, name);
  } catch (const testfiles::IoError& error) {
    pair_.Close();
    return ErrorFrame(error.Code());
  }
  pair_.Close();
  return Done();
}

// The first question is read before the start is recorded and given out only after it:
// a test that cannot be read starts nothing, and no question leaves unrecorded.
Frame ExamSession::Start(const std::string& name, bool shuffled) {
  EndAttempt();
  if (const std::int32_t refusal = TestNameRefusal(name)) return ErrorFrame(refusal);
  try {
    pair_.Open(config_.tests, name);
    shuffled_ = shuffled;
    if (shuffled_) {
      deck_.Deal(pair_, testfiles::FreshSeed());
      questions_ = static_cast<std::int64_t>(deck_.Size());
    } else {
      questions_ = static_cast<std::int64_t>(pair_.WholePairs());
    }
    ReadRecords();
    if (!RecordStart(config_.results, name, questions_, config_.attempts)) {
      EndAttempt();
      return Problem(AllAttemptsUsed(*config_.attempts));
    }
  } catch (const testfiles::IoError& error) {
    EndAttempt();
    return ErrorFrame(error.Code());
  } catch (const results::NotSaved& failure) {
    EndAttempt();
    return Problem(StartNotRecorded(failure.Code()));
  }
  attemptOpen_ = true;
  test_ = name;
  score_ = 0;
  answered_ = 0;
  return QuestionFrame({question_, options_});
}

Frame ExamSession::Next() {
  if (!attemptOpen_) return ErrorFrame(testfiles::kFileNotOpen);
  return ReadQuestion();
}

Frame ExamSession::ReadQuestion() {
  try {
    ReadRecords();
  } catch (const testfiles::IoError& error) {
    return ErrorFrame(error.Code());
  }
  return QuestionFrame({question_, options_});
}

// Only the texts are kept: the bytes after them in a slot may hold what an earlier,
// longer text left there.
void ExamSession::ReadRecords() {
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  if (shuffled_) {
    deck_.Next(pair_, question, key);
  } else {
    pair_.ReadNext(question, key);
  }
  question_ = question.Question.Text();
  options_ = {question.Answer1.Text(), question.Answer2.Text(), question.Answer3.Text()};
  key_ = key.CorrectAnswer.Text();
  scored_ = false;
}

// The runner's rule: one answer per question, the first; no option chosen scores nothing.
// The reply is the same whatever the answer, so that nothing tells right from wrong.
Frame ExamSession::Choose(int option) {
  if (!attemptOpen_ || scored_) return Done();
  scored_ = true;
  if (option == 0) return Done();
  ++answered_;
  if (options_[static_cast<std::size_t>(option - 1)] == key_) ++score_;
  return Done();
}

Frame ExamSession::Finish() {
  if (!attemptOpen_) return ErrorFrame(testfiles::kFileNotOpen);
  results::Attempt attempt;
  attempt.test = test_;
  attempt.score = score_;
  attempt.answered = answered_;
  attempt.questions = questions_;
  Total total{score_, answered_, static_cast<std::int32_t>(questions_), 0};
  total.notSaved = RecordFinish(config_.results, attempt);
  EndAttempt();
  // A score is told only once it is kept: a student who made the record fail (a file size
  // limit, say) learns nothing from the attempt.
  if (total.notSaved != 0) total.score = total.answered = 0;
  return TotalFrame(total);
}

void ExamSession::EndAttempt() {
  attemptOpen_ = false;
  scored_ = true;
  pair_.Close();
}

}  // namespace exam
