// The main routine both programs share: start-up, the event loop and shutdown.
#pragma once

#include <optional>
#include <type_traits>

#include "shell/application.h"
#include "shell/commandline.h"

namespace shell {

// What sets one program apart at start-up.
struct ProgramIdentity {
  ProgramSummary summary;       // the installed command (also the windows' class), --help
  const char* desktopFileName;  // the desktop entry's id
};

// Answers the command line and enters the working folder, all before any window system is
// needed. Returns the exit code when the program should end without a window. Given
// `attemptOptions`, the runner's own options are taken too and land there.
std::optional<int> PrepareStart(int argc, char** argv, const ProgramIdentity& identity,
                                StartOptions* attemptOptions = nullptr);

// Sets up what every window of the program shares: title, icon, version, desktop entry,
// Qt's own texts in Russian.
void PrepareApplication(Application& application, const ProgramIdentity& identity);

// Creates the main window, shows it, runs the event loop and shuts down; 0 after a run.
// A window made from the start options (the runner's) is given them.
template <class TForm>
int RunProgram(int argc, char** argv, const ProgramIdentity& identity) {
  constexpr bool kTakesOptions = std::is_constructible_v<TForm, const StartOptions&>;
  StartOptions options;
  if (const std::optional<int> exitCode =
          PrepareStart(argc, argv, identity, kTakesOptions ? &options : nullptr)) {
    return *exitCode;
  }
  Application application(argc, argv);
  PrepareApplication(application, identity);
  {
    std::optional<TForm> made;
    if constexpr (kTakesOptions) {
      made.emplace(options);
    } else {
      made.emplace();
    }
    TForm& form = *made;
    form.show();
    application.exec();
    // Leaving this scope destroys the window without a close event, so its close
    // handler runs only when the user closed it.
  }
  return 0;
}

}  // namespace shell
