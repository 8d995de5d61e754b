// The application object of both programs: its event dispatch is the one place where a
// failure that escapes a handler is caught and shown in the error box.
#pragma once

#include <QApplication>

namespace shell {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // Dispatches the event; an exception that escapes it goes to the error box, and an
  // ExitProgram() request ends the event loop without closing the windows.
  bool notify(QObject* receiver, QEvent* event) override;

  // True once ExitProgram() has ended the event loop.
  bool exitRequested() const noexcept { return exitRequested_; }

 private:
  bool exitRequested_ = false;
};

}  // namespace shell
