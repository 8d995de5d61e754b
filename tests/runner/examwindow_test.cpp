// The runner's window in exam mode, driven with real events as a student: the same
// screens, boxes and texts as the plain run over the same test, while only the helper,
// installed set-group-ID in a test prefix, opens the test's files and keeps the result.
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <functional>
#include <optional>

#include "runner/tform1.h"
#include "shell/commandline.h"
#include "tests/exam/examscene.h"
#include "tests/runner/runnerdriver.h"
#include "tests/support/files.h"
#include "tests/support/qtprinters.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace runner_test {
namespace {

std::optional<examtesting::Scene> scene;

// The process acts as the student until the end of the scope (its real user stays root,
// so the test can look at what landed on disk afterwards).
class ActingAsStudent {
 public:
  explicit ActingAsStudent(const examtesting::Account& student) {
    if (setgroups(0, nullptr) != 0 || setegid(student.gid) != 0 || seteuid(student.uid) != 0) {
      std::abort();
    }
  }
  ~ActingAsStudent() {
    if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
  }
  ActingAsStudent(const ActingAsStudent&) = delete;
  ActingAsStudent& operator=(const ActingAsStudent&) = delete;
};

// What a student saw at each step of one road through the window: the window's pixels
// and the boxes' texts.
struct Seen {
  std::vector<QImage> screens;
  QStringList boxes;
};

using Road = std::function<void(RunnerDriver&, Seen&)>;

class ExamWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scene = examtesting::MakeScene(QUIZ_EXAM_HELPER_BUILT, QUIZ_EXAM_TEST_CONFIG);
  }
  static void TearDownTestSuite() {
    if (scene) examtesting::RemoveScene(*scene);
    scene.reset();
  }
  void SetUp() override {
    if (!scene) GTEST_SKIP() << "needs root and useradd to make the exam's accounts";
    examtesting::ResetScene(*scene);
  }

  // Runs `road` in a window made from `options`, as the student.
  static Seen Take(const shell::StartOptions& options, const Road& road) {
    Seen seen;
    const ActingAsStudent student(scene->student);
    runner::TForm1 form(options);
    support::ShowWindow(form);
    RunnerDriver driver(form);
    road(driver, seen);
    return seen;
  }

  static shell::StartOptions Exam() {
    shell::StartOptions options;
    options.exam = true;
    options.examHelper = QString::fromStdString(scene->helper);
    return options;
  }

  std::string ResultsLine() const {
    return support::ReadWholeFile(scene->results + "/" + examtesting::kStudent + ".csv");
  }
};

void Look(RunnerDriver& w, Seen& seen) { seen.screens.push_back(w.Window().grab().toImage()); }

// The ordinary road, a look after each step: right, wrong, right.
void WholeAttempt(RunnerDriver& w, Seen& seen) {
  w.ChooseOpen();
  Look(w, seen);
  w.TypeName(QStringLiteral("exam"));
  seen.boxes += w.ClickOk();
  Look(w, seen);
  seen.boxes += w.ClickStart();
  Look(w, seen);
  for (int option : {2, 3}) {
    w.ChooseOption(option);
    Look(w, seen);
    seen.boxes += w.ClickNext();
    Look(w, seen);
  }
  w.ChooseOption(1);
  w.ChooseOption(2);
  seen.boxes += w.ClickFinish();
  Look(w, seen);
}

TEST_F(ExamWindowTest, AWholeAttemptShowsWhatThePlainRunShowsAndTheHelperKeepsIt) {
  // The plain run over a copy the student may read, in a folder of the student's.
  const std::string plainTest = scene->desk + "/exam";
  support::WriteTest(plainTest, support::TaggedQuestions(3));
  for (const std::string& file : {plainTest, plainTest + "_1"}) {
    ASSERT_EQ(chown(file.c_str(), scene->student.uid, scene->student.gid), 0);
  }
  ASSERT_EQ(chdir(scene->desk.c_str()), 0);
  const Seen plain = Take({}, WholeAttempt);
  std::filesystem::remove(plainTest);
  std::filesystem::remove(plainTest + "_1");

  const Seen exam = Take(Exam(), WholeAttempt);
  EXPECT_EQ(exam.boxes, QStringList({QStringLiteral("Вы набрали: 2 баллов")}));
  EXPECT_EQ(exam.boxes, plain.boxes);
  ASSERT_EQ(exam.screens.size(), plain.screens.size());
  for (std::size_t step = 0; step < exam.screens.size(); ++step) {
    EXPECT_TRUE(exam.screens[step] == plain.screens[step]) << "the screen after step " << step;
  }
  EXPECT_NE(ResultsLine().find("\"exam\",2,3,3\n"), std::string::npos) << ResultsLine();
  EXPECT_TRUE(std::filesystem::is_empty(scene->desk)) << "the exam run writes nothing of its own";
}

