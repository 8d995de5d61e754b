// The runner with the options a school's launcher switches on, driven with real events
// over real files: --results keeps each finished attempt in the student's own file, and
// --shuffle deals the questions and their options in a new order each attempt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "results/attemptcsv.h"
#include "results/resultslog.h"
#include "runner/tform1.h"
#include "shell/commandline.h"
#include "testfiles/cp1251.h"
#include "tests/runner/runnerdriver.h"
#include "tests/support/files.h"
#include "tests/support/mounts.h"
#include "tests/support/qtprinters.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/unprivileged.h"

namespace runner_test {
namespace {

using support::TestQuestion;

const QString kScoreText = QStringLiteral("Вы набрали: %1 баллов");

// The test files hold CP1251 bytes while the window gives QString, so expected texts go through
// here before they are compared.
QString Shown(const std::string& bytes) {
  return QString::fromStdString(testfiles::Utf8FromCp1251(bytes));
}

// Six questions, each option text its own, the right one in every place.
std::vector<TestQuestion> History() {
  // The order is question, three options, then the text of the right one. By number the right
  // options are 1, 2, 1, 3, 2, 2, which is what the choices in the tests below are counted
  // against.
  return {
      {Cp("Крещение Руси?"), Cp("988"), Cp("1054"), Cp("862"), Cp("988")},
      {Cp("Куликовская битва?"), Cp("1240"), Cp("1380"), Cp("1480"), Cp("1380")},
      {Cp("Основание Москвы?"), Cp("1147"), Cp("1237"), Cp("1327"), Cp("1147")},
      {Cp("Полтавская битва?"), Cp("1700"), Cp("1721"), Cp("1709"), Cp("1709")},
      {Cp("Бородино?"), Cp("1805"), Cp("1812"), Cp("1814"), Cp("1812")},
      {Cp("Ледовое побоище?"), Cp("1223"), Cp("1242"), Cp("1252"), Cp("1242")},
  };
}

std::string Login() { return results::CurrentStudent().login; }

class AttemptOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // For the test that goes on as nobody, which needs to enter this folder.
    chmod(folder_.Path().c_str(), 0777);
    support::WriteTest("history", History());
  }

  // A runner window started with `options`, on screen.
  RunnerDriver& Start(const shell::StartOptions& options) {
    // The driver works on the form, so it goes before the form is replaced. A reference returned
    // by an earlier Start is dead after the next one and must not be used again.
    driver_.reset();
    form_.emplace(options);
    support::ShowWindow(*form_);
    driver_.emplace(*form_);
    return *driver_;
  }

  shell::StartOptions WithResults(const std::string& dir) const {
    shell::StartOptions options;
    options.results = QString::fromStdString(dir);
    return options;
  }

  // This gives the name and does not make the folder: tests that need it create it, and one counts
  // on its absence.
  std::string ResultsDir() const { return folder_.Path("Результаты"); }
  std::string OwnFile(const std::string& dir) const {
    return results::ResultsFileName(dir, Login());
  }
  results::ResultsFileContent Recorded(const std::string& dir) const {
    return results::ReadResultsText(support::ReadWholeFile(OwnFile(dir)), Login());
  }

  // Declared first and so destroyed last: the driver and the window are gone before the folder
  // that is their current directory.
  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  std::optional<runner::TForm1> form_;
  std::optional<RunnerDriver> driver_;
};

