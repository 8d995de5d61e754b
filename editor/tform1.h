// The editor's main window: names a new test, then appends its questions one at a time.
#pragma once

#include <memory>
#include <string>

#include <QSize>

#include "testfiles/records.h"
#include "testfiles/testfilepair.h"
#include "shell/mainwindow.h"

namespace Ui {
class EditorForm;
}

namespace editor {

class TForm1 : public shell::MainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

 signals:
  // Emitted by the close handler once it has closed the pair.
  void formClosed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Button3Click();
  void CreatePair(const std::string& testName);
  void Button1Click();
  void N2Click();
  void N5Click();
  void N4Click();
  void Button2Click();
  void ExitKeepingTheTest();
  // Refuses every size change of the window once it is built. It keeps the resize
  // request's in/out form (the proposed size, the answer, yes on entry) because the
  // window's behaviour is described in that form; resizeEvent asks it on every change.
  void FormCanResize(int& newWidth, int& newHeight, bool& resize);
  void FormClose();

  void ConnectHandlers();
  void LimitEntryFields();

  std::unique_ptr<Ui::EditorForm> ui_;
  QSize builtSize_;
  testfiles::TestFilePair pair_;
  // Members, not locals of "Далее", and never cleared: a text stored into a slot leaves
  // the bytes after it as they were, so each record written carries the leftovers of the
  // longer texts before it, byte for byte as the test files always have. All zero at start.
  testfiles::QuestionRecord CurrentQuestion{};
  testfiles::AnswerKeyRecord CurrentKey{};
};

}  // namespace editor
