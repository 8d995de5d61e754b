// The runner's side of the exam helper's protocol: the helper started beside the window,
// asked for each step of an attempt, its answers waited for a bounded time.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <QString>

#include "exam/frame.h"
#include "exam/messages.h"

class QProcess;

namespace runner {

// What the helper refused in words of its own (its settings, the attempts used up), or
// that it could not be reached; shown in the error box as it stands.
class ExamRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ExamClient {
 public:
  // `helper` is the program to start; it is started at the first request, and again
  // after it has ended.
  explicit ExamClient(QString helper);
  ~ExamClient();
  ExamClient(const ExamClient&) = delete;
  ExamClient& operator=(const ExamClient&) = delete;

  // Each throws testfiles::IoError for a file error the helper reports, ExamRefusal for
  // anything else it refuses or when it does not answer.
  void Open(const std::string& testName);
  // `shuffled`: the helper deals the questions, and each one's options, in a new order.
  exam::QuestionTexts Start(const std::string& testName, bool shuffled);
  exam::QuestionTexts Next();
  // The option chosen for the question on screen, 1 to 3, or 0 for none.
  void Answer(int option);
  exam::Total Finish();

 private:
  exam::Frame Ask(const exam::Frame& request);
  void StartHelper();
  exam::Frame ReadFrame();
  exam::QuestionTexts QuestionFrom(const exam::Frame& reply);
  [[noreturn]] void Fail(const exam::Frame& reply);
  void StopHelper();

  QString helper_;
  std::unique_ptr<QProcess> process_;
  exam::FrameReader reader_;
};

// The helper beside the runner's own program, as the package installs it.
QString InstalledExamHelper();

}  // namespace runner
