#include "shell/commandline.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <vector>

#include <QCommandLineParser>
#include <QDir>

namespace shell {
namespace {

constexpr int kExitAnswered = 0;
// The usual code for a command line the program can't use.
constexpr int kExitUsage = 2;
// Help lines are wrapped to fit a terminal of the usual width.
constexpr qsizetype kHelpWidth = 79;

// Which programs know an option: both, or only the runner (the attempt options).
enum class Takers { kBoth, kRunner };

// One option as --help shows it; every text is the English of a catalogue entry.
struct OptionText {
  QStringList names;        // the short name first
  const char* valueName;    // nullptr for a switch
  const char* description;  // one sentence, wrapped when printed
  Takers takers = Takers::kBoth;
  bool inUsage = true;  // named in the usage line
};

const OptionText kFolder{{QStringLiteral("folder")},
                         "DIR",
                         "work in DIR (created when missing) instead of the folder \"Тесты\" in "
                         "your documents folder"};
const OptionText kResults{{QStringLiteral("results")},
                          "DIR",
                          "record each finished attempt in DIR/LOGIN.csv, a file of the "
                          "student's own (time, login, full name, computer, test, score, "
                          "questions answered and in the test); "
                          "'quizfile\u00a0results\u00a0DIR' reads the class's table",
                          Takers::kRunner};
const OptionText kShuffle{{QStringLiteral("shuffle")},
                          nullptr,
                          "each attempt takes the questions, and each question's options, in a "
                          "new random order",
                          Takers::kRunner};
const OptionText kShuffleSeed{{QStringLiteral("shuffle-seed")},
                              "N",
                              "as --shuffle, the order made from the number N every attempt",
                              Takers::kRunner};
const OptionText kExam{{QStringLiteral("exam")},
                       nullptr,
                       "take an exam: the test's files are opened, and the attempt scored and "
                       "recorded, by the exam helper alone, as /etc/quizsmith/exam.conf says",
                       Takers::kRunner};
const OptionText kHelp{{QStringLiteral("h"), QStringLiteral("help")},
                       nullptr,
                       "show this help and exit",
                       Takers::kBoth,
                       false};
const OptionText kVersion{{QStringLiteral("v"), QStringLiteral("version")},
                          nullptr,
                          "show the version and exit",
                          Takers::kBoth,
                          false};
// In the order --help lists them.
const OptionText* const kAllOptions[] = {&kFolder, &kResults, &kShuffle, &kShuffleSeed,
                                         &kExam,   &kHelp,    &kVersion};

// The options one program knows, in --help's order.
std::vector<const OptionText*> OptionsOf(bool takesAttemptOptions) {
  std::vector<const OptionText*> options;
  for (const OptionText* option : kAllOptions) {
    if (takesAttemptOptions || option->takers == Takers::kBoth) options.push_back(option);
  }
  return options;
}

// What one reading of the command line answers in: the command's name, the options it
// knows, the user's language.
struct Reading {
  QString command;
  std::vector<const OptionText*> options;
  QLocale::Language language;
};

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

QString UsageLine(const Reading& reading) {
  QString line = Translated(QStringLiteral("Usage:"), reading.language) + u' ' + reading.command;
  for (const OptionText* option : reading.options) {
    if (option->inUsage) line += QStringLiteral(" [%1]").arg(Spelling(*option, reading.language));
  }
  return line + u'\n';
}

// `text` broken at blanks into lines that fit kHelpWidth after `indent` columns; the first
// line's indent is already printed. A no-break space (U+00A0) keeps a command to type or a
// value's name with its neighbours, and is printed as a blank.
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
  return wrapped.replace(QChar(0x00A0), u' ');
}

QString HelpText(const Reading& reading, const ProgramSummary& summary) {
  QStringList spellings;
  qsizetype widest = 0;
  for (const OptionText* option : reading.options) {
    spellings << Spelling(*option, reading.language);
    widest = std::max(widest, spellings.last().size());
  }
  const qsizetype indent = 2 + widest + 2;
  QString text =
      UsageLine(reading) + Translated(QString::fromUtf8(summary.description), reading.language) +
      QStringLiteral("\n\n") + Translated(QStringLiteral("Options:"), reading.language) + u'\n';
  for (qsizetype i = 0; i < spellings.size(); ++i) {
    const QString description =
        Translated(QString::fromUtf8(reading.options[static_cast<std::size_t>(i)]->description),
                   reading.language);
    text += QStringLiteral("  ") + spellings[i].leftJustified(widest + 2) +
            Wrapped(description, indent) + u'\n';
  }
  return text;
}

AnsweredExit Refuse(const Reading& reading, const QString& reason) {
  Print(stderr,
        reading.command + QStringLiteral(": ") + Translated(reason, reading.language) + u'\n' +
            UsageLine(reading) +
            Translated(QStringLiteral("Try '%1 --help' for more information."), reading.language)
                .arg(reading.command) +
            u'\n');
  return {kExitUsage};
}

// Reads the runner's own options into `options`; returns the refusal, if any. The results
// folder is made absolute here, before the program moves into its working folder.
std::optional<QString> ReadAttemptOptions(const QCommandLineParser& parser,
                                          const QCommandLineOption& results,
                                          const QCommandLineOption& shuffle,
                                          const QCommandLineOption& shuffleSeed,
                                          const QCommandLineOption& exam, StartOptions& options) {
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
  options.exam = parser.isSet(exam);
  if (options.exam && (options.results || options.shuffleSeed)) {
    return QStringLiteral(
        "--exam takes neither --results nor --shuffle-seed: the exam helper "
        "keeps the results and deals the order");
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
                                   bool takesAttemptOptions, QLocale::Language language) {
  const Reading reading{QString::fromUtf8(summary.command), OptionsOf(takesAttemptOptions),
                        language};
  QCommandLineParser parser;
  const QCommandLineOption help = ParserOption(kHelp);
  const QCommandLineOption version = ParserOption(kVersion);
  const QCommandLineOption folder = ParserOption(kFolder);
  const QCommandLineOption results = ParserOption(kResults);
  const QCommandLineOption shuffle = ParserOption(kShuffle);
  const QCommandLineOption shuffleSeed = ParserOption(kShuffleSeed);
  const QCommandLineOption exam = ParserOption(kExam);
  parser.addOptions({help, version, folder});
  if (takesAttemptOptions) parser.addOptions({results, shuffle, shuffleSeed, exam});
  if (!parser.parse(arguments)) return Refuse(reading, parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return Refuse(
        reading,
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  }
  if (parser.isSet(help)) {
    Print(stdout, HelpText(reading, summary));
    return AnsweredExit{kExitAnswered};
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(reading.command, QStringLiteral(QUIZ_VERSION)));
    return AnsweredExit{kExitAnswered};
  }
  StartOptions options;
  if (parser.isSet(folder)) {
    const QString dir = parser.value(folder);
    if (dir.isEmpty()) return Refuse(reading, QStringLiteral("--folder needs a folder name"));
    options.folder = dir;
  }
  if (!takesAttemptOptions) return options;
  if (const std::optional<QString> refusal =
          ReadAttemptOptions(parser, results, shuffle, shuffleSeed, exam, options)) {
    return Refuse(reading, *refusal);
  }
  return options;
}

}  // namespace shell
