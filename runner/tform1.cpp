#include "runner/tform1.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QPixmap>
#include <QRadioButton>
#include <algorithm>
#include <exception>

#include "runner/attemptlog.h"
#include "testfiles/ioerror.h"
#include "testfiles/questionorder.h"
#include "shell/aboutwindow.h"
#include "shell/commonlook.h"
#include "shell/errorbox.h"
#include "shell/exitprogram.h"
#include "shell/handler.h"
#include "shell/messagebox.h"
#include "shell/textbridge.h"
#include "resources/picture.h"
#include "ui_runner.h"

namespace runner {
namespace {

constexpr QSize kClientSize(451, 249);

// The question and the options are shown on one line each, so a text written over several
// lines (as files from elsewhere may hold it) reads whole instead of running under the
// controls below; the stored bytes, which the scoring compares, stay as they are.
QString OnOneLine(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// An option's text is shown as it stands on one line; a "&" is not a shortcut marker here.
QString ButtonText(const QString& text) {
  return OnOneLine(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Shows an option's text; a screen reader names the option by its number, then that text,
// so an option is named even before there is a text to show.
void ShowOption(QRadioButton* option, int number, const QString& text) {
  option->setText(ButtonText(text));
  const QString name = QStringLiteral("Вариант ответа %1").arg(number);
  option->setAccessibleName(text.isEmpty() ? name : name + QStringLiteral(": ") + text);
}

// The releases that make a push button run its handler: the mouse button's and Space's.
bool IsClickRelease(const QEvent& event) {
  if (event.type() == QEvent::MouseButtonRelease) return true;
  return event.type() == QEvent::KeyRelease &&
         static_cast<const QKeyEvent&>(event).key() == Qt::Key_Space;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(shell::StartOptions{}, parent) {}

TForm1::TForm1(const shell::StartOptions& options, QWidget* parent)
    : MainWindow(parent), ui_(std::make_unique<Ui::RunnerForm>()), options_(options) {
  shell::UseCommonFont(*this);
  ui_->setupUi(this);
  // The title picture comes from the pixels built into the program, not from a PNG the
  // form would decode at every start.
  const QImage title = resources::Picture(resources::baked::kTitleRunner);
  ui_->Image1->setPixmap(QPixmap::fromImage(title));
  shell::FitLabelsToText({ui_->Label1, ui_->Label2, ui_->Label3});
  resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
  move(shell::kMainWindowPosition);
  ui_->ClientArea->installEventFilter(this);
  for (QPushButton* button : {ui_->Button1, ui_->Button2, ui_->Button3}) {
    button->installEventFilter(this);
  }
  ShowOptions();
  ConnectHandlers();
  if (options_.exam) {
    exam_ = std::make_unique<ExamClient>(options_.examHelper.isEmpty() ? InstalledExamHelper()
                                                                       : options_.examHelper);
  }
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers() {
  // Every handler is guarded at its edge: a failure it lets through goes to the error box
  // without unwinding through Qt's code.
  using shell::Guarded;
  connect(ui_->N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
  connect(ui_->N4, &QAction::triggered, this, Guarded([this] { N4Click(); }));
  connect(ui_->N5, &QAction::triggered, this, Guarded([this] { N5Click(); }));
  connect(ui_->Button4, &QPushButton::clicked, this, Guarded([this] { Button4Click(); }));
  connect(ui_->Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
  connect(ui_->Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(ui_->Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  // An option's handler runs exactly when it becomes selected.
  connect(ui_->RadioButton1, &QRadioButton::toggled, this, Guarded([this](bool selected) {
            if (selected) RadioButton1Click();
          }));
  connect(ui_->RadioButton2, &QRadioButton::toggled, this, Guarded([this](bool selected) {
            if (selected) RadioButton2Click();
          }));
  connect(ui_->RadioButton3, &QRadioButton::toggled, this, Guarded([this](bool selected) {
            if (selected) RadioButton3Click();
          }));
}

void TForm1::N2Click() {
  ui_->Panel2->hide();
  ui_->Panel3->show();
}

void TForm1::Button4Click() {
  if (exam_) {
    exam_->Open(shell::FileName(ui_->Edit2->text()));
  } else {
    pair_.Open(shell::FileName(ui_->Edit2->text()));
  }
  deckDealt_ = false;
  ui_->Panel3->hide();
  ui_->Panel1->show();
  attemptOpen_ = false;
  // Opening a test ends the run in progress: the student starts again with "Начать",
  // which resets the score ("Закончить" stays off until then).
  ui_->Button3->setEnabled(true);
  ui_->Button1->setEnabled(true);
  ui_->Button2->setEnabled(false);
}

void TForm1::Button3Click() {
  Score = 0;
  try {
    if (exam_) {
      TakeExamQuestion(exam_->Start(shell::FileName(ui_->Edit2->text()), options_.shuffle));
    } else {
      pair_.Open(shell::FileName(ui_->Edit2->text()));
      deckDealt_ = false;
      ReadNextQuestion();
    }
    BeginAttempt();
    ShowCurrentQuestion();
    ui_->Button3->setEnabled(false);
    ui_->Button1->setEnabled(true);
    ui_->Button2->setEnabled(true);
  } catch (const ExamRefusal&) {
    // The exam's own refusals (its settings, the attempts used up) are the student's news.
    throw;
  } catch (const testfiles::IoError& error) {
    // A test that can't be opened or read starts nothing, without a word; one too large
    // to shuffle is said, or the student would wait for it.
    if (error.Code() == testfiles::kTooManyToShuffle) ShowTooLarge();
  } catch (const std::exception&) {
    // Nor does anything else go wrong aloud here.
  }
}

void TForm1::RadioButton1Click() { Choose(0); }
void TForm1::RadioButton2Click() { Choose(1); }
void TForm1::RadioButton3Click() { Choose(2); }

void TForm1::Button1Click() {
  ScoreChoice();
  try {
    ReadNextQuestion();
    ShowCurrentQuestion();
  } catch (const testfiles::IoError& error) {
    ui_->Button1->setEnabled(false);
    if (error.Code() == testfiles::kTooManyToShuffle) ShowTooLarge();
  } catch (const std::exception&) {
    // The end of the test, or a record that can't be read: nothing more to show.
    ui_->Button1->setEnabled(false);
  }
}

void TForm1::Button2Click() {
  ScoreChoice();
  // Recorded before the score is shown, so that a student who leaves the box open and
  // switches the computer off still has the attempt kept.
  const std::optional<QString> notSaved = exam_ ? FinishExamAttempt() : RecordFinishedAttempt();
  // An exam's score is known only once the helper has kept it.
  if (!exam_ || !notSaved) {
    shell::ShowMessageBox(QStringLiteral("Вы набрали: ") + QString::number(Score) +
                          QStringLiteral(" баллов"));
  }
  if (notSaved) shell::ShowErrorBox(*notSaved);
  ui_->Button2->setEnabled(false);
  ui_->Button1->setEnabled(false);
  ui_->Button3->setEnabled(true);
  if (!exam_) pair_.Close();
}

// Silence here would leave the student waiting for a test that never starts.
void TForm1::ShowTooLarge() {
  shell::ShowErrorBox(QStringLiteral("В тесте больше %1 вопросов: их нельзя перемешать. "
                                     "Попросите учителя разделить тест или запустите его без "
                                     "перемешивания.")
                          .arg(testfiles::kMostShuffledQuestions));
}

void TForm1::N4Click() { shell::OpenAboutWindow(this, QStringLiteral("info_test.txt")); }

void TForm1::N5Click() { shell::ExitProgram(); }

void TForm1::Panel1CanResize(int& /*newWidth*/, int& /*newHeight*/, bool& resize) {
  resize = false;
}

void TForm1::FormClose() {
  try {
    pair_.Close();
  } catch (const std::exception&) {
    // Closing a pair that isn't open, or only half open, is no news at the end.
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Qt presses a button on Enter only in dialogs, where one is the default; this window
  // has no default button, and Enter presses whichever has the focus.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  auto* button = qobject_cast<QPushButton*>(focusWidget());
  if (!enter || button == nullptr || !button->isEnabled()) {
    MainWindow::keyPressEvent(event);
    return;
  }
  button->click();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->ClientArea) {
    if (event->type() == QEvent::Resize) LayOutClientArea();
  } else if (IsClickRelease(*event)) {
    // Besides the client area only the question panel's push buttons are watched.
    PaintOnceAfterThisEvent(static_cast<QWidget*>(watched));
  }
  return MainWindow::eventFilter(watched, event);
}

void TForm1::PaintOnceAfterThisEvent(QWidget* button) {
  // A push button repaints itself at once when released, before its handler runs, and
  // the handler's changes paint it and the panel beneath it again. Held until the release
  // has been handled, its one paint comes with the handler's changes, as the handler left it.
  if (!button->updatesEnabled()) return;
  button->setUpdatesEnabled(false);
  QMetaObject::invokeMethod(
      button, [button] { button->setUpdatesEnabled(true); }, Qt::QueuedConnection);
}

void TForm1::LayOutClientArea() {
  const QSize client = ui_->ClientArea->size();
  if (!panel1Sized_) {
    panel1Sized_ = true;
    ui_->Panel1->setGeometry(0, 0, client.width(), client.height());
  } else {
    int width = client.width();
    int height = client.height();
    bool resize = true;
    Panel1CanResize(width, height, resize);
    if (resize) ui_->Panel1->resize(width, height);
  }
  ui_->Panel2->setGeometry(0, 0, client.width(), client.height());
  ui_->Image1->setGeometry(1, 1, client.width() - 2, client.height() - 2);
}

void TForm1::ShowCurrentQuestion() {
  ui_->Label1->setText(OnOneLine(shell::WindowText(CurrentQuestion.Question.Text())));
  ui_->Label1->adjustSize();
  shownOptions_ = {CurrentQuestion.Answer1.Text(), CurrentQuestion.Answer2.Text(),
                   CurrentQuestion.Answer3.Text()};
  ShowOptions();
  questionScored_ = false;
  ClearChoice();
}

void TForm1::ShowOptions() {
  const std::array<QRadioButton*, 3> options = {ui_->RadioButton1, ui_->RadioButton2,
                                                ui_->RadioButton3};
  for (std::size_t i = 0; i < options.size(); ++i) {
    ShowOption(options[i], static_cast<int>(i) + 1, shell::WindowText(shownOptions_[i]));
  }
}

void TForm1::ClearChoice() {
  shell::TurnOptionsOff({ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3});
  ui_->Edit1->clear();
  choice_.reset();
}

void TForm1::Choose(int option) {
  choice_ = shownOptions_[static_cast<std::size_t>(option)];
  ui_->Edit1->setText(shell::WindowText(*choice_));
}

void TForm1::ScoreChoice() {
  if (questionScored_) return;
  questionScored_ = true;
  if (exam_) {
    // The helper alone knows the key; it is told the option's place, never asked about it.
    const auto chosen = choice_ ? std::find(shownOptions_.begin(), shownOptions_.end(), *choice_)
                                : shownOptions_.end();
    exam_->Answer(
        chosen == shownOptions_.end() ? 0 : static_cast<int>(chosen - shownOptions_.begin()) + 1);
    return;
  }
  if (choice_) ++answered_;
  if (choice_ && *choice_ == CurrentKey.CorrectAnswer.Text()) ++Score;
}

// A pair opened afresh ("OK" or "Начать") is dealt anew at its first read, so a shuffled
// run meets the same edges as a plain one: "Далее" after "OK" shows a first question, and
// a test that cannot be read starts nothing.
void TForm1::ReadNextQuestion() {
  if (exam_) {
    TakeExamQuestion(exam_->Next());
    return;
  }
  if (!options_.shuffle) {
    pair_.ReadNext(CurrentQuestion, CurrentKey);
    return;
  }
  if (!deckDealt_) {
    deck_.Deal(pair_, options_.shuffleSeed ? *options_.shuffleSeed : testfiles::FreshSeed());
    deckDealt_ = true;
  }
  deck_.Next(pair_, CurrentQuestion, CurrentKey);
}

// Runs once the first question has been read: a test that cannot be started begins no
// attempt. The open files are asked for their count only when the attempt is to be recorded.
void TForm1::BeginAttempt() {
  attemptTest_ = ui_->Edit2->text();
  answered_ = 0;
  questionsInTest_ = 0;
  if (options_.shuffle) {
    questionsInTest_ = static_cast<std::int64_t>(deck_.Size());
  } else if (options_.results && !exam_) {
    questionsInTest_ = static_cast<std::int64_t>(pair_.WholePairs());
  }
  attemptOpen_ = true;
}

std::optional<QString> TForm1::RecordFinishedAttempt() {
  if (!options_.results || !attemptOpen_) return std::nullopt;
  attemptOpen_ = false;
  return RecordAttempt(*options_.results, {attemptTest_, Score, answered_, questionsInTest_});
}

void TForm1::TakeExamQuestion(const exam::QuestionTexts& texts) {
  CurrentQuestion.Question.Store(texts.question);
  CurrentQuestion.Answer1.Store(texts.options[0]);
  CurrentQuestion.Answer2.Store(texts.options[1]);
  CurrentQuestion.Answer3.Store(texts.options[2]);
}

std::optional<QString> TForm1::FinishExamAttempt() {
  const exam::Total total = exam_->Finish();
  Score = total.score;
  if (total.notSaved == 0) return std::nullopt;
  return QStringLiteral(
             "Результат экзамена не сохранён (ошибка %1), поэтому баллы не "
             "показаны. Сообщите учителю.")
      .arg(total.notSaved);
}

}  // namespace runner
