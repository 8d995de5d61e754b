#include "shell/commandline.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QDir>

namespace shell {
namespace {

constexpr int kExitAnswered = 0;
// The usual code for a command line the program can't use.
constexpr int kExitUsage = 2;

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// The options after the command in the usage line.
QString UsageOptions(bool takesAttemptOptions) {
  QString options = QStringLiteral("[--folder DIR]");
  if (takesAttemptOptions) options += QStringLiteral(" [--results DIR] [--shuffle] [--shuffle-seed N]");
  return options;
}

// The runner's own options, for its help.
QString AttemptOptionsHelp() {
  return QStringLiteral(
      "  --results DIR  record each finished attempt in DIR/LOGIN.csv, a file of the\n"
      "                 student's own (time, login, full name, computer, test, score,\n"
      "                 questions answered and in the test); 'quizfile results DIR'\n"
      "                 reads the class's table\n"
      "  --shuffle      each attempt takes the questions, and each question's options,\n"
      "                 in a new random order\n"
      "  --shuffle-seed N\n"
      "                 as --shuffle, the order made from the number N every attempt\n");
}

QString HelpText(const QString& command, const ProgramSummary& summary,
                 bool takesAttemptOptions) {
  return QStringLiteral(
             "Usage: %1 %3\n"
             "%2\n"
             "\n"
             "Options:\n"
             "  --folder DIR   work in DIR (created when missing) instead of the folder\n"
             "                 \"Тесты\" in your documents folder\n"
             "%4"
             "  -h, --help     show this help and exit\n"
             "  -v, --version  show the version and exit\n")
      .arg(command, QString::fromUtf8(summary.description), UsageOptions(takesAttemptOptions),
           takesAttemptOptions ? AttemptOptionsHelp() : QString());
}

AnsweredExit Refuse(const QString& command, const QString& reason, bool takesAttemptOptions) {
  Print(stderr,
        QStringLiteral("%1: %2\nUsage: %1 %3\nTry '%1 --help' for more information.\n")
            .arg(command, reason, UsageOptions(takesAttemptOptions)));
  return {kExitUsage};
}

// Reads the runner's own options into `options`; returns the refusal, if any. The results
// folder is made absolute here, before the program moves into its working folder.
std::optional<QString> ReadAttemptOptions(const QCommandLineParser& parser,
                                          const QCommandLineOption& results,
                                          const QCommandLineOption& shuffle,
                                          const QCommandLineOption& shuffleSeed,
                                          StartOptions& options) {
  if (parser.isSet(results)) {
    const QString dir = parser.value(results);
    if (dir.isEmpty()) return QStringLiteral("--results needs a folder name");
    options.results = QDir(dir).absolutePath();
  }
  options.shuffle = parser.isSet(shuffle) || parser.isSet(shuffleSeed);
  if (parser.isSet(shuffleSeed)) {
    bool isNumber = false;
    const qulonglong seed = parser.value(shuffleSeed).toULongLong(&isNumber);
    if (!isNumber) return QStringLiteral("--shuffle-seed needs a whole number from 0 up");
    options.shuffleSeed = seed;
  }
  return std::nullopt;
}

}  // namespace

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

CommandLineOutcome ReadCommandLine(const QStringList& arguments, const ProgramSummary& summary,
                                   bool takesAttemptOptions) {
  const QString command = QString::fromUtf8(summary.command);
  const auto refuse = [&](const QString& reason) {
    return Refuse(command, reason, takesAttemptOptions);
  };
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  const QCommandLineOption folder(QStringLiteral("folder"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption results(QStringLiteral("results"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption shuffle(QStringLiteral("shuffle"));
  const QCommandLineOption shuffleSeed(QStringLiteral("shuffle-seed"), QString(), QStringLiteral("N"));
  parser.addOptions({help, version, folder});
  if (takesAttemptOptions) parser.addOptions({results, shuffle, shuffleSeed});
  if (!parser.parse(arguments)) return refuse(parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return refuse(
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(help)) {
    Print(stdout, HelpText(command, summary, takesAttemptOptions));
    return AnsweredExit{kExitAnswered};
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(command, QStringLiteral(QUIZ_VERSION)));
    return AnsweredExit{kExitAnswered};
  }
  StartOptions options;
  if (parser.isSet(folder)) {
    const QString dir = parser.value(folder);
    if (dir.isEmpty()) return refuse(QStringLiteral("--folder needs a folder name"));
    options.folder = dir;
  }
  if (!takesAttemptOptions) return options;
  if (const std::optional<QString> refusal =
          ReadAttemptOptions(parser, results, shuffle, shuffleSeed, options)) {
    return refuse(*refusal);
  }
  return options;
}

}  // namespace shell
