#include "shell/runprogram.h"

#include <cstdio>
#include <utility>

#include <QLibraryInfo>
#include <QTranslator>

#include "shell/applicationtitle.h"
#include "shell/errorbox.h"
#include "shell/installlayout.h"
#include "shell/workingfolder.h"
#include "resources/programicon.h"

namespace shell {
namespace {

constexpr int kExitCannotStart = 1;

// The interface is Russian whatever the system's language, and so are the texts Qt draws
// itself: context menus of the entry fields, standard buttons.
void LoadQtRussianTexts(Application& application) {
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

}  // namespace

std::optional<EarlyExit> PrepareStart(int argc, char** argv, const ProgramIdentity& identity,
                                      StartOptions* attemptOptions) {
  // No options: the program starts exactly as it always has.
  std::optional<QString> requestedFolder;
  if (argc > 1) {
    const CommandLineOutcome outcome =
        ReadCommandLine(ArgumentsOf(argc, argv), identity.summary, attemptOptions != nullptr);
    if (const auto* answered = std::get_if<AnsweredExit>(&outcome)) {
      return EarlyExit{answered->code, std::nullopt};
    }
    requestedFolder = std::get<StartOptions>(outcome).folder;
    if (attemptOptions != nullptr) *attemptOptions = std::get<StartOptions>(outcome);
  }
  const std::optional<QString> dataFolder = InstalledDataFolder();
  const std::optional<QString> folder = ChooseWorkFolder(requestedFolder, dataFolder);
  if (!folder) return std::nullopt;
  if (std::optional<QString> failure = EnterWorkFolder(*folder, dataFolder)) {
    // Said on standard error too, for whoever started the program from a terminal.
    std::fprintf(stderr, "%s: %s\n", identity.summary.command, failure->toLocal8Bit().constData());
    return EarlyExit{kExitCannotStart, std::move(failure)};
  }
  return std::nullopt;
}

int ReportEarlyExit(const EarlyExit& exit) {
  if (exit.failure) ShowErrorBox(*exit.failure);
  return exit.code;
}

void PrepareApplication(Application& application, const ProgramIdentity& identity) {
  ApplicationTitle();
  application.setWindowIcon(resources::ProgramIcon(*identity.icon));
  application.setApplicationVersion(QStringLiteral(QUIZ_VERSION));
  // The class of every window (WM_CLASS on X11), which the desktop entry's StartupWMClass
  // names so that a taskbar groups the windows with their launcher.
  QCoreApplication::setApplicationName(QString::fromUtf8(identity.summary.command));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.desktopFileName));
  LoadQtRussianTexts(application);
}

}  // namespace shell
