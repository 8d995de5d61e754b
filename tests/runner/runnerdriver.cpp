#include "tests/runner/runnerdriver.h"

#include "common/cp1251.h"
#include "tests/support/menuclick.h"
#include "tests/support/modalcloser.h"
#include "tests/support/typetext.h"
#include "common/testfilepair.h"

namespace runnertest {

void WriteTest(const std::string& name, const std::vector<Question>& questions) {
  common::TestFilePair pair;
  pair.Create(name);
  common::QuestionRecord record{};
  common::AnswerKeyRecord key{};
  for (const Question& q : questions) {
    record.Question.Store(q.text);
    record.Answer1.Store(q.answer1);
    record.Answer2.Store(q.answer2);
    record.Answer3.Store(q.answer3);
    key.CorrectAnswer.Store(q.key);
    pair.Append(record, key);
  }
  pair.Close();
}

std::string Cp(const char* utf8) { return common::Cp1251FromUtf8(utf8); }

QStringList CloseBoxesDuring(const std::function<void()>& action) {
  // More answers than any handler here opens boxes; the ones left over are never used.
  support::ModalCloser closer(std::vector<support::Answer>(4, support::Answer::Click("OK")));
  action();
  QStringList texts;
  for (const support::SeenBox& box : closer.seen()) texts << box.text;
  return texts;
}

RunnerWindow::RunnerWindow() : form_(std::make_unique<runner::TForm1>()) {
  form_->show();
  if (!QTest::qWaitForWindowExposed(form_.get())) throw std::runtime_error("window not shown");
}

QRadioButton* RunnerWindow::option(int number) {
  const std::string name = "RadioButton" + std::to_string(number);
  return get<QRadioButton>(name.c_str());
}

namespace {

QAction* ActionTitled(const QList<QAction*>& actions, const QString& title) {
  for (QAction* action : actions) {
    if (action->text() == title) return action;
  }
  throw std::runtime_error("no menu item " + title.toStdString());
}

}  // namespace

void RunnerWindow::ChooseMenu(const QString& barTitle, const QString& item) {
  QMenuBar* bar = form_->menuBar();
  QAction* top = ActionTitled(bar->actions(), barTitle);
  if (top->menu() == nullptr) throw std::runtime_error("no drop-down " + barTitle.toStdString());
  support::ChooseMenuCommand(bar, top, ActionTitled(top->menu()->actions(), item));
}

void RunnerWindow::ChooseOpen() { ChooseMenu(QStringLiteral("Тест"), QStringLiteral("Открыть")); }

void RunnerWindow::ClickBarItem(const QString& title) {
  QMenuBar* bar = form_->menuBar();
  support::ClickMenuBarItem(bar, ActionTitled(bar->actions(), title));
}

void RunnerWindow::TypeName(const QString& name) {
  support::ReplaceText(get<QLineEdit>("Edit2"), name);
}

QStringList RunnerWindow::Press(const char* name) {
  QPushButton* pushButton = button(name);
  return CloseBoxesDuring([pushButton] { QTest::mouseClick(pushButton, Qt::LeftButton); });
}

void RunnerWindow::Choose(int number) {
  QRadioButton* button = option(number);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QStringList RunnerWindow::optionTexts() {
  return {option(1)->text(), option(2)->text(), option(3)->text()};
}

QString RunnerWindow::selection() {
  QString marks;
  for (int number = 1; number <= 3; ++number) marks += option(number)->isChecked() ? '1' : '0';
  return marks;
}

QString RunnerWindow::pushButtons() {
  QStringList states;
  for (const char* name : {"Button3", "Button1", "Button2"}) {
    states << (button(name)->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
  }
  return states.join(QLatin1Char(' '));
}

QStringList RunnerWindow::OpenTest(const QString& name) {
  ChooseOpen();
  TypeName(name);
  return Press("Button4");
}

QStringList RunnerWindow::StartTest(const QString& name) {
  QStringList boxes = OpenTest(name);
  return boxes + Press("Button3");
}

QStringList RunnerWindow::TakeTest(const QString& name, const std::vector<int>& choices) {
  QStringList boxes = StartTest(name);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] != 0) Choose(choices[i]);
    boxes += Press(i + 1 < choices.size() ? "Button1" : "Button2");
  }
  return boxes;
}

}  // namespace runnertest
