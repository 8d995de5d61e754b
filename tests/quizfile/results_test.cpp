// quizfile results over a folder of students' files as the runner leaves them: the table,
// the CSV for a spreadsheet, and the lines and files it will not count.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "results/attemptcsv.h"
#include "results/resultslog.h"
#include "tests/quizfile/quizfiletesting.h"
#include "tests/support/childprocess.h"
#include "tests/support/files.h"
#include "tests/support/memorylimit.h"
#include "tests/support/tempfolder.h"

namespace {

using quizfiletesting::RunQuizfile;
using results::Attempt;

Attempt At(std::string time, std::string login, std::string name, std::string test,
           std::int64_t score) {
  return {std::move(time), std::move(login), std::move(name), "pc", std::move(test), score, 5, 5};
}

class QuizfileResults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The students are accounts every system has, each file its own account's: Ivanov
    // (daemon) twice at algebra, the last attempt the worse, once at geometry, and a line
    // a torn copy left (line 4); Petrov (bin) once, and a line of his forged into Ivanov's
    // file (line 6); Sidorov (sys) once.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give each student's file to its account";
    Write("daemon.csv",
          std::string(results::kHeaderLine) +
              Line(At("2026-09-01T09:15:00+03:00", "daemon", "Иванов Иван", "Алгебра", 4)) +
              Line(At("2026-09-01T09:40:00+03:00", "daemon", "Иванов Иван", "Геометрия", 3)) +
              "\"2026-09-01T09:50:00+03:00\",\"daemon\",\"Ива\n" +
              Line(At("2026-09-01T10:05:00+03:00", "daemon", "Иванов Иван", "Алгебра", 2)) +
              Line(At("2026-09-01T10:06:00+03:00", "bin", "Петров Пётр", "Алгебра", 5)));
    Write("bin.csv", std::string(results::kHeaderLine) +
                         Line(At("2026-09-01T09:20:00+03:00", "bin", "Петров Пётр", "Алгебра", 3)));
    Write("sys.csv", Line(At("2026-09-01T09:25:00+03:00", "sys", "Сидоров Сидор", "Алгебра", 5)));
    Write("notes.txt", "not a student's file");
  }

  static std::string Line(const Attempt& attempt) { return results::AttemptLine(attempt); }
  // Writes the file `name` as the account named by its stem.
  void Write(const std::string& name, const std::string& text) {
    const std::string path = folder.Path(name);
    support::WriteWholeFile(path, text);
    if (const struct passwd* account = getpwnam(name.substr(0, name.find('.')).c_str())) {
      ASSERT_EQ(chown(path.c_str(), account->pw_uid, account->pw_gid), 0) << name;
    }
  }
  quizfiletesting::RunResult Run(const std::vector<std::string>& arguments) {
    return RunQuizfile(arguments, folder.Path().string());
  }

  support::TempFolder folder;
};

TEST_F(QuizfileResults, TableHasARowPerStudentAndTestSortedByTestThenNameAndNamesWhatItSkips) {
  std::filesystem::create_symlink("/etc/passwd", folder.Path("sidorov.csv"));
  // Made by root under a student's name before the student ever finished a test.
  support::WriteWholeFile(folder.Path("nobody.csv"),
                          Line(At("2026-09-01T09:00:00+03:00", "nobody", "Никто", "Алгебра", 5)));
  const auto result = Run({"results", "."});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "login   full name      test       attempts  last score  last time                  best "
      "score\n"
      "daemon  Иванов Иван    Алгебра    2         2           2026-09-01T10:05:00+03:00  4\n"
      "bin     Петров Пётр    Алгебра    1         3           2026-09-01T09:20:00+03:00  3\n"
      "sys     Сидоров Сидор  Алгебра    1         5           2026-09-01T09:25:00+03:00  5\n"
      "daemon  Иванов Иван    Геометрия  1         3           2026-09-01T09:40:00+03:00  3\n");
  EXPECT_EQ(result.err,
            "./daemon.csv:4: not a line of an attempt; skipped\n"
            "./daemon.csv:6: not a line of an attempt; skipped\n"
            "./nobody.csv: belongs to the account \"root\", not to \"nobody\"; skipped\n"
            "./sidorov.csv: not a regular file; skipped\n");
}