TEST_F(ExamWindowTest, WithShuffleTheHelperDealsAndTheWindowShowsItsDeal) {
  shell::StartOptions options = Exam();
  options.shuffle = true;
  const Seen seen = Take(options, [](RunnerDriver& w, Seen& s) {
    s.boxes += w.StartTest(QStringLiteral("exam"));
    for (int asked = 0; asked < 3; ++asked) {
      s.boxes << w.QuestionText();
      const QString tag = w.QuestionText().section(u' ', 1);
      w.ChooseOption(static_cast<int>(w.OptionTexts().indexOf(QStringLiteral("two ") + tag)) + 1);
      s.boxes += asked < 2 ? w.ClickNext() : w.ClickFinish();
    }
  });
  ASSERT_EQ(seen.boxes.size(), 4);
  QStringList asked = seen.boxes.mid(0, 3);
  asked.sort();
  EXPECT_EQ(asked, QStringList({"question 0", "question 1", "question 2"}));
  EXPECT_EQ(seen.boxes[3], QStringLiteral("Вы набрали: 3 баллов"));
}

TEST_F(ExamWindowTest, AFileErrorComesBackInTheWordsOfThePlainRun) {
  ASSERT_EQ(chdir(scene->desk.c_str()), 0);
  const Road missing = [](RunnerDriver& w, Seen& seen) {
    seen.boxes += w.OpenTest(QStringLiteral("nosuch"));
  };
  const Seen plain = Take({}, missing);
  const Seen exam = Take(Exam(), missing);
  ASSERT_EQ(plain.boxes.size(), 1);
  EXPECT_EQ(exam.boxes, plain.boxes);
}

TEST_F(ExamWindowTest, TheHelpersRefusalsAreShownInTheErrorBox) {
  const Road startTwice = [](RunnerDriver& w, Seen& seen) {
    seen.boxes += w.StartTest(QStringLiteral("exam"));
    seen.boxes += w.ClickFinish();
  };
  for (int attempt = 0; attempt < examtesting::kAttempts; ++attempt) Take(Exam(), startTwice);
  const Seen refused = Take(Exam(), [](RunnerDriver& w, Seen& seen) {
    seen.boxes += w.StartTest(QStringLiteral("exam"));
    seen.boxes << w.ButtonStates();
  });
  ASSERT_EQ(refused.boxes.size(), 2);
  EXPECT_TRUE(refused.boxes[0].startsWith(QStringLiteral("Все попытки этого теста уже начаты")))
      << refused.boxes[0].toStdString();
  EXPECT_EQ(refused.boxes[1], QStringLiteral("on on off")) << "nothing started";

  examtesting::WriteConfig(*scene, examtesting::GoodConfig(*scene), 0664);
  const Seen misconfigured = Take(Exam(), [](RunnerDriver& w, Seen& seen) {
    seen.boxes += w.OpenTest(QStringLiteral("exam"));
  });
  ASSERT_EQ(misconfigured.boxes.size(), 1);
  EXPECT_TRUE(misconfigured.boxes[0].contains(QStringLiteral("может менять не только root")))
      << misconfigured.boxes[0].toStdString();
}

TEST_F(ExamWindowTest, AResultTheHelperCouldNotKeepShowsNoScore) {
  // A folder in place of the student's results file: the start is kept, the end is not.
  std::filesystem::create_directory(scene->results + "/" + examtesting::kStudent + ".csv");
  const Seen seen = Take(Exam(), [](RunnerDriver& w, Seen& s) {
    s.boxes += w.TakeTest(QStringLiteral("exam"), {2, 2, 2});
    s.boxes << w.ButtonStates();
  });
  ASSERT_EQ(seen.boxes.size(), 2);
  EXPECT_TRUE(seen.boxes[0].startsWith(QStringLiteral("Результат экзамена не сохранён")))
      << seen.boxes[0].toStdString();
  EXPECT_EQ(seen.boxes[1], QStringLiteral("on off off")) << "the attempt is over all the same";
}

TEST_F(ExamWindowTest, AHelperThatCannotBeStartedIsSaidSo) {
  shell::StartOptions options = Exam();
  options.examHelper = QString::fromStdString(scene->prefix + "/no-such-helper");
  const Seen seen = Take(
      options, [](RunnerDriver& w, Seen& s) { s.boxes += w.OpenTest(QStringLiteral("exam")); });
  EXPECT_EQ(
      seen.boxes,
      QStringList({QStringLiteral("Помощник экзамена не отвечает. Сообщите администратору.")}));
}

}  // namespace
}  // namespace runner_test
