#include "shell/application.h"

#include <utility>

#include "shell/errorbox.h"
#include "shell/exitrequest.h"

namespace shell {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  const int depth = ++dispatchDepth_;
  bool handled = true;
  try {
    handled = QApplication::notify(receiver, event);
  } catch (...) {
    // Only what a handler let through without a guard gets here.
    pending_ = std::current_exception();
    pendingDepth_ = depth;
  }
  --dispatchDepth_;
  // A failure belongs to the dispatch that ran its handler, not to one nested inside.
  if (pending_ && pendingDepth_ >= depth) Report(std::exchange(pending_, nullptr));
  return handled;
}

void Application::DeferFailure(std::exception_ptr failure) {
  if (dispatchDepth_ == 0) {
    Report(std::move(failure));
    return;
  }
  if (pending_) return;
  pending_ = std::move(failure);
  pendingDepth_ = dispatchDepth_;
}

void Application::Report(std::exception_ptr failure) {
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const ExitRequest&) {
    // exit(), not quit(): quit() would send close events, and the Exit command must not
    // run the main window's close handler. exit() also ends any nested loop of a box.
    exitRequested_ = true;
    QCoreApplication::exit(0);
  } catch (const std::exception& error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unexpected failure"));
  }
}

}  // namespace shell
