// The application object of both programs: its event dispatch is the one place where a
// failure that escapes a handler is caught and shown in the error box.
#pragma once

#include <exception>

#include <QApplication>

namespace shell {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // Dispatches the event; an exception that escapes it goes to the error box, and an
  // ExitProgram() request ends the event loop without closing the windows.
  bool notify(QObject* receiver, QEvent* event) override;

  // True once ExitProgram() has ended the event loop.
  bool ExitRequested() const noexcept { return exitRequested_; }

  // Takes a failure caught at a handler's edge (see handler.h); the dispatch that ran
  // the handler reports it once it returns, as if the failure had escaped to it.
  void DeferFailure(std::exception_ptr failure);

 private:
  void Report(std::exception_ptr failure);

  bool exitRequested_ = false;
  int dispatchDepth_ = 0;
  std::exception_ptr pending_;
  int pendingDepth_ = 0;
};

}  // namespace shell
