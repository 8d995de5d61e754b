/*
 * Polls from a zero-interval timer for the active modal widget, which works even while the code
 * that opened the box is blocked in its exec(). Each new visible box uses up one answer: it is
 * described into the seen list, shown to the inspector if one is set, and only then clicked or
 * sent a key. Polling ends once the last answer is taken.
 */
#include "tests/support/modalcloser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace support {
namespace {

SeenBox Describe(QWidget* box) {
  SeenBox seen;
  seen.className = QString::fromLatin1(box->metaObject()->className());
  seen.title = box->windowTitle();
  for (QPushButton* button : box->findChildren<QPushButton*>()) {
    seen.buttons << button->text();
    if (button->isDefault()) seen.defaultButton = button->text();
  }
  if (auto* message = qobject_cast<QMessageBox*>(box)) {
    seen.text = message->text();
    seen.icon = message->icon();
    if (auto* escape = qobject_cast<QPushButton*>(message->escapeButton())) {
      seen.escapeButton = escape->text();
    }
    if (QPushButton* button = message->defaultButton()) seen.defaultButton = button->text();
    return seen;
  }
  QStringList texts;
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) texts << label->text();
  }
  seen.text = texts.join(QLatin1Char('\n'));
  return seen;
}

QPushButton* ButtonWithText(QWidget* box, const QString& text) {
  for (QPushButton* button : box->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

}  // namespace

ModalCloser::ModalCloser(std::vector<Answer> answers) : answers_(std::move(answers)) {
  // Reversed so that the next answer sits at the back: given A then B, the list holds B, A and
  // pop_back() removes A first.
  std::reverse(answers_.begin(), answers_.end());
  // Fires in whatever event loop runs next, the box's own nested loop included.
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &ModalCloser::Poll);
  if (!answers_.empty()) timer_.start();
}

void ModalCloser::Poll() {
  QWidget* box = QApplication::activeModalWidget();
  // A box still active on a later tick must not use up a second answer. The QPointer turns null
  // when its box is destroyed, so a new box at the same address still counts.
  if (box == nullptr || box == lastBox_ || !box->isVisible()) return;
  lastBox_ = box;
  const Answer answer = answers_.back();
  answers_.pop_back();
  // Stopped before the box is handled: the inspector or click may run events, and another Poll
  // would call back() on an empty list.
  if (answers_.empty()) timer_.stop();
  seen_.push_back(Describe(box));
  if (inspect_) inspect_(box);
  AnswerBox(box, answer);
}

void ModalCloser::AnswerBox(QWidget* box, const Answer& answer) {
  if (answer.button.isEmpty()) {
    QTest::keyClick(box, static_cast<Qt::Key>(answer.key));
    return;
  }
  QPushButton* button = ButtonWithText(box, answer.button);
  if (button == nullptr) {
    ADD_FAILURE() << "the box \"" << box->windowTitle().toStdString() << "\" has no button \""
                  << answer.button.toStdString() << '"';
    QTest::keyClick(box, Qt::Key_Escape);
    return;
  }
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace support
