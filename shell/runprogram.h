// The main routine both programs share: start-up, the event loop and shutdown.
#pragma once

#include <optional>

#include "shell/application.h"
#include "shell/commandline.h"

namespace shell {

// What sets one program apart at start-up.
struct ProgramIdentity {
  ProgramSummary summary;       // the installed command (also the windows' class), --help
  const char* desktopFileName;  // the desktop entry's id
  const char* icon;             // the window icon's picture in resources/images: "editor", "runner"
};

// Answers the command line and enters the working folder, all before any window system is
// needed. Returns the exit code when the program should end without a window.
std::optional<int> PrepareStart(int argc, char** argv, const ProgramIdentity& identity);

// Sets up what every window of the program shares: title, icon, version, desktop entry,
// Qt's own texts in Russian.
void PrepareApplication(Application& application, const ProgramIdentity& identity);

// Creates the main window, shows it, runs the event loop and shuts down; 0 after a run.
template <class TForm>
int RunProgram(int argc, char** argv, const ProgramIdentity& identity) {
  if (const std::optional<int> exitCode = PrepareStart(argc, argv, identity)) return *exitCode;
  Application application(argc, argv);
  PrepareApplication(application, identity);
  {
    TForm form;
    form.show();
    application.exec();
    // Leaving this scope destroys the window without a close event, so its close
    // handler runs only when the user closed it.
  }
  return 0;
}

}  // namespace shell