TEST_F(AttemptOptionsTest, AFinishedAttemptIsOneLineWithEveryField) {
  std::filesystem::create_directory(ResultsDir());
  RunnerDriver& w = Start(WithResults(ResultsDir()));
  // Right, wrong, nothing chosen, right, then "Закончить" on the fifth of six.
  EXPECT_EQ(w.TakeTest(QStringLiteral("history"), {1, 1, 0, 3, 2}),
            QStringList({kScoreText.arg(3)}));
  const results::ResultsFileContent content = Recorded(ResultsDir());
  ASSERT_EQ(content.attempts.size(), 1u);
  EXPECT_TRUE(content.damagedLines.empty());
  const results::Attempt& line = content.attempts[0].attempt;
  // The clock cannot be known here, so the form alone is checked: seconds, then either Z or an
  // offset such as +03:00.
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)$)"))
          .match(QString::fromStdString(line.time))
          .hasMatch())
      << line.time;
  EXPECT_EQ(line.login, Login());
  EXPECT_EQ(line.fullName, results::CurrentStudent().fullName);
  EXPECT_EQ(line.computer, results::CurrentStudent().computer);
  EXPECT_EQ(line.test, "history");
  EXPECT_EQ(line.score, 3);
  EXPECT_EQ(line.answered, 4);
  EXPECT_EQ(line.questions, 6);
}

TEST_F(AttemptOptionsTest, OnlyAFinishedAttemptIsRecordedAndEachOnce) {
  std::filesystem::create_directory(ResultsDir());
  RunnerDriver& w = Start(WithResults(ResultsDir()));
  w.StartTest(QStringLiteral("history"));
  w.ChooseOption(1);
  w.ClickNext();
  // "OK" again ends the run unfinished: no score shown, nothing recorded.
  EXPECT_EQ(w.ClickOk(), QStringList());
  // The file itself is absent, not merely without attempts, as no attempt has been finished yet.
  EXPECT_FALSE(support::Exists(OwnFile(ResultsDir())));
  EXPECT_EQ(w.ClickStart(), QStringList());
  // Finishing without a single answer is still a finished attempt, kept with a score of 0.
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(0)}));
  EXPECT_EQ(w.ClickStart(), QStringList());
  w.ChooseOption(1);
  // "Закончить" scores the option chosen on the question still shown: no "Далее" was clicked, and
  // option 1 is right on the first question, so the score is 1.
  EXPECT_EQ(w.ClickFinish(), QStringList({kScoreText.arg(1)}));
  const results::ResultsFileContent content = Recorded(ResultsDir());
  ASSERT_EQ(content.attempts.size(), 2u);
  EXPECT_EQ(content.attempts[0].attempt.answered, 0);
  EXPECT_EQ(content.attempts[1].attempt.score, 1);
  // A window closed in the middle of an attempt records nothing more.
  w.ClickStart();
  form_->close();
  EXPECT_EQ(Recorded(ResultsDir()).attempts.size(), 2u);
}

TEST_F(AttemptOptionsTest, WithoutTheOptionNothingIsWrittenAnywhere) {
  RunnerDriver& w = Start(shell::StartOptions{});
  EXPECT_EQ(w.TakeTest(QStringLiteral("history"), {1, 2}), QStringList({kScoreText.arg(2)}));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
    names.insert(entry.path().filename().string());
  }
  // The whole folder is compared, so a results file under any name would show up here. The two
  // names are the files of the test itself.
  EXPECT_EQ(names, (std::set<std::string>{"history", "history_1"}));
}

// The boxes "Закончить" opens when the attempt cannot be kept: the score, then why not.
QStringList ScoreThenNotSaved(const std::string& file, const QString& why, int score) {
  // Both values go in with one call to arg, so a "%2" that happened to be in the file's path would
  // be left as it is.
  return {kScoreText.arg(score), QStringLiteral("Результат не сохранён в файле «%1»: %2.")
                                     .arg(QString::fromStdString(file), why)};
}

TEST_F(AttemptOptionsTest, AMissingFolderIsReportedAfterTheScore) {
  RunnerDriver& w = Start(WithResults(ResultsDir()));
  EXPECT_EQ(w.TakeTest(QStringLiteral("history"), {1}),
            ScoreThenNotSaved(OwnFile(ResultsDir()), QStringLiteral("такой папки нет"), 1));
  // Not being able to save must not leave the run open.
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on off off")) << "the run ends all the same";
  EXPECT_FALSE(std::filesystem::exists(ResultsDir()));
}

