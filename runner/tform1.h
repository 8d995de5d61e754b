// The runner's main window: opens a test by name, shows its questions one at a time,
// scores the student's choices and reports the score.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runner/examclient.h"
#include "testfiles/questiondeck.h"
#include "shell/commandline.h"
#include "testfiles/records.h"
#include "testfiles/testfilepair.h"
#include "shell/mainwindow.h"

namespace Ui {
class RunnerForm;
}

namespace runner {

class TForm1 : public shell::MainWindow {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  // With the runner's options: results recorded, questions shuffled. Without them the
  // window is the plain one above.
  explicit TForm1(const shell::StartOptions& options, QWidget* parent = nullptr);
  ~TForm1() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter presses the focused push button, as Space does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void N2Click();
  void Button4Click();
  void Button3Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void Button1Click();
  void Button2Click();
  void N4Click();
  void N5Click();
  // Refuses every size change of the question panel after its first layout. It keeps the
  // size request's in/out form (the proposed size, the answer, yes on entry) because the
  // window's behaviour is described in that form; LayOutClientArea asks it on every change.
  void Panel1CanResize(int& newWidth, int& newHeight, bool& resize);
  void FormClose();

  void ConnectHandlers();
  // Lays the panels into the client area: the question panel once, the picture always.
  void LayOutClientArea();
  // Puts the question and options just read on screen, no option selected, no choice.
  void ShowCurrentQuestion();
  // Puts the option texts of shownOptions_ on the option buttons.
  void ShowOptions();
  // Holds a push button's painting until the event being dispatched has been handled.
  void PaintOnceAfterThisEvent(QWidget* button);
  void ClearChoice();
  void Choose(int option);
  // Adds the point for the question on screen unless it has been scored already: when an
  // option was chosen for it and its text is the key.
  void ScoreChoice();
  // The next question of the attempt: the file's next one, or the deck's when shuffled.
  void ReadNextQuestion();
  void ShowTooLarge();
  // Notes what the record of the attempt just started needs.
  void BeginAttempt();
  // Records the finished attempt once, when asked to; the error box's text if it failed.
  std::optional<QString> RecordFinishedAttempt();
  // In an exam: puts a question the helper gave into CurrentQuestion, as a read would.
  void TakeExamQuestion(const exam::QuestionTexts& texts);
  // In an exam: the helper scores the attempt and keeps it; the error box's text if it
  // was not kept.
  std::optional<QString> FinishExamAttempt();

  std::unique_ptr<Ui::RunnerForm> ui_;
  // 0 when the window is created and again at each "Начать".
  std::int32_t Score = 0;
  testfiles::QuestionRecord CurrentQuestion{};
  testfiles::AnswerKeyRecord CurrentKey{};
  testfiles::TestFilePair pair_;
  // The Windows-1251 bytes of the options on screen and of the chosen one: the
  // comparison works on the record's bytes, not on what the window could display. No
  // choice is not an empty one: a question left unanswered never matches its key.
  std::array<std::string, 3> shownOptions_;
  std::optional<std::string> choice_;
  bool questionScored_ = false;
  bool panel1Sized_ = false;

  shell::StartOptions options_;
  testfiles::QuestionDeck deck_;
  bool deckDealt_ = false;  // the deck holds the pair opened last
  // The attempt in progress, for its record: started by "Начать", ended by "Закончить".
  bool attemptOpen_ = false;
  QString attemptTest_;
  std::int64_t questionsInTest_ = 0;
  std::int64_t answered_ = 0;
  // With --exam: the helper that alone opens the test's files; the pair stays unused.
  std::unique_ptr<ExamClient> exam_;
};

}  // namespace runner
