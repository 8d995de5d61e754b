#include "tests/support/guitestmain.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "shell/application.h"

namespace support {
namespace {

shell::Application* application = nullptr;
QtMessageHandler previousHandler = nullptr;

// The offscreen platform reports every window-manager hint it can't act on.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QStringLiteral("This plugin does not support"))) {
    return;
  }
  previousHandler(type, context, text);
}

}  // namespace

shell::Application& TestApplication() { return *application; }

int RunLoop(std::function<void()> start) {
  QTimer::singleShot(0, application, std::move(start));
  return application->exec();
}

int RunGuiTests(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  previousHandler = qInstallMessageHandler(QuietOffscreenNotes);
  shell::Application app(argc, argv);
  application = &app;
  const int result = RUN_ALL_TESTS();
  application = nullptr;
  return result;
}

}  // namespace support

// Windows under test are real windows in the real application, on no screen at all.
int main(int argc, char** argv) { return support::RunGuiTests(argc, argv); }