TEST_F(QuizfileResults, CsvForASpreadsheetQuotesEveryFieldAndDisarmsFormulas) {
  Write("nobody.csv", Line(At("2026-09-01T11:00:00+03:00", "nobody", "=HYPERLINK(\"x\"), \"Коз\"",
                              "Алгебра", 1)) +
                          Line(At("2026-09-01T11:10:00+03:00", "nobody", "+7 900", "@Тест", 2)));
  const auto result =
      Run({"results", folder.Path().string(), "--test", "Алгебра", "--format", "csv"});
  EXPECT_EQ(result.status, 1) << "daemon.csv still has its damaged lines";
  EXPECT_EQ(
      result.out,
      "\"login\",\"full name\",\"test\",\"attempts\",\"last score\",\"last time\",\"best "
      "score\"\r\n"
      "\"nobody\",\"'=HYPERLINK(\"\"x\"\"), \"\"Коз\"\"\",\"Алгебра\",\"1\",\"1\","
      "\"2026-09-01T11:00:00+03:00\",\"1\"\r\n"
      "\"daemon\",\"Иванов Иван\",\"Алгебра\",\"2\",\"2\",\"2026-09-01T10:05:00+03:00\",\"4\"\r\n"
      "\"bin\",\"Петров Пётр\",\"Алгебра\",\"1\",\"3\",\"2026-09-01T09:20:00+03:00\",\"3\"\r\n"
      "\"sys\",\"Сидоров Сидор\",\"Алгебра\",\"1\",\"5\",\"2026-09-01T09:25:00+03:00\",\"5\"\r\n");
}

// A Russian spreadsheet opens CSV as Windows-1251 split at ';' unless the file says
// otherwise: the byte-order mark and ';' that export --excel writes too.
TEST_F(QuizfileResults, CsvForARussianSpreadsheetWithExcel) {
  const auto result =
      Run({"results", folder.Path().string(), "--test", "Алгебра", "--format", "csv", "--excel"});
  EXPECT_EQ(result.out.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(result.out.find("\r\n\"sys\";\"Сидоров Сидор\";\"Алгебра\";\"1\";\"5\";"
                            "\"2026-09-01T09:25:00+03:00\";\"5\"\r\n"),
            std::string::npos)
      << result.out;
  const auto table = Run({"results", folder.Path().string(), "--excel"});
  EXPECT_EQ(table.status, 2);
  EXPECT_EQ(table.err, "quizfile: --excel is for --format csv only\n");
}

TEST_F(QuizfileResults, ReadsWhatTheRunnerWritesAndRefusesAMissingFolder) {
  const std::string own = folder.Path("own");
  std::filesystem::create_directory(own);
  results::AppendAttempt(own, At("2026-09-01T12:00:00Z", "", "", "Алгебра", 4));
  results::AppendAttempt(own, At("2026-09-01T12:30:00Z", "", "", "Алгебра", 5));
  const results::Student me = results::CurrentStudent();
  const auto result = Run({"results", "own", "--format", "csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\"" + me.login + "\",\"" + me.fullName +
                            "\",\"Алгебра\",\"2\",\"5\",\"2026-09-01T12:30:00Z\",\"5\"\r\n"),
            std::string::npos)
      << result.out;
  const auto missing = Run({"results", "missing"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("missing"), std::string::npos) << missing.err;
}

// An exam's results folder as the helper leaves it: the finished attempts, and each
// student's starts in "started". Ivanov (daemon) began algebra at 09:00, quit, began again
// at 09:05 and finished at 09:20; Petrov (bin) began at 09:10 and never finished.
class QuizfileExamResults : public QuizfileResults {
 protected:
  void SetUp() override {
    QuizfileResults::SetUp();
    if (IsSkipped()) return;
    std::filesystem::remove(folder.Path("bin.csv"));
    std::filesystem::remove(folder.Path("sys.csv"));
    Write("daemon.csv",
          std::string(results::kHeaderLine) +
              Line(At("2026-09-01T09:20:00+03:00", "daemon", "Иванов Иван", "Алгебра", 4)));
    std::filesystem::create_directory(folder.Path("started"));
    WriteAs("started/daemon.csv", "daemon",
            std::string(results::kHeaderLine) +
                Line(At("2026-09-01T09:00:00+03:00", "daemon", "Иванов Иван", "Алгебра", 0)) +
                Line(At("2026-09-01T09:05:00+03:00", "daemon", "Иванов Иван", "Алгебра", 0)));
    WriteAs("started/bin.csv", "bin",
            std::string(results::kHeaderLine) +
                Line(At("2026-09-01T09:10:00+03:00", "bin", "Петров Пётр", "Алгебра", 0)));
  }
  void WriteAs(const std::string& name, const char* login, const std::string& text) {
    const std::string path = folder.Path(name);
    support::WriteWholeFile(path, text);
    const struct passwd* account = getpwnam(login);
    ASSERT_NE(account, nullptr) << login;
    ASSERT_EQ(chown(path.c_str(), account->pw_uid, account->pw_gid), 0) << name;
  }
};

TEST_F(QuizfileExamResults, EachAttemptShowsItsStartBesideItsFinishAndTheUnfinishedToo) {
  const auto result = Run({"results", "."});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(
      result.out,
      "login   full name    test     started                    finished                   score\n"
      "daemon  Иванов Иван  Алгебра  2026-09-01T09:00:00+03:00  not finished\n"
      "daemon  Иванов Иван  Алгебра  2026-09-01T09:05:00+03:00  2026-09-01T09:20:00+03:00  4\n"
      "bin     Петров Пётр  Алгебра  2026-09-01T09:10:00+03:00  not finished\n");
  const auto csv = Run({"results", ".", "--format", "csv", "--excel"});
  EXPECT_EQ(csv.out,
            "\xEF\xBB\xBF\"login\";\"full name\";\"test\";\"started\";\"finished\";\"score\"\r\n"
            "\"daemon\";\"Иванов Иван\";\"Алгебра\";\"2026-09-01T09:00:00+03:00\";\"not "
            "finished\";\"\"\r\n"
            "\"daemon\";\"Иванов Иван\";\"Алгебра\";\"2026-09-01T09:05:00+03:00\";"
            "\"2026-09-01T09:20:00+03:00\";\"4\"\r\n"
            "\"bin\";\"Петров Пётр\";\"Алгебра\";\"2026-09-01T09:10:00+03:00\";\"not "
            "finished\";\"\"\r\n");
  EXPECT_EQ(Run({"results", ".", "--test", "Геометрия"}).out,
            "login  full name  test  started  finished  score\n");
}

// The starts are read under the results' own rules: a link, a second name, another's
// file, a line that is no attempt are each named and skipped, and the rest is shown.
TEST_F(QuizfileExamResults, StartsThatAreNotTheHelpersAreNamedAndSkipped) {
  std::filesystem::create_symlink("/etc/passwd", folder.Path("started/sys.csv"));
  std::filesystem::create_hard_link(folder.Path("started/bin.csv"),
                                    folder.Path("started/bin-copy.txt"));
  support::WriteWholeFile(folder.Path("started/nobody.csv"),
                          Line(At("2026-09-01T09:00:00+03:00", "nobody", "Никто", "Алгебра", 0)));
  std::filesystem::resize_file(folder.Path("started/daemon.csv"),
                               std::filesystem::file_size(folder.Path("started/daemon.csv")) - 3);
  const auto result = Run({"results", "."});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.out,
      "login   full name    test     started                    finished                   score\n"
      "daemon  Иванов Иван  Алгебра  2026-09-01T09:00:00+03:00  2026-09-01T09:20:00+03:00  4\n");
  EXPECT_EQ(result.err,
            "./started/bin.csv: has more than one name; skipped\n"
            "./started/daemon.csv:3: not a line of an attempt; skipped\n"
            "./started/nobody.csv: belongs to the account \"root\", not to \"nobody\"; skipped\n"
            "./started/sys.csv: not a regular file; skipped\n");
}

// A "started" that is a link leads elsewhere: it is not followed, and the class's table
// is the runner's.
TEST_F(QuizfileExamResults, AStartsFolderThatIsALinkIsNotFollowed) {
  const std::string elsewhere = folder.Path("elsewhere");
  std::filesystem::rename(folder.Path("started"), elsewhere);
  std::filesystem::create_directory_symlink(elsewhere, folder.Path("started"));
  const auto result = Run({"results", "."});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "./started: not a folder; skipped\n");
  EXPECT_EQ(
      result.out,
      "login   full name    test     attempts  last score  last time                  best score\n"
      "daemon  Иванов Иван  Алгебра  1         4           2026-09-01T09:20:00+03:00  4\n");
}

}  // namespace

