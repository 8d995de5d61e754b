/*
 * Feeds option lists to shell::ReadCommandLine and checks the outcome together with what was
 * printed. The outcome either carries start options for the window or an exit code, 0 for help and
 * version and 2 for a refusal. Read() wraps each call in a capture of both output streams, so
 * tests can tell answers on standard output from complaints on standard error. The same reader
 * serves the editor and the runner, and the flag given to Read() decides whether the runner's
 * extra options are known. The later tests repeat help and refusals in Russian.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QDir>

#include <QRegularExpression>

#include "shell/commandline.h"
#include "tests/support/casename.h"
#include "tests/support/qtprinters.h"

namespace {

const shell::ProgramSummary kSummary{"quizsmith-test", "The runner of multiple-choice tests."};

// One call's result: where the program goes next and the exact text it left on each stream.
struct Answer {
  shell::CommandLineOutcome outcome;
  std::string out;
  std::string err;
};

// `takesAttemptOptions`: read as the runner reads it, with --results and --shuffle. In
// English unless told, whatever the locale the suite runs under.
Answer Read(const QStringList& options, bool takesAttemptOptions = false,
            QLocale::Language language = QLocale::English) {
  // Googletest allows one capture per stream at a time, so each one started here must be ended
  // before Read() returns.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The call runs inside the initializer, between the start and the end of the capture. The first
  // list entry stands for the program's own path, as in argv, and isn't read as an option.
  Answer answer{
      shell::ReadCommandLine(QStringList{QStringLiteral("/usr/bin/quizsmith-test")} + options,
                             kSummary, takesAttemptOptions, language),
      {},
      {}};
  // Ends the capture and returns its text, so it can be asked only once; that is why the text is
  // kept in the answer.
  answer.out = testing::internal::GetCapturedStdout();
  answer.err = testing::internal::GetCapturedStderr();
  return answer;
}

// Empty when the program would go on to its window, so a comparison with 0 or 2 fails for that
// outcome too.
std::optional<int> ExitCodeOf(const shell::CommandLineOutcome& outcome) {
  if (const auto* answered = std::get_if<shell::AnsweredExit>(&outcome)) return answered->code;
  return std::nullopt;
}

struct AnsweredCase {
  const char* name;
  QStringList options;
  const char* firstOutLine;
};

void PrintTo(const AnsweredCase& answered, std::ostream* out) { *out << answered.name; }

class AnsweredOption : public testing::TestWithParam<AnsweredCase> {};

TEST_P(AnsweredOption, PrintsOnStandardOutputAndEndsWithZero) {
  const Answer answer = Read(GetParam().options);
  EXPECT_EQ(ExitCodeOf(answer.outcome), 0);
  // Only the first line is compared. Without a line break find() gives npos, and substr then takes
  // the whole text.
  EXPECT_EQ(answer.out.substr(0, answer.out.find('\n')), GetParam().firstOutLine);
  EXPECT_EQ(answer.err, "");
}

// The last case shows that help is answered even when a valid folder comes before it.
INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, AnsweredOption,
    testing::Values(AnsweredCase{"help", {"--help"}, "Usage: quizsmith-test [--folder DIR]"},
                    AnsweredCase{"h", {"-h"}, "Usage: quizsmith-test [--folder DIR]"},
                    AnsweredCase{"version", {"--version"}, "quizsmith-test 1.0.0.0"},
                    AnsweredCase{"v", {"-v"}, "quizsmith-test 1.0.0.0"},
                    AnsweredCase{"helpWinsOverFolder",
                                 {"--folder", "/tmp", "--help"},
                                 "Usage: quizsmith-test [--folder DIR]"}),
    support::CaseName());

TEST(CommandLineHelp, NamesEveryOptionAndWhatTheProgramIs) {
  const Answer answer = Read({"--help"});
  for (const char* part :
       {"The runner of multiple-choice tests.", "--folder DIR", "--help", "--version", "Тесты"}) {
    // The parts may stand anywhere, so the layout of the help can change without breaking this
    // test.
    EXPECT_NE(answer.out.find(part), std::string::npos) << part;
  }
}

struct RefusedCase {
  const char* name;
  QStringList options;
  const char* reason;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

class RefusedCommandLine : public testing::TestWithParam<RefusedCase> {};

// Nothing may reach standard output, so a script that reads it never takes a refusal for an
// answer.
TEST_P(RefusedCommandLine, GivesAShortUsageOnStandardErrorAndEndsWithTwo) {
  const Answer answer = Read(GetParam().options);
  EXPECT_EQ(ExitCodeOf(answer.outcome), 2);
  EXPECT_EQ(answer.out, "");
  EXPECT_NE(answer.err.find(GetParam().reason), std::string::npos) << answer.err;
  EXPECT_NE(answer.err.find("Usage: quizsmith-test [--folder DIR]\n"), std::string::npos)
      << answer.err;
}

// "--folder" at the end has no value at all, while "--folder=" has an empty one, and the two get
// different reasons. Qt's -platform would normally be accepted by a Qt program; here it is refused
// like any unknown option.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, RefusedCommandLine,
    testing::Values(RefusedCase{"unknownLong", {"--bogus"}, "Unknown option 'bogus'"},
                    RefusedCase{"unknownShort", {"-x"}, "Unknown option 'x'"},
                    RefusedCase{"qtOwnOption", {"-platform", "offscreen"}, "Unknown option"},
                    RefusedCase{
                        "folderWithoutValue", {"--folder"}, "Missing value after '--folder'"},
                    RefusedCase{"emptyFolder", {"--folder="}, "--folder needs a folder name"},
                    RefusedCase{"strayArgument", {"Образец"}, "unexpected argument 'Образец'"}),
    support::CaseName());

TEST(CommandLineFolder, GoesOnToTheWindowWithTheFolderInEitherSpelling) {
  // The value may follow as an argument of its own or after an equals sign; both must give the
  // same folder.
  for (const QStringList& options :
       {QStringList{"--folder", "/srv/Тесты"}, QStringList{"--folder=/srv/Тесты"}}) {
    const Answer answer = Read(options);
    // Asserted first, because std::get throws if the outcome holds an exit code instead.
    ASSERT_TRUE(std::holds_alternative<shell::StartOptions>(answer.outcome));
    EXPECT_EQ(std::get<shell::StartOptions>(answer.outcome).folder, QStringLiteral("/srv/Тесты"));
    EXPECT_EQ(answer.out + answer.err, "");
  }
}

TEST(CommandLineFolder, IsAbsentWithoutTheOption) {
  const Answer answer = Read({});
  ASSERT_TRUE(std::holds_alternative<shell::StartOptions>(answer.outcome));
  // No value at all, which differs from an empty folder name, so the caller can choose its own
  // default.
  EXPECT_FALSE(std::get<shell::StartOptions>(answer.outcome).folder.has_value());
}

// --- the runner's own options ---

const char* const kRunnerUsage =
    "Usage: quizsmith-test [--folder DIR] [--results DIR] [--shuffle] [--shuffle-seed N] "
    "[--exam]\n";

// Read as the runner reads it, so the options are known but not given; the optional ones must be
// empty and the switches off.
TEST(CommandLineAttemptOptions, AreAbsentWithoutTheOptions) {
  const Answer answer = Read({}, true);
  ASSERT_TRUE(std::holds_alternative<shell::StartOptions>(answer.outcome));
  const auto& options = std::get<shell::StartOptions>(answer.outcome);
  EXPECT_FALSE(options.results.has_value());
  EXPECT_FALSE(options.shuffle);
  EXPECT_FALSE(options.shuffleSeed.has_value());
  EXPECT_FALSE(options.exam);
}

TEST(CommandLineAttemptOptions, AnExamIsShuffledByTheHelperAndKeepsItsOwnResults) {
  const Answer exam = Read({"--exam", "--shuffle"}, true);
  ASSERT_TRUE(std::holds_alternative<shell::StartOptions>(exam.outcome)) << exam.err;
  EXPECT_TRUE(std::get<shell::StartOptions>(exam.outcome).exam);
  EXPECT_TRUE(std::get<shell::StartOptions>(exam.outcome).shuffle);
  // An exam may be combined with --shuffle, but each of these two options alone is enough to
  // refuse it.
  for (const QStringList& options :
       {QStringList{"--exam", "--results", "/tmp"}, QStringList{"--exam", "--shuffle-seed", "3"}}) {
    const Answer refused = Read(options, true);
    EXPECT_EQ(ExitCodeOf(refused.outcome), 2);
    EXPECT_NE(refused.err.find("--exam takes neither --results nor --shuffle-seed"),
              std::string::npos)
        << refused.err;
  }
  // Here the flag is left false, so --exam isn't known and the refusal has nothing to do with
  // other options.
  EXPECT_EQ(ExitCodeOf(Read({"--exam"}).outcome), 2) << "the editor has no exam";
}

TEST(CommandLineAttemptOptions, GoOnToTheWindowWithTheResultsFolderMadeAbsolute) {
  // The seed is 2^64 - 1, the largest value of 64 unsigned bits; reading it as a signed or
  // narrower number would fail. The folder is already absolute, while the results folder is
  // relative on purpose.
  const Answer answer = Read({"--folder", "/srv/школа/Тесты", "--results", "Результаты",
                              "--shuffle-seed", "18446744073709551615"},
                             true);
  ASSERT_TRUE(std::holds_alternative<shell::StartOptions>(answer.outcome)) << answer.err;
  const auto& options = std::get<shell::StartOptions>(answer.outcome);
  EXPECT_EQ(options.folder, QStringLiteral("/srv/школа/Тесты"));
  // The relative name is resolved against the folder in which the program was started.
  EXPECT_EQ(options.results, QDir::current().absoluteFilePath(QStringLiteral("Результаты")))
      << "before the program moves into its working folder";
  EXPECT_TRUE(options.shuffle) << "a seed means a shuffle";
  EXPECT_EQ(options.shuffleSeed, std::uint64_t{18446744073709551615u});
  // A shuffle without a seed leaves the seed empty, so that case can be told apart from a given
  // seed of 0.
  const Answer plain = Read({"--shuffle", "--results=/srv/Результаты/"}, true);
  const auto& plainOptions = std::get<shell::StartOptions>(plain.outcome);
  EXPECT_TRUE(plainOptions.shuffle);
  EXPECT_FALSE(plainOptions.shuffleSeed.has_value());
  // The trailing slash of the typed name is gone.
  EXPECT_EQ(plainOptions.results, QStringLiteral("/srv/Результаты"));
}

TEST(CommandLineAttemptOptions, AreNamedInTheRunnersHelpOnly) {
  const Answer runner = Read({"--help"}, true);
  // The usage line must open the help; the parts below may stand anywhere.
  EXPECT_TRUE(runner.out.starts_with(kRunnerUsage)) << runner.out;
  for (const char* part : {"--results DIR", "LOGIN.csv", "quizfile results", "--shuffle ",
                           "--shuffle-seed N", "--folder DIR"}) {
    EXPECT_NE(runner.out.find(part), std::string::npos) << part;
  }
  // Without the flag the same call reads as the editor, whose help must not offer the runner's
  // options.
  EXPECT_EQ(Read({"--help"}).out.find("--results"), std::string::npos);
}

TEST(CommandLineAttemptOptions, ARefusalShowsTheRunnersUsage) {
  // A seed has to be a whole number from 0 up, so both a word and -1 are refused with the same
  // reason. Each refusal must also show the runner's longer usage line, not the editor's.
  for (const auto& [options, reason] :
       {std::pair{QStringList{"--shuffle-seed", "seven"}, "--shuffle-seed needs a whole number"},
        std::pair{QStringList{"--shuffle-seed=-1"}, "--shuffle-seed needs a whole number"},
        std::pair{QStringList{"--results="}, "--results needs a folder name"},
        std::pair{QStringList{"--results"}, "Missing value after '--results'"}}) {
    const Answer answer = Read(options, true);
    EXPECT_EQ(ExitCodeOf(answer.outcome), 2) << reason;
    EXPECT_NE(answer.err.find(reason), std::string::npos) << answer.err;
    EXPECT_NE(answer.err.find(kRunnerUsage), std::string::npos) << answer.err;
  }
}

// Each of these is valid for the runner, so the refusal comes from the flag and not from the
// values.
TEST(CommandLineAttemptOptions, TheEditorRefusesThem) {
  for (const QStringList& options : {QStringList{"--results", "/tmp"}, QStringList{"--shuffle"},
                                     QStringList{"--shuffle-seed", "1"}}) {
    EXPECT_EQ(ExitCodeOf(Read(options).outcome), 2) << options.first().toStdString();
  }
}

bool HasCyrillic(const QString& text) {
  // Ё and ё lie outside the ranges А-Я and а-я in Unicode and have to be named on their own.
  return text.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]")));
}

TEST(CommandLineHelpInRussian, SaysEveryLineInRussian) {
  const Answer answer = Read({"--help"}, false, QLocale::Russian);
  const QStringList lines = QString::fromStdString(answer.out).split(u'\n', Qt::SkipEmptyParts);
  // Guards the indexing below and keeps the loops from passing on an almost empty help.
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines.first(), "Использование: quizsmith-test [--folder ПАПКА]");
  // The English description in kSummary comes out translated, so the catalogue is looked up for it
  // too.
  EXPECT_EQ(lines[1], "Программа прохождения тестов с выбором ответа.");
  // An option added without its catalogue entry would show its English description here.
  for (const QString& line : lines) EXPECT_TRUE(HasCyrillic(line)) << line.toStdString();
  // Lines must fit a terminal of 80 columns. The size is counted in QString units, one per
  // Cyrillic letter; UTF-8 bytes would count each twice.
  for (const QString& line : lines) EXPECT_LE(line.size(), 79) << line.toStdString();
}

TEST(CommandLineHelpInRussian, LeavesTheVersionAsItIs) {
  // The whole output is compared, line break included, so the version line stays the same for
  // scripts in either language.
  EXPECT_EQ(Read({"--version"}, false, QLocale::Russian).out, "quizsmith-test 1.0.0.0\n");
}

class RefusedInRussian : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedInRussian, TranslatesTheParsersWordsAndKeepsWhatWasTyped) {
  const Answer answer = Read(GetParam().options, false, QLocale::Russian);
  EXPECT_EQ(ExitCodeOf(answer.outcome), 2);
  // The whole text is compared, unlike in the English cases: program name with the reason, then
  // the usage, then the pointer to the help. An untranslated remainder or an extra line would
  // fail.
  EXPECT_EQ(answer.err, std::string("quizsmith-test: ") + GetParam().reason +
                            "\nИспользование: quizsmith-test [--folder ПАПКА]\n"
                            "Подробнее: «quizsmith-test --help».\n");
}

// "-xy" is read as two short options, x and y, and so gets the plural wording. In these cases the
// reasons in the parser's words end in a full stop, and the program's own reasons do not.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, RefusedInRussian,
    testing::Values(
        RefusedCase{"unknownLong", {"--bogus"}, "Неизвестный параметр «bogus»."},
        RefusedCase{"twoUnknown", {"-xy"}, "Неизвестные параметры: x, y."},
        RefusedCase{"folderWithoutValue", {"--folder"}, "Нет значения после «--folder»."},
        RefusedCase{"valueOfASwitch", {"--help=yes"}, "Лишнее значение после «--help»."},
        RefusedCase{"emptyFolder", {"--folder="}, "для --folder нужно имя папки"},
        RefusedCase{"strayArgument", {"Образец"}, "лишний аргумент «Образец»"}),
    support::CaseName());

TEST(CommandLineHelpInRussian, SaysTheRunnersOwnOptionsInRussianToo) {
  const Answer answer = Read({"--help"}, true, QLocale::Russian);
  const QStringList lines = QString::fromStdString(answer.out).split(u'\n', Qt::SkipEmptyParts);
  // first() needs a line to exist, so an empty help must stop the test here.
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(),
            "Использование: quizsmith-test [--folder ПАПКА] [--results ПАПКА] [--shuffle] "
            "[--shuffle-seed N] [--exam]");
  for (const QString& line : lines) EXPECT_TRUE(HasCyrillic(line)) << line.toStdString();
  const Answer refused = Read({"--shuffle-seed", "seven"}, true, QLocale::Russian);
  // Only the start of the reason is compared, which leaves room for an upper bound after the 0.
  EXPECT_NE(refused.err.find("для --shuffle-seed нужно целое число от 0"), std::string::npos)
      << refused.err;
}

}  // namespace
