#include "application.h"

#include <exception>

#include "errorbox.h"
#include "exitrequest.h"
#include "ioerror.h"

namespace shell {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const ExitRequest&) {
    // exit(), not quit(): quit() would send close events, and the Exit command must not
    // run the main window's close handler. exit() also ends any nested loop of a box.
    exitRequested_ = true;
    QCoreApplication::exit(0);
  } catch (const quiz::IoError& error) {
    ShowErrorBox(QString::fromStdString(error.Message()));
  } catch (const std::exception& error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unexpected failure"));
  }
  return true;
}

}  // namespace shell
