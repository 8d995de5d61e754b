/*
 * Checks how a program finds its shipped data, chooses and enters its work folder, and starts or
 * gives up. The first tests call the separate steps: shell::DataFolderOf, CurrentOrShippedFile,
 * EnterWorkFolder and ChooseWorkFolder. The StartUp tests then run shell::PrepareStart with a
 * made-up command line and pass any early exit on to shell::ReportEarlyExit. The current folder is
 * shared by the whole process, and most file names here are relative to it, so the fixtures hold a
 * temporary folder to work in.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>

#include "shell/applicationtitle.h"
#include "shell/installlayout.h"
#include "shell/runprogram.h"
#include "shell/workingfolder.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/tempfolder.h"
#include "tests/support/unprivileged.h"

namespace {

struct LayoutCase {
  const char* executable;
  // Empty when the executable's path isn't that of an installed program.
  std::optional<QString> dataFolder;
};

// The empty path prints as a word, so that this case can still be told apart in the output.
void PrintTo(const LayoutCase& layout, std::ostream* out) {
  *out << (*layout.executable != '\0' ? layout.executable : "nothing");
}

class InstallLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(InstallLayout, FindsTheShippedDataBesideAnInstalledProgramOnly) {
  EXPECT_EQ(shell::DataFolderOf(QString::fromUtf8(GetParam().executable)), GetParam().dataFolder);
}

// The data folder keeps the prefix in front of lib: /opt/school/lib/quizsmith/Test gives
// /opt/school/share/quizsmith. The quizsmith-old case shows that the folder name must match as a
// whole, not just at its beginning.
INSTANTIATE_TEST_SUITE_P(
    Executables, InstallLayout,
    testing::Values(
        LayoutCase{"/usr/lib/quizsmith/Quizsmith", QStringLiteral("/usr/share/quizsmith")},
        LayoutCase{"/usr/lib/quizsmith/Test", QStringLiteral("/usr/share/quizsmith")},
        LayoutCase{"/opt/school/lib/quizsmith/Test", QStringLiteral("/opt/school/share/quizsmith")},
        LayoutCase{"/work/build/bin/Quizsmith", std::nullopt},
        LayoutCase{"/usr/bin/quizsmith", std::nullopt},
        LayoutCase{"/usr/lib/quizsmith-old/Test", std::nullopt}, LayoutCase{"", std::nullopt}),
    support::CaseName());

TEST(InstallLayout, TheTestProgramItselfIsNotInstalled) {
  EXPECT_EQ(shell::InstalledDataFolder(), std::nullopt);
}

// A shipped-data folder holding the About text and the sample test.
class ShippedFiles : public testing::Test {
 protected:
  // The files go into the data folder, not the current one, so each test decides for itself what
  // the current folder holds.
  void SetUp() override {
    ASSERT_TRUE(support::WriteWholeFile(Shipped("info.txt"), "shipped"));
    ASSERT_TRUE(support::WriteWholeFile(Shipped("Образец"), "questions"));
    ASSERT_TRUE(support::WriteWholeFile(Shipped("Образец_1"), "keys"));
  }
  // Wrapped in an optional because the functions under test take std::nullopt for a program
  // without shipped data.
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
  // A path comes back even though no such file exists in either folder, so a returned path is no
  // proof that the file can be opened.
  const QString here = QDir::current().absoluteFilePath("info_test.txt");
  EXPECT_EQ(shell::CurrentOrShippedFile("info_test.txt", data()), here);
  EXPECT_EQ(shell::CurrentOrShippedFile("info.txt", std::nullopt),
            QDir::current().absoluteFilePath("info.txt"));
}

TEST_F(ShippedFiles, ANewWorkFolderIsCreatedEnteredAndGivenTheSample) {
  // Both levels of this path are missing, so the parent folder has to be created as well.
  const QString folder = QDir::currentPath() + "/школа/Тесты";
  EXPECT_EQ(shell::EnterWorkFolder(folder, data()), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), folder);
  // The relative names are looked up in the new folder, since entering it has changed the current
  // folder.
  EXPECT_EQ(support::ReadWholeFile("Образец"), "questions");
  EXPECT_EQ(support::ReadWholeFile("Образец_1"), "keys");
}

TEST_F(ShippedFiles, AnExistingWorkFolderIsEnteredAndLeftAsItIs) {
  const QString folder = QDir::currentPath() + "/Тесты";
  ASSERT_TRUE(QDir().mkpath(folder));
  // The teacher's sample must survive, and its missing companion must not be added either: the
  // samples are copied only into a folder that was just created.
  ASSERT_TRUE(support::WriteWholeFile(folder + "/Образец", "the teacher's own"));
  EXPECT_EQ(shell::EnterWorkFolder(folder, data()), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), folder);
  EXPECT_EQ(support::ReadWholeFile("Образец"), "the teacher's own");
  EXPECT_FALSE(QFile::exists("Образец_1"));
}

TEST_F(ShippedFiles, AFileInPlaceOfTheFolderIsRefusedAndTheCurrentFolderKept) {
  ASSERT_TRUE(support::WriteWholeFile("Тесты", "not a folder"));
  // Taken before the call, so that the last check can show that a refusal leaves the process where
  // it was.
  const QString before = QDir::currentPath();
  const std::optional<QString> failure = shell::EnterWorkFolder(before + "/Тесты", data());
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, "Нельзя работать в «" + before + "/Тесты»: это не папка");
  EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ShippedFiles, AFolderThatCannotBeCreatedIsRefused) {
  // A plain file as the parent makes creation fail for every user, root included, so the test
  // needs no special rights.
  ASSERT_TRUE(support::WriteWholeFile("file", "x"));
  const std::optional<QString> failure =
      shell::EnterWorkFolder(QDir::currentPath() + "/file/Тесты", data());
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, "Нельзя создать папку тестов «" + QDir::currentPath() + "/file/Тесты»");
}

TEST(ChooseWorkFolder, TheOptionWinsThenTheDocumentsFolderWhenInstalledElseNone) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Nothing is read from this folder: that it is given at all marks the program as installed, and
  // its path doesn't appear in the result.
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
  // The exit code of an early exit, its failure kept in failure_.
  std::optional<int> Start(std::vector<std::string> arguments) {
    // This path lies outside lib/quizsmith, so the program counts as not installed, and without
    // --folder no work folder is chosen.
    arguments.insert(arguments.begin(), "/work/build/bin/Test");
    // The pointers refer to the buffers of the strings in arguments, so they are gathered only
    // after the program's path has been inserted, and the strings must stay in place until
    // PrepareStart returns.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    early_ = shell::PrepareStart(static_cast<int>(argv.size()), argv.data(), kIdentity);
    // Both captures are ended before the early return below, because googletest allows only one
    // capture of each stream at a time and a test may call Start again.
    out_ = testing::internal::GetCapturedStdout();
    err_ = testing::internal::GetCapturedStderr();
    if (!early_) return std::nullopt;
    return early_->code;
  }

  // The first name is the one the user sees: it begins the version line and the error messages
  // that the tests below compare.
  static constexpr shell::ProgramIdentity kIdentity{
      {"quizsmith-test", "The runner."}, "org.quizsmith.Test", &resources::kRunnerIcon};
  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  std::string out_;
  std::string err_;
  // Kept after Start returns, so that a test can hand the same early exit to ReportEarlyExit.
  std::optional<shell::EarlyExit> early_;
};

TEST_F(StartUp, WithoutOptionsGoesOnInTheCurrentFolder) {
  const QString before = QDir::currentPath();
  EXPECT_EQ(Start({}), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), before);
  // An empty listing shows that starting leaves no files behind, not even samples.
  EXPECT_EQ(QDir(before).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(out_ + err_, "");
}

TEST_F(StartUp, WithAFolderGoesOnThereHavingMadeIt) {
  const QString folder = QDir::currentPath() + "/общая/Тесты";
  EXPECT_EQ(Start({"--folder", folder.toStdString()}), std::nullopt);
  EXPECT_EQ(QDir::currentPath(), folder);
  EXPECT_EQ(out_ + err_, "");
}

// A --folder that can't be used: a file, a folder that can't be made, one without rights.
struct UnusableFolderCase {
  const char* what;
  // Used twice: as the value of --folder and as the %1 of the expected message, so the message
  // must repeat the path as it was typed, not made absolute.
  const char* folder;
  bool checkedAsNobody;  // the rights bind only for another user than root
  const char* message;
};
void PrintTo(const UnusableFolderCase& c, std::ostream* out) { *out << c.what; }

// StartUp is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UnusableFolder : public StartUp, public testing::WithParamInterface<UnusableFolderCase> {
 protected:
  // Prepares what all three cases need, whichever of them runs: a plain file and a folder that
  // can't be entered.
  void SetUp() override {
    ASSERT_TRUE(support::WriteWholeFile("taken", "a file"));
    ASSERT_TRUE(QDir().mkdir("locked"));
    // A folder without the execute right can't be entered, even by its owner. Root isn't bound by
    // this.
    ASSERT_TRUE(QFile::setPermissions("locked", QFile::ReadOwner | QFile::WriteOwner));
    // The temporary folder itself may be passed through by anyone.
    ASSERT_TRUE(QFile::setPermissions(QDir::currentPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ExeOther));
  }
};

TEST_P(UnusableFolder, IsShownInTheErrorBoxAndEndsTheProgramWithOne) {
  const UnusableFolderCase& c = GetParam();
  // Filled only for the case that depends on rights. Declared outside the if, it lasts to the end
  // of the test and so covers the Start call below.
  std::optional<support::CheckedAsNobody> nobody;
  if (c.checkedAsNobody) {
    nobody.emplace();
    if (!nobody->Enforced()) GTEST_SKIP() << "rights can't be made to bind here";
  }
  const QString before = QDir::currentPath();
  // For the first case the %1 becomes taken, giving «taken» in the message.
  const QString message = QString::fromUtf8(c.message).arg(c.folder);
  EXPECT_EQ(Start({"--folder", c.folder}), 1);
  EXPECT_EQ(QDir::currentPath(), before);
  // On the error stream the message follows the program's name and has no full stop; the box
  // further down shows it without the name and with one, as » lies above '.' in the rule of
  // ErrorBoxText.
  EXPECT_EQ(QString::fromStdString(err_), "quizsmith-test: " + message + "\n");
  ASSERT_TRUE(early_.has_value());

  // Created only now, because PrepareStart merely writes the message and the box is opened by
  // ReportEarlyExit.
  support::ModalCloser closer("OK");
  EXPECT_EQ(shell::ReportEarlyExit(*early_), 1);
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen()[0].title, shell::ApplicationTitle());
  EXPECT_EQ(closer.Seen()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(closer.Seen()[0].text, message + ".");
}

// The second case has the plain file as its parent, so creating the folder fails whoever runs the
// test. The third folder exists, so it is access that fails there, not creation.
INSTANTIATE_TEST_SUITE_P(Kinds, UnusableFolder,
                         testing::Values(UnusableFolderCase{"a_file", "taken", false,
                                                            "Нельзя работать в «%1»: это не папка"},
                                         UnusableFolderCase{"not_creatable", "taken/Тесты", false,
                                                            "Нельзя создать папку тестов «%1»"},
                                         UnusableFolderCase{"no_rights", "locked", true,
                                                            "Нет доступа к папке тестов «%1»"}),
                         support::CaseName());

TEST_F(StartUp, AnAnsweredCommandLineShowsNoBox) {
  support::ModalCloser closer("OK");
  // The assertion also guards the next line: Start gives a code only when early_ is set, so it can
  // be dereferenced.
  ASSERT_EQ(Start({"--version"}), 0);
  EXPECT_EQ(shell::ReportEarlyExit(*early_), 0);
  EXPECT_TRUE(closer.Seen().empty());
}

TEST_F(StartUp, AnAnsweredCommandLineEndsTheProgramWithItsCode) {
  EXPECT_EQ(Start({"--version"}), 0);
  EXPECT_EQ(out_, "quizsmith-test 1.0.0.0\n");
  // The second Start replaces the kept output and early exit, so the next check sees only this
  // run. A wrong command line ends with 2, an unusable folder with 1 and an answered option with
  // 0.
  EXPECT_EQ(Start({"--unknown"}), 2);
  EXPECT_NE(err_.find("Unknown option 'unknown'"), std::string::npos);
}

}  // namespace
