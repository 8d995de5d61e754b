#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "shell/installlayout.h"
#include "shell/runprogram.h"
#include "shell/workingfolder.h"
#include "tests/support/casename.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/tempfolder.h"

namespace {

struct LayoutCase {
  const char* executable;
  std::optional<QString> dataFolder;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
  *out << (*layout.executable != '\0' ? layout.executable : "nothing");
}

class InstallLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(InstallLayout, FindsTheShippedDataBesideAnInstalledProgramOnly) {
  EXPECT_EQ(shell::DataFolderOf(QString::fromUtf8(GetParam().executable)), GetParam().dataFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Executables, InstallLayout,
    testing::Values(
        LayoutCase{"/usr/lib/quizsmith/Quizsmith", QStringLiteral("/usr/share/quizsmith")},
        LayoutCase{"/usr/lib/quizsmith/Test", QStringLiteral("/usr/share/quizsmith")},
        LayoutCase{"/opt/school/lib/quizsmith/Test", QStringLiteral("/opt/school/share/quizsmith")},
        LayoutCase{"/work/build/bin/Quizsmith", std::nullopt},
        LayoutCase{"/usr/bin/quizsmith", std::nullopt},
        LayoutCase{"/usr/lib/quizsmith-old/Test", std::nullopt},
        LayoutCase{"", std::nullopt}),
    support::CaseName());

TEST(InstallLayout, TheTestProgramItselfIsNotInstalled) {
  EXPECT_EQ(shell::InstalledDataFolder(), std::nullopt);
}

// A shipped-data folder holding the About text and the sample test.
class ShippedFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(support::WriteWholeFile(Shipped("info.txt"), "shipped"));
    ASSERT_TRUE(support::WriteWholeFile(Shipped("Образец"), "questions"));
    ASSERT_TRUE(support::WriteWholeFile(Shipped("Образец_1"), "keys"));
  }
  std::optional<QString> data() const { return QString::fromStdString(data_.Path().string()); }
  QString Shipped(const char* name) const { return QString::fromStdString(data_.Path(name)); }

  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  support::TempFolder data_;
};

TEST_F(ShippedFiles, TheCurrentFolderWinsOverTheShippedOne) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "own"));
  EXPECT_EQ(shell::CurrentOrShippedFile("info.txt", data()),
            QDir::current().absoluteFilePath("info.txt"));
}

TEST_F(ShippedFiles, AFileMissingHereComesFromTheShippedFolder) {
  EXPECT_EQ(shell::CurrentOrShippedFile("info.txt", data()), Shipped("info.txt"));
}

TEST_F(ShippedFiles, AFileMissingInBothIsLookedForHere) {
  const QString here = QDir::current().absoluteFilePath("info_test.txt");
  EXPECT_EQ(shell::CurrentOrShippedFile("info_test.txt", data()), here);
  EXPECT_EQ(shell::CurrentOrShippedFile("info.txt", std::nullopt),
            QDir::current().absoluteFilePath("info.txt"));
}

TEST_F(ShippedFiles, ANewWorkFolderIsCreatedEnteredAndGivenTheSample) {
  const QString folder = QDir::currentPath() + "/школа/Тесты";
  EXPECT_EQ(shell::EnterWorkFolder(folder, data()), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), folder);
  EXPECT_EQ(support::ReadWholeFile("Образец"), "questions");
  EXPECT_EQ(support::ReadWholeFile("Образец_1"), "keys");
}

TEST_F(ShippedFiles, AnExistingWorkFolderIsEnteredAndLeftAsItIs) {
  const QString folder = QDir::currentPath() + "/Тесты";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(support::WriteWholeFile(folder + "/Образец", "the teacher's own"));
  EXPECT_EQ(shell::EnterWorkFolder(folder, data()), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), folder);
  EXPECT_EQ(support::ReadWholeFile("Образец"), "the teacher's own");
  EXPECT_FALSE(QFile::exists("Образец_1"));
}

TEST_F(ShippedFiles, AFileInPlaceOfTheFolderIsRefusedAndTheCurrentFolderKept) {
  ASSERT_TRUE(support::WriteWholeFile("Тесты", "not a folder"));
  const QString before = QDir::currentPath();
  const std::optional<QString> failure = shell::EnterWorkFolder(before + "/Тесты", data());
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->contains("is not a folder")) << failure->toStdString();
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ShippedFiles, AFolderThatCannotBeCreatedIsRefused) {
  ASSERT_TRUE(support::WriteWholeFile("file", "x"));
  const std::optional<QString> failure =
      shell::EnterWorkFolder(QDir::currentPath() + "/file/Тесты", data());
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->contains("cannot create the folder")) << failure->toStdString();
}

TEST(ChooseWorkFolder, TheOptionWinsThenTheDocumentsFolderWhenInstalledElseNone) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::optional<QString> shipped = QStringLiteral("/usr/share/quizsmith");
  EXPECT_EQ(shell::ChooseWorkFolder(QStringLiteral("/srv/общая"), shipped),
            QStringLiteral("/srv/общая"));
  EXPECT_EQ(shell::ChooseWorkFolder(QStringLiteral("/srv/общая"), std::nullopt),
            QStringLiteral("/srv/общая"));
  EXPECT_EQ(shell::ChooseWorkFolder(std::nullopt, shipped), documents + "/Тесты");
  EXPECT_EQ(shell::ChooseWorkFolder(std::nullopt, std::nullopt), std::nullopt);
}

// The main routine's first step, with the test program standing in for an uninstalled one.
class StartUp : public testing::Test {
 protected:
  std::optional<int> Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/work/build/bin/Test");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> exitCode =
        shell::PrepareStart(static_cast<int>(argv.size()), argv.data(), kIdentity);
    out_ = testing::internal::GetCapturedStdout();
    err_ = testing::internal::GetCapturedStderr();
    return exitCode;
  }

  static constexpr shell::ProgramIdentity kIdentity{{"quizsmith-test", "The runner."},
                                                    "org.quizsmith.Test", "runner"};
  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  std::string out_;
  std::string err_;
};

TEST_F(StartUp, WithoutOptionsGoesOnInTheCurrentFolder) {
  const QString before = QDir::currentPath();
  EXPECT_EQ(Start({}), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_EQ(QDir(before).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(out_ + err_, "");
}

TEST_F(StartUp, WithAFolderGoesOnThereHavingMadeIt) {
  const QString folder = QDir::currentPath() + "/общая/Тесты";
  EXPECT_EQ(Start({"--folder", folder.toStdString()}), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), folder);
  EXPECT_EQ(out_ + err_, "");
}

TEST_F(StartUp, AFolderThatCannotBeUsedEndsTheProgramWithOneAndAMessage) {
  ASSERT_TRUE(support::WriteWholeFile("taken", "a file"));
  const QString before = QDir::currentPath();
  EXPECT_EQ(Start({"--folder", "taken"}), 1);
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_EQ(err_, "quizsmith-test: 'taken' is not a folder\n");
}

TEST_F(StartUp, AnAnsweredCommandLineEndsTheProgramWithItsCode) {
  EXPECT_EQ(Start({"--version"}), 0);
  EXPECT_EQ(out_, "quizsmith-test 1.0.0.0\n");
  EXPECT_EQ(Start({"--unknown"}), 2);
  EXPECT_NE(err_.find("Unknown option 'unknown'"), std::string::npos);
}

}  // namespace
