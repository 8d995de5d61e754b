// The main routine both programs share: start-up, the event loop and shutdown.
#pragma once

#include <optional>
#include <type_traits>

#include <QString>

#include "shell/application.h"
#include "shell/commandline.h"
#include "resources/programicon.h"

namespace shell {

// What sets one program apart at start-up.
struct ProgramIdentity {
  ProgramSummary summary;            // the installed command (also the windows' class), --help
  const char* desktopFileName;       // the desktop entry's id
  const resources::IconSizes* icon;  // the window icon
};

// How a program ends before its main window: with the code of a command line it answered,
// or, when its working folder can't be used, with 1 after the error box has said why.
struct EarlyExit {
  int code;
  std::optional<QString> failure;  // for the error box
};

// Answers the command line and enters the working folder, all before any window system is
// needed. Returns how the program ends when it should end without its main window. Given
// `attemptOptions`, the runner's own options are taken too and land there.
std::optional<EarlyExit> PrepareStart(int argc, char** argv, const ProgramIdentity& identity,
                                      StartOptions* attemptOptions = nullptr);

// Shows the early exit's failure in the error box, where it has one; returns its code.
int ReportEarlyExit(const EarlyExit& exit);

// Sets up what every window of the program shares: title, icon, version, desktop entry,
// Qt's own texts in Russian.
void PrepareApplication(Application& application, const ProgramIdentity& identity);

// Creates the main window, shows it, runs the event loop and shuts down; 0 after a run.
// A window made from the start options (the runner's) is given them.
template <class TForm>
int RunProgram(int argc, char** argv, const ProgramIdentity& identity) {
  constexpr bool kTakesOptions = std::is_constructible_v<TForm, const StartOptions&>;
  StartOptions options;
  const std::optional<EarlyExit> early =
      PrepareStart(argc, argv, identity, kTakesOptions ? &options : nullptr);
  // --help and --version answer without a display; a failure is shown in the error box,
  // since a program started from the menu has nobody reading its standard error.
  if (early && !early->failure) return early->code;
  Application application(argc, argv);
  PrepareApplication(application, identity);
  if (early) return ReportEarlyExit(*early);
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