namespace {

using support::kMemoryCanBeLimited;

constexpr std::int32_t kTableKept = 1 << 8;
constexpr std::int32_t kFileNamed = 1 << 9;

// A student's file of ten gigabytes (sparse, as anyone may make one with truncate) under
// a limit on memory far below it: it is skipped and named, and everyone else's rows are
// printed.
TEST_F(QuizfileResults, AnOversizedFileIsSkippedAndNamedUnderAMemoryLimit) {
  if (!kMemoryCanBeLimited) GTEST_SKIP() << "the sanitizer's own reservations exceed any limit";
  ASSERT_EQ(truncate(folder.Path("sys.csv").c_str(), 10LL * 1024 * 1024 * 1024), 0);
  const std::optional<std::int32_t> outcome = support::RunInChild([&] {
    const rlimit limit{1024L * 1024 * 1024, 1024L * 1024 * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return -1;
    const auto result = Run({"results", "."});
    std::int32_t seen = result.status;
    if (result.out.find("Иванов Иван") != std::string::npos &&
        result.out.find("Петров Пётр") != std::string::npos) {
      seen |= kTableKept;
    }
    if (result.err.find("./sys.csv: larger than 8 MB") != std::string::npos) seen |= kFileNamed;
    return seen;
  });
  EXPECT_EQ(outcome, 1 | kTableKept | kFileNamed);
}

}  // namespace