TEST_F(AttemptOptionsTest, ALinkPlantedAsTheStudentsFileIsRefused) {
  std::filesystem::create_directory(ResultsDir());
  const std::string target = folder_.Path("elsewhere");
  // The target starts empty, so even a header written through the link would be seen.
  support::WriteWholeFile(target, "");
  std::filesystem::create_symlink(target, OwnFile(ResultsDir()));
  RunnerDriver& w = Start(WithResults(ResultsDir()));
  EXPECT_EQ(
      w.TakeTest(QStringLiteral("history"), {1}),
      ScoreThenNotSaved(OwnFile(ResultsDir()), QStringLiteral("на месте файла стоит ссылка"), 1));
  EXPECT_EQ(support::ReadWholeFile(target), "");
}

TEST_F(AttemptOptionsTest, AFolderWithoutRightsIsReportedAfterTheScore) {
  std::filesystem::create_directory(ResultsDir());
  chmod(ResultsDir().c_str(), 0755);
  // This has to come before Start, so that the window runs without root's rights, and before
  // OwnFile, so that the expected box names nobody's file.
  const support::CheckedAsNobody nobody;
  if (!nobody.Enforced()) GTEST_SKIP() << "cannot run as an unprivileged user here";
  RunnerDriver& w = Start(WithResults(ResultsDir()));
  EXPECT_EQ(w.TakeTest(QStringLiteral("history"), {1}),
            ScoreThenNotSaved(OwnFile(ResultsDir()), QStringLiteral("писать туда запрещено"), 1));
}

TEST_F(AttemptOptionsTest, AFullDiskIsReportedAfterTheScoreAndLeavesNoHalfLine) {
  std::filesystem::create_directory(ResultsDir());
  const support::ScopedMount disk = support::ScopedMount::SmallDisk(ResultsDir(), "4k");
  if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs as a full disk";
  // Another file takes the whole disk, to the last byte.
  std::FILE* filler = std::fopen(folder_.Path("Результаты/filler").c_str(), "w");
  ASSERT_NE(filler, nullptr);
  // Blocks of 4096 bytes are written until one fails, then 2048, and so on down to 1, so that no
  // single byte is left free. Each fflush forces the block out, as otherwise fwrite would succeed
  // into its buffer and hide that the disk is full.
  for (std::size_t size = 4096; size > 0; size /= 2) {
    const std::string bytes(size, 'x');
    while (std::fwrite(bytes.data(), 1, size, filler) == size && std::fflush(filler) == 0) {
    }
    // The error mark from the failed write is cleared before the next smaller size is tried.
    std::clearerr(filler);
  }
  std::fclose(filler);
  RunnerDriver& w = Start(WithResults(ResultsDir()));
  EXPECT_EQ(w.TakeTest(QStringLiteral("history"), {1}),
            ScoreThenNotSaved(OwnFile(ResultsDir()), QStringLiteral("на диске нет места"), 1));
  EXPECT_EQ(support::ReadWholeFile(OwnFile(ResultsDir())), "") << "not even the header";
}

// What one attempt showed: per question text, its options in the order shown.
using Screens = std::vector<std::pair<QString, QStringList>>;

// Takes the whole test, choosing on each question the option `pick` names among those
// shown; returns what was shown and the score box's text.
std::pair<Screens, QStringList> TakeWhole(RunnerDriver& w,
                                          const std::function<QString(const QStringList&)>& pick) {
  Screens screens;
  QStringList boxes = w.ClickStart();
  for (;;) {
    // Noted before the choice, while the question is still on screen, since "Далее" replaces it.
    screens.emplace_back(w.QuestionText(), w.OptionTexts());
    // indexOf counts from 0 and the options from 1: a text shown second has index 1 and is chosen
    // as 2. It is looked up on each question because a shuffled option may stand anywhere.
    const int number = static_cast<int>(w.OptionTexts().indexOf(pick(w.OptionTexts()))) + 1;
    w.ChooseOption(number);
    // "Далее" turns off past the last question; "Закончить" then scores nothing again.
    boxes += w.ClickNext();
    if (!w.Button(1)->isEnabled()) break;
  }
  // The last question was already scored by the "Далее" that turned itself off, so this click adds
  // the score box and no points.
  boxes += w.ClickFinish();
  return {screens, boxes};
}

