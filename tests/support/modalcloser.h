// Answers the modal boxes a handler opens, so a test goes on past their exec() and can
// check what the user was shown.
#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace support {

// What one modal box showed before it was answered.
struct SeenBox {
  QString className;      // "QMessageBox", "QDialog", ...
  QString title;          // the window title
  QString text;           // a message box's text, otherwise its labels' texts, one a line
  int icon = 0;           // QMessageBox::Icon of a message box, 0 for other boxes
  QStringList buttons;    // the push buttons' texts, in the box's order
  QString defaultButton;  // the text of the button Enter presses, if any
  QString escapeButton;   // a message box's Esc button text, if any
};

// How to answer a box: click the push button with `button` as its text, or, when
// `button` is empty, press `key` in it.
struct Answer {
  QString button;
  int key = 0;

  static Answer Click(const QString& buttonText) { return {buttonText, 0}; }
  static Answer Press(int keyCode) { return {QString(), keyCode}; }
};

// From construction on, answers each modal box that appears with the next answer, in
// order, until the answers run out. A box whose answer names no button of it fails the
// running test and is closed with Esc, so the test goes on to report what else it finds.
class ModalCloser : public QObject {
 public:
  explicit ModalCloser(std::vector<Answer> answers);
  explicit ModalCloser(const QString& buttonText) : ModalCloser({Answer::Click(buttonText)}) {}

  // Runs `inspect` on each box while it is shown, before it is answered.
  void SetInspector(std::function<void(QWidget*)> inspect) { inspect_ = std::move(inspect); }

  const std::vector<SeenBox>& Seen() const { return seen_; }

 private:
  void Poll();
  void AnswerBox(QWidget* box, const Answer& answer);

  std::vector<Answer> answers_;
  std::vector<SeenBox> seen_;
  QPointer<QWidget> lastBox_;
  std::function<void(QWidget*)> inspect_;
  QTimer timer_;
};

}  // namespace support
