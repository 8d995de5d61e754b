/*
 * Checks that exam settings are read as written or refused with a message saying why. Texts go
 * straight to ParseConfig; files on disk go through LoadConfig, starting from a good layout that
 * SetUp builds and a table row then spoils. Both tables of bad cases pair an input with a fragment
 * of the expected message, and a shared test body runs the rows. The disk cases need root and are
 * skipped without it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "exam/configfile.h"
#include "exam/examconfig.h"
#include "tests/support/casename.h"
#include "tests/support/files.h"
#include "tests/support/tempfolder.h"

namespace {

using exam::ConfigProblem;
using exam::ExamConfig;

TEST(ExamConfigTest, ReadsFoldersAndAttemptsAroundCommentsAndBlanks) {
  // A repeated `tests` adds a folder, in the order of the lines, while a `#` after a value and the
  // `\r` of a Windows line end are cut off. Blanks inside a value stay, so `results of 9b` comes
  // back whole.
  const auto config = exam::ParseConfig(
      "# the exam of 9B\n"
      "\n"
      "tests = /srv/exam/9b   # this term\n"
      "  tests=/srv/exam/common\r\n"
      "results = /srv/exam/results of 9b\n"
      "attempts = 2\n");
  ASSERT_TRUE(std::holds_alternative<ExamConfig>(config)) << std::get<ConfigProblem>(config).text;
  const ExamConfig& read = std::get<ExamConfig>(config);
  EXPECT_EQ(read.tests, (std::vector<std::string>{"/srv/exam/9b", "/srv/exam/common"}));
  EXPECT_EQ(read.results, "/srv/exam/results of 9b");
  EXPECT_EQ(read.attempts, 2);
  // The optional must be empty, not zero: an engaged 0 would count as true here and fail.
  EXPECT_FALSE(std::get<ExamConfig>(exam::ParseConfig("tests=/a\nresults=/b\n")).attempts)
      << "no attempts line: no limit";
}

struct BadConfig {
  const char* what;
  const char* text;
  const char* says;
  friend void PrintTo(const BadConfig& c, std::ostream* out) { *out << c.what; }
};

class BadConfigTest : public ::testing::TestWithParam<BadConfig> {};

TEST_P(BadConfigTest, IsRefusedSayingWhy) {
  const auto config = exam::ParseConfig(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<ConfigProblem>(config));
  EXPECT_NE(std::get<ConfigProblem>(config).text.find(GetParam().says), std::string::npos)
      << std::get<ConfigProblem>(config).text;
}

// Line numbers count from 1. A faulty line is told before a missing folder: `attempts = 0` names
// no folders at all and is still refused for its number. `attempts=1` given twice shows that the
// repeat itself is refused, even with an equal value, and `tests =   # later` that a value is
// judged after its comment is cut.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadConfigTest,
    ::testing::Values(
        BadConfig{"empty", "", "не указана папка тестов"},
        BadConfig{"no_results", "tests = /a\n", "не указана папка результатов"},
        BadConfig{"line_without_equals", "tests = /a\nresults /b\n",
                  "Строка 2 файла настройки экзамена: ожидается"},
        BadConfig{"unknown_name", "tests = /a\nresult = /b\n",
                  "Строка 2 файла настройки экзамена: неизвестная настройка «result»"},
        BadConfig{"results_twice", "tests=/a\nresults=/b\nresults=/c\n",
                  "Строка 3 файла настройки экзамена: настройка «results» задана второй раз"},
        BadConfig{"attempts_twice", "attempts=1\nattempts=1\n",
                  "Строка 2 файла настройки экзамена: настройка «attempts» задана второй раз"},
        BadConfig{"attempts_zero", "attempts = 0\n", "«attempts» — целое число от 1"},
        BadConfig{"attempts_not_a_number", "attempts = two\n", "«attempts» — целое число от 1"},
        BadConfig{"attempts_with_a_tail", "attempts = 2x\n", "«attempts» — целое число от 1"},
        BadConfig{"relative_folder", "tests = exams\n",
                  "папка «exams» должна быть задана полным путём"},
        BadConfig{"empty_value", "tests =   # later\n", "у настройки «tests» нет значения"}),
    support::CaseName());

// A settings file in a root-owned folder, naming exam folders of the process's own group.
class ConfigFileTest : public ::testing::Test {
 protected:
  // The skip returns from here and keeps the test body from running. `chmod` follows the creation
  // because the umask would otherwise take bits away from the mode; 02770 leaves others no access
  // at all.
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the settings must be root's";
    std::filesystem::create_directory(tests);
    std::filesystem::create_directory(results);
    chmod(tests.c_str(), 02770);
    chmod(results.c_str(), 02770);
    WriteConfig("tests = " + tests + "\nresults = " + results + "\n");
  }
  void WriteConfig(const std::string& text) {
    ASSERT_TRUE(support::WriteWholeFile(path, text));
    chmod(path.c_str(), 0644);
  }
  // Reads the file afresh at each call, so it sees what a case has just changed. `(none)` matches
  // no fragment in the table, so a file wrongly accepted fails the search and shows as such in the
  // message.
  std::string Problem() {
    const auto config = exam::LoadConfig(path);
    if (std::holds_alternative<ExamConfig>(config)) return "(none)";
    return std::get<ConfigProblem>(config).text;
  }

  support::TempFolder root;
  std::string tests = root.Path("tests");
  std::string results = root.Path("results");
  std::string path = root.Path("exam.conf");
};

TEST_F(ConfigFileTest, ARootOwnedFileNamingClosedFoldersIsTaken) {
  const auto config = exam::LoadConfig(path);
  ASSERT_TRUE(std::holds_alternative<ExamConfig>(config)) << std::get<ConfigProblem>(config).text;
  EXPECT_EQ(std::get<ExamConfig>(config).results, results);
}

struct WrongOnDisk {
  const char* what;
  std::function<void(const std::string& root)> spoil;
  const char* says;
  friend void PrintTo(const WrongOnDisk& c, std::ostream* out) { *out << c.what; }
};

// Takes WithParamInterface and not TestWithParam, because ConfigFileTest already brings in
// `::testing::Test` and a second copy of that base would be ambiguous.
class WrongOnDiskTest : public ConfigFileTest, public ::testing::WithParamInterface<WrongOnDisk> {};

TEST_P(WrongOnDiskTest, IsRefusedSayingWhy) {
  // SetUp has already made the good layout. An ASSERT inside `spoil` ends just the lambda, so the
  // check below still runs.
  GetParam().spoil(root.Path().string());
  EXPECT_NE(Problem().find(GetParam().says), std::string::npos) << Problem();
}

constexpr uid_t kNobody = 65534;

// The modes differ from the good ones by few bits: 0664 and 0646 each add one write bit to 0644.
// For the folders, 02775 lets others read and enter, 02771 lets them merely enter, and both are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Files, WrongOnDiskTest,
    ::testing::Values(
        WrongOnDisk{"missing",
                    [](const std::string& r) { std::filesystem::remove(r + "/exam.conf"); },
                    "Экзамен не настроен"},
        WrongOnDisk{"not_roots",
                    [](const std::string& r) {
                      ASSERT_EQ(chown((r + "/exam.conf").c_str(), kNobody, 0), 0);
                    },
                    "должен принадлежать root"},
        WrongOnDisk{"group_writable",
                    [](const std::string& r) { chmod((r + "/exam.conf").c_str(), 0664); },
                    "может менять не только root"},
        WrongOnDisk{"others_writable",
                    [](const std::string& r) { chmod((r + "/exam.conf").c_str(), 0646); },
                    "может менять не только root"},
        WrongOnDisk{"a_link",
                    [](const std::string& r) {
                      // The rename keeps root as owner and the mode 0644, so the link is the one
                      // thing left to refuse.
                      std::filesystem::rename(r + "/exam.conf", r + "/real.conf");
                      std::filesystem::create_symlink(r + "/real.conf", r + "/exam.conf");
                    },
                    "ссылка"},
        WrongOnDisk{"a_folder",
                    [](const std::string& r) {
                      std::filesystem::remove(r + "/exam.conf");
                      std::filesystem::create_directory(r + "/exam.conf");
                    },
                    "нельзя открыть"},
        WrongOnDisk{"folder_writable_by_others",
                    [](const std::string& r) { chmod(r.c_str(), 0777); },
                    "может менять не только root"},
        WrongOnDisk{"too_large",
                    [](const std::string& r) {
                      // One long comment line: without a limit on size it would be refused too,
                      // but for naming no tests folder, so the fragment tells the two apart.
                      support::WriteWholeFile(r + "/exam.conf", std::string(70000, '#'));
                    },
                    "слишком велик"},
        WrongOnDisk{"tests_folder_missing",
                    [](const std::string& r) { std::filesystem::remove(r + "/tests"); }, "нет."},
        WrongOnDisk{"tests_folder_a_file",
                    [](const std::string& r) {
                      std::filesystem::remove(r + "/tests");
                      support::WriteWholeFile(r + "/tests", "");
                    },
                    "не папка"},
        WrongOnDisk{"tests_folder_readable_by_others",
                    [](const std::string& r) { chmod((r + "/tests").c_str(), 02775); },
                    "открыта не только группе экзамена"},
        WrongOnDisk{"results_folder_enterable_by_others",
                    [](const std::string& r) { chmod((r + "/results").c_str(), 02771); },
                    "открыта не только группе экзамена"},
        WrongOnDisk{
            "results_folder_of_another_group",
            [](const std::string& r) { ASSERT_EQ(chown((r + "/results").c_str(), 0, kNobody), 0); },
            "должна принадлежать группе экзамена"}),
    support::CaseName());

TEST_F(ConfigFileTest, ASettingsTextProblemNamesItsLine) {
  WriteConfig("tests = " + tests + "\nresults = " + results + "\nattempts = many\n");
  EXPECT_NE(Problem().find("Строка 3"), std::string::npos) << Problem();
}

}  // namespace