// The file's questions as the window shows them, by question text.
std::map<QString, QStringList> FileQuestions() {
  // Keyed by the question's text because a shuffled question has no fixed number. It works because
  // the six texts differ.
  std::map<QString, QStringList> questions;
  for (const TestQuestion& q : History()) {
    questions[Shown(q.text)] = {Shown(q.answer1), Shown(q.answer2), Shown(q.answer3)};
  }
  return questions;
}

// Picks the option that sorts first: the same texts whatever order they are shown in.
QString FirstInOrder(const QStringList& options) {
  // The comparison is of strings, not numbers: among 988, 1054 and 862 it picks 1054. The list
  // must not be empty, as the result is dereferenced at once.
  return *std::min_element(options.begin(), options.end());
}

TEST_F(AttemptOptionsTest, ShuffledEveryQuestionComesOnceWithItsOwnOptionsAndTheSameScore) {
  RunnerDriver& plain = Start(shell::StartOptions{});
  plain.OpenTest(QStringLiteral("history"));
  // The plain run sets the score that the shuffled ones must match. The first in order is right
  // just for the founding of Moscow, 1147, so it is one point, and a run that matched options by
  // place instead of text would soon differ.
  const auto [fileOrder, plainBoxes] = TakeWhole(plain, FirstInOrder);
  ASSERT_EQ(fileOrder.size(), 6u);

  const std::map<QString, QStringList> file = FileQuestions();
  std::set<std::vector<QString>> orders;
  // Fixed seeds make the test give the same result on each run. Start builds a new window for each
  // of them, and so the plain reference above is not used from here on.
  for (std::uint64_t seed = 0; seed < 24; ++seed) {
    shell::StartOptions options;
    options.shuffle = true;
    options.shuffleSeed = seed;
    RunnerDriver& w = Start(options);
    w.OpenTest(QStringLiteral("history"));
    const auto [screens, boxes] = TakeWhole(w, FirstInOrder);
    EXPECT_EQ(boxes, plainBoxes) << "seed " << seed;
    std::vector<QString> order;
    std::set<QString> seen;
    for (const auto& [question, shown] : screens) {
      order.push_back(question);
      seen.insert(question);
      // An ASSERT, because file.at below would throw for a question that is not in the file.
      ASSERT_TRUE(file.contains(question)) << question.toStdString();
      // Both lists are sorted before they are compared: the order of the options may change, but
      // none may be lost, doubled or taken from another question.
      QStringList sorted = shown;
      QStringList own = file.at(question);
      sorted.sort();
      own.sort();
      EXPECT_EQ(sorted, own) << "seed " << seed;
    }
    EXPECT_EQ(order.size(), 6u) << "seed " << seed;
    // Six shown and six different together mean that each question came exactly once.
    EXPECT_EQ(seen.size(), 6u) << "seed " << seed;
    orders.insert(order);
  }
  // Six questions can stand in 720 orders, so two seeds may meet now and then. More than 12
  // different orders out of 24 leaves room for that and still fails a shuffle that ignores its
  // seed.
  EXPECT_GT(orders.size(), 12u) << "the seeds give orders of their own";
}

