#include "shell/commandline.h"

#include <algorithm>
#include <cstdio>

#include <QCommandLineParser>

namespace shell {
namespace {

constexpr int kExitAnswered = 0;
// The usual code for a command line the program can't use.
constexpr int kExitUsage = 2;
// Help lines are wrapped to fit a terminal of the usual width.
constexpr qsizetype kHelpWidth = 79;

// One option as --help shows it; every text is the English of a catalogue entry.
struct OptionText {
  QStringList names;        // the short name first
  const char* valueName;    // nullptr for a switch
  const char* description;  // one sentence, wrapped when printed
};

const OptionText kFolder{{QStringLiteral("folder")}, "DIR",
                         "work in DIR (created when missing) instead of the folder \"Тесты\" in "
                         "your documents folder"};
const OptionText kHelp{{QStringLiteral("h"), QStringLiteral("help")}, nullptr,
                       "show this help and exit"};
const OptionText kVersion{{QStringLiteral("v"), QStringLiteral("version")}, nullptr,
                          "show the version and exit"};
// In the order --help lists them.
const OptionText* const kOptions[] = {&kFolder, &kHelp, &kVersion};

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

QCommandLineOption ParserOption(const OptionText& option) {
  if (!option.valueName) return QCommandLineOption(option.names);
  return QCommandLineOption(option.names, QString(), QString::fromUtf8(option.valueName));
}

// "-h, --help" or "--folder DIR", the value's name in the user's language.
QString Spelling(const OptionText& option, QLocale::Language language) {
  QStringList names;
  for (const QString& name : option.names) {
    names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
  }
  QString spelling = names.join(QStringLiteral(", "));
  if (option.valueName) {
    spelling += u' ' + Translated(QString::fromUtf8(option.valueName), language);
  }
  return spelling;
}

QString UsageLine(const QString& command, QLocale::Language language) {
  QString line = Translated(QStringLiteral("Usage:"), language) + u' ' + command;
  for (const OptionText* option : kOptions) {
    if (option->valueName) line += QStringLiteral(" [%1]").arg(Spelling(*option, language));
  }
  return line + u'\n';
}

// `text` broken at blanks into lines that fit kHelpWidth after `indent` columns; the first
// line's indent is already printed.
QString Wrapped(const QString& text, qsizetype indent) {
  QString wrapped;
  qsizetype column = indent;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    if (column > indent && column + 1 + word.size() > kHelpWidth) {
      wrapped += u'\n' + QString(indent, u' ');
      column = indent;
    } else if (column > indent) {
      wrapped += u' ';
      ++column;
    }
    wrapped += word;
    column += word.size();
  }
  return wrapped;
}

QString HelpText(const QString& command, const ProgramSummary& summary,
                 QLocale::Language language) {
  QStringList spellings;
  qsizetype widest = 0;
  for (const OptionText* option : kOptions) {
    spellings << Spelling(*option, language);
    widest = std::max(widest, spellings.last().size());
  }
  const qsizetype indent = 2 + widest + 2;
  QString text = UsageLine(command, language) +
                 Translated(QString::fromUtf8(summary.description), language) +
                 QStringLiteral("\n\n") + Translated(QStringLiteral("Options:"), language) + u'\n';
  for (qsizetype i = 0; i < spellings.size(); ++i) {
    text += QStringLiteral("  ") + spellings[i].leftJustified(widest + 2) +
            Wrapped(Translated(QString::fromUtf8(kOptions[i]->description), language), indent) +
            u'\n';
  }
  return text;
}

AnsweredExit Refuse(const QString& command, const QString& reason, QLocale::Language language) {
  Print(stderr, command + QStringLiteral(": ") + Translated(reason, language) + u'\n' +
                    UsageLine(command, language) +
                    Translated(QStringLiteral("Try '%1 --help' for more information."), language)
                        .arg(command) +
                    u'\n');
  return {kExitUsage};
}

}  // namespace

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

CommandLineOutcome ReadCommandLine(const QStringList& arguments, const ProgramSummary& summary,
                                   QLocale::Language language) {
  const QString command = QString::fromUtf8(summary.command);
  QCommandLineParser parser;
  const QCommandLineOption help = ParserOption(kHelp);
  const QCommandLineOption version = ParserOption(kVersion);
  const QCommandLineOption folder = ParserOption(kFolder);
  parser.addOptions({help, version, folder});
  if (!parser.parse(arguments)) return Refuse(command, parser.errorText(), language);
  if (!parser.positionalArguments().isEmpty()) {
    return Refuse(command,
                  Translated(QStringLiteral("unexpected argument '%1'"), language)
                      .arg(parser.positionalArguments().first()),
                  language);
  }
  if (parser.isSet(help)) {
    Print(stdout, HelpText(command, summary, language));
    return AnsweredExit{kExitAnswered};
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(command, QStringLiteral(QUIZ_VERSION)));
    return AnsweredExit{kExitAnswered};
  }
  StartOptions options;
  if (parser.isSet(folder)) {
    const QString dir = parser.value(folder);
    if (dir.isEmpty()) {
      return Refuse(command, QStringLiteral("--folder needs a folder name"), language);
    }
    options.folder = dir;
  }
  return options;
}

}  // namespace shell
