#include "shell/commandline.h"

#include <cstdio>

#include <QCommandLineParser>

namespace shell {
namespace {

constexpr int kExitAnswered = 0;
// The usual code for a command line the program can't use.
constexpr int kExitUsage = 2;

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

QString HelpText(const QString& command, const ProgramSummary& summary) {
  return QStringLiteral(
             "Usage: %1 [--folder DIR]\n"
             "%2\n"
             "\n"
             "Options:\n"
             "  --folder DIR   work in DIR (created when missing) instead of the folder\n"
             "                 \"Тесты\" in your documents folder\n"
             "  -h, --help     show this help and exit\n"
             "  -v, --version  show the version and exit\n")
      .arg(command, QString::fromUtf8(summary.description));
}

AnsweredExit Refuse(const QString& command, const QString& reason) {
  Print(stderr,
        QStringLiteral("%1: %2\nUsage: %1 [--folder DIR]\nTry '%1 --help' for more information.\n")
            .arg(command, reason));
  return {kExitUsage};
}

}  // namespace

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

CommandLineOutcome ReadCommandLine(const QStringList& arguments, const ProgramSummary& summary) {
  const QString command = QString::fromUtf8(summary.command);
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  const QCommandLineOption folder(QStringLiteral("folder"), QString(), QStringLiteral("DIR"));
  parser.addOptions({help, version, folder});
  if (!parser.parse(arguments)) return Refuse(command, parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return Refuse(
        command,
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(help)) {
    Print(stdout, HelpText(command, summary));
    return AnsweredExit{kExitAnswered};
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(command, QStringLiteral(QUIZ_VERSION)));
    return AnsweredExit{kExitAnswered};
  }
  StartOptions options;
  if (parser.isSet(folder)) {
    const QString dir = parser.value(folder);
    if (dir.isEmpty()) return Refuse(command, QStringLiteral("--folder needs a folder name"));
    options.folder = dir;
  }
  return options;
}

}  // namespace shell
