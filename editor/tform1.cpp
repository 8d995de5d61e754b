#include "editor/tform1.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <QCloseEvent>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStringList>
#include <QTimer>

#include "testfiles/ioerror.h"
#include "testfiles/othertestfiles.h"
#include "shell/aboutwindow.h"
#include "shell/commonlook.h"
#include "shell/exitprogram.h"
#include "shell/handler.h"
#include "shell/questionbox.h"
#include "shell/textbridge.h"
#include "resources/picture.h"
#include "editor/cp1251validator.h"
#include "ui_editor.h"

namespace editor {
namespace {

constexpr QSize kClientSize(485, 266);

void StoreField(testfiles::TextSlot& slot, const QString& text) {
  slot.Store(shell::SlotBytes(text));
}

// A file of the new test that is a file of another test says so by name, since
// replacing it spoils that other test; a file of another user of the system names that
// user, since in a shared folder it may be someone else's file planted under the name.
QString ReplaceQuestion(const std::string& testName) {
  const std::vector<testfiles::OtherTestFile> others = testfiles::FilesOfOtherTests(testName);
  const std::vector<testfiles::ForeignTestFile> foreign = testfiles::FilesOfOtherUsers(testName);
  if (others.empty() && foreign.empty()) {
    return QStringLiteral("Тест с таким названием уже существует. Заменить его?");
  }
  QStringList lines;
  for (const testfiles::OtherTestFile& other : others) {
    const QString kind = other.kind == testfiles::TestFileKind::Key
                             ? QStringLiteral("файл правильных ответов")
                             : QStringLiteral("файл вопросов");
    lines << QStringLiteral(
                 "Файл «%1» — %2 теста «%3». Если заменить его, тест «%3» будет испорчен.")
                 .arg(shell::TypedName(other.file), kind, shell::TypedName(other.otherTest));
  }
  for (const testfiles::ForeignTestFile& file : foreign) {
    lines << QStringLiteral("Файл «%1» принадлежит пользователю %2.")
                 .arg(shell::TypedName(file.file), QString::fromStdString(file.owner));
  }
  lines << QStringLiteral("Заменить?");
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : MainWindow(parent), ui_(std::make_unique<Ui::EditorForm>()) {
  shell::UseCommonFont(*this);
  ui_->setupUi(this);
  // The title picture comes from the pixels built into the program, not from a PNG the
  // form would decode at every start.
  const QImage title = resources::Picture(resources::baked::kTitleEditor);
  ui_->Image1->setPixmap(QPixmap::fromImage(title));
  shell::FitLabelsToText({ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4});
  // Only the title panel shows at start.
  ui_->Panel1->hide();
  ui_->Panel3->hide();
  LimitEntryFields();
  ConnectHandlers();

  ui_->ClientArea->setFixedSize(kClientSize);
  adjustSize();
  builtSize_ = size();
  setFixedSize(builtSize_);
  // The layout's own position is not applied to a top-level window by the loader.
  move(shell::kMainWindowPosition);
}

TForm1::~TForm1() = default;

void TForm1::LimitEntryFields() {
  auto* validator = new Cp1251Validator(this);
  for (QLineEdit* field : {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4}) {
    field->setMaxLength(static_cast<int>(testfiles::TextSlot::kCapacity));
    field->setValidator(validator);
  }
}

void TForm1::ConnectHandlers() {
  using shell::Guarded;
  connect(ui_->Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
  connect(ui_->Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(ui_->Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(ui_->N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
  connect(ui_->N5, &QAction::triggered, this, Guarded([this] { N5Click(); }));
  connect(ui_->N4, &QAction::triggered, this, Guarded([this] { N4Click(); }));
}

void TForm1::Button3Click() {
  const std::string testName = shell::FileName(ui_->Edit5->text());
  // Asked before anything changes, so "Нет" leaves the window and the files as they were;
  // replacing a test empties both of its files.
  if (testfiles::TestFilesExist(testName) &&
      !shell::ShowQuestionBox(this, ReplaceQuestion(testName))) {
    return;
  }
  ui_->Panel3->hide();
  CreatePair(testName);
  ui_->Panel1->show();
}

// Another editor holding the test is a refusal the teacher can act on, so it is said in
// the teacher's words; every other failure goes to the error box as it is.
void TForm1::CreatePair(const std::string& testName) {
  try {
    pair_.Create(testName);
  } catch (const testfiles::IoError& error) {
    if (error.Code() != testfiles::kLockViolation) throw;
    throw std::runtime_error(
        QStringLiteral("Файлы теста «%1» открыты в другом редакторе. Закройте тест там или "
                       "выберите другое название.")
            .arg(shell::TypedName(testName))
            .toStdString());
  }
}

void TForm1::Button1Click() {
  const QString question = ui_->Edit1->text();
  const QString answer1 = ui_->Edit2->text();
  const QString answer2 = ui_->Edit3->text();
  const QString answer3 = ui_->Edit4->text();
  // The key is the chosen answer as it stands now, not as it stood when it was chosen.
  const QString* key = ui_->RadioButton1->isChecked()   ? &answer1
                       : ui_->RadioButton2->isChecked() ? &answer2
                       : ui_->RadioButton3->isChecked() ? &answer3
                                                        : nullptr;
  if (key == nullptr) throw std::runtime_error("Не выбран правильный ответ");

  StoreField(CurrentQuestion.Question, question);
  StoreField(CurrentQuestion.Answer1, answer1);
  StoreField(CurrentQuestion.Answer2, answer2);
  StoreField(CurrentQuestion.Answer3, answer3);
  StoreField(CurrentKey.CorrectAnswer, *key);
  pair_.Append(CurrentQuestion, CurrentKey);

  ui_->Edit1->clear();
  ui_->Edit2->clear();
  ui_->Edit3->clear();
  ui_->Edit4->clear();
  shell::TurnOptionsOff({ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3});
}

void TForm1::N2Click() {
  ui_->Panel3->show();
  ui_->Panel2->hide();
}

void TForm1::N5Click() { shell::OpenAboutWindow(this, QStringLiteral("info.txt")); }

void TForm1::N4Click() { ExitKeepingTheTest(); }

void TForm1::Button2Click() { ExitKeepingTheTest(); }

// The Exit command ends the program without closing the pair, so the records appended
// are put on the disk first; a flush the system refuses is shown and the program stays,
// since the test might not survive a power cut.
void TForm1::ExitKeepingTheTest() {
  pair_.Flush();
  shell::ExitProgram();
}

void TForm1::FormCanResize(int& /*newWidth*/, int& /*newHeight*/, bool& resize) { resize = false; }

void TForm1::resizeEvent(QResizeEvent* event) {
  MainWindow::resizeEvent(event);
  if (!builtSize_.isValid() || event->size() == builtSize_) return;
  int width = event->size().width();
  int height = event->size().height();
  bool allowed = true;
  FormCanResize(width, height, allowed);
  // Qt tells of a size already taken, so a refusal, or an answer with another size, is
  // carried out afterwards: whatever size a window system imposes (maximising, for one)
  // the window takes back the size the handler answered.
  const QSize answered = allowed ? QSize(width, height) : builtSize_;
  if (answered == event->size()) return;
  QTimer::singleShot(0, this, [this, answered] { resize(answered); });
}

void TForm1::FormClose() {
  try {
    pair_.Close();
  } catch (const std::exception&) {
    // A pair never created, or one that fails to close, ends the program all the same.
  }
  emit formClosed();
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace editor
