// The application object of both programs: its event dispatch is the one place where a
// failure that escapes a handler is caught and shown in the error box.
//
// How a failure travels. A handler is connected through Guarded() (handler.h), which
// catches whatever the handler lets through, since Qt's own code around the handler must
// not be unwound, and hands it to DeferFailure(). The dispatch in notify() that ran the
// handler reports it once Qt's code has returned: Report() shows an exception's message
// in the error box (errorbox.h) and the program goes on. ExitProgram() (exitprogram.h)
// travels the same road as an ExitRequest, which Report() turns into the end of the event
// loop instead of a box. A failure that escapes an event handler with no guard reaches
// notify() directly and takes the same way from there.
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