TEST_F(AttemptOptionsTest, OneSeedGivesOneOrderAndNoSeedANewOneEachAttempt) {
  shell::StartOptions seeded;
  seeded.shuffle = true;
  seeded.shuffleSeed = 2026;
  RunnerDriver& first = Start(seeded);
  first.OpenTest(QStringLiteral("history"));
  const Screens once = TakeWhole(first, FirstInOrder).first;
  // The test is not opened again: TakeWhole starts with "Начать", so this is a second attempt in
  // the same window.
  const Screens again = TakeWhole(first, FirstInOrder).first;
  EXPECT_EQ(again, once) << "the same seed each attempt";
  RunnerDriver& second = Start(seeded);
  second.OpenTest(QStringLiteral("history"));
  EXPECT_EQ(TakeWhole(second, FirstInOrder).first, once) << "and in another window";

  shell::StartOptions random;
  // shuffleSeed is left unset, which asks for a new order on each attempt.
  random.shuffle = true;
  RunnerDriver& w = Start(random);
  w.OpenTest(QStringLiteral("history"));
  std::set<Screens> attempts;
  for (int attempt = 0; attempt < 3; ++attempt) attempts.insert(TakeWhole(w, FirstInOrder).first);
  // With the options counted there are 720 times 6 to the sixth, over 33 million, ways to deal
  // this test, so three attempts that differ are as good as certain.
  EXPECT_EQ(attempts.size(), 3u) << "each attempt a new order";
}

TEST_F(AttemptOptionsTest, ShuffledEdgesAreThePlainOnes) {
  shell::StartOptions options;
  options.shuffle = true;
  RunnerDriver& w = Start(options);
  // Before any test is open "Далее" has nothing to deal and turns off.
  w.ChooseOpen();
  EXPECT_EQ(w.ClickNext(), QStringList());
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on off off"));
  // After "OK" it shows a question of the test, and the run is still to be started.
  w.TypeName(QStringLiteral("history"));
  w.ClickOk();
  w.ClickNext();
  // No seed is set, so which question comes is not known. Any of the test's own will do.
  EXPECT_TRUE(FileQuestions().contains(w.QuestionText())) << w.QuestionText().toStdString();
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
  // A test whose files are empty starts nothing.
  support::WriteWholeFile(folder_.Path("empty"), "");
  // A test is a pair of files, name and name_1, and both are there but empty.
  support::WriteWholeFile(folder_.Path("empty_1"), "");
  w.ChooseOpen();
  w.TypeName(QStringLiteral("empty"));
  w.ClickOk();
  EXPECT_EQ(w.ClickStart(), QStringList());
  // The same states as before "Начать": no run has begun and "Закончить" stays off.
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
}

TEST_F(AttemptOptionsTest, ResultsWithoutShuffleKeepTheFilesOrderAndShuffledCountsTheWholeTest) {
  std::filesystem::create_directory(ResultsDir());
  RunnerDriver& w = Start(WithResults(ResultsDir()));
  w.OpenTest(QStringLiteral("history"));
  const Screens screens = TakeWhole(w, FirstInOrder).first;
  ASSERT_EQ(screens.size(), 6u);
  const std::vector<TestQuestion> file = History();
  for (std::size_t i = 0; i < file.size(); ++i) {
    // Compared place by place, unlike the shuffled test, because keeping results must not change
    // the order of questions or options.
    EXPECT_EQ(screens[i].first, Shown(file[i].text));
    EXPECT_EQ(screens[i].second, QStringList({Shown(file[i].answer1), Shown(file[i].answer2),
                                              Shown(file[i].answer3)}));
  }
  shell::StartOptions options = WithResults(ResultsDir());
  options.shuffle = true;
  RunnerDriver& shuffled = Start(options);
  // The options are shuffled without a seed, so choices 1 and 2 may be right or wrong and the
  // score is not checked. A single box means that the score was shown and no failure to save was
  // reported.
  EXPECT_EQ(shuffled.TakeTest(QStringLiteral("history"), {1, 2}).size(), 1u);
  const results::ResultsFileContent content = Recorded(ResultsDir());
  ASSERT_EQ(content.attempts.size(), 2u);
  // Index 1 is the shuffled attempt, added after the plain one by a new window to the same file.
  // Two answers are counted against all six questions, not against those that were shown.
  EXPECT_EQ(content.attempts[1].attempt.answered, 2);
  EXPECT_EQ(content.attempts[1].attempt.questions, 6);
}

}  // namespace
}  // namespace runner_test
