// What a student can and cannot do against an exam, tried as real accounts: the helper
// installed set-group-ID in a test prefix, its settings in the test build's location.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "exam/messages.h"
#include "platform/writerlocks.h"
#include "tests/exam/accounts.h"
#include "tests/exam/examscene.h"
#include "tests/support/casename.h"
#include "tests/support/files.h"
#include "tests/support/testfiles.h"

namespace {

namespace fs = std::filesystem;
using exam::Frame;
using examtesting::Account;
using examtesting::AsAccount;
using examtesting::FramesIn;
using examtesting::Ran;
using examtesting::RunProgram;

using examtesting::kAttempts;
using examtesting::kStudent;

// Shared by the whole suite, made once because it installs programs and needs real accounts. It
// stays null when the scene cannot be made, and SetUp then skips each test before anything uses
// it.
examtesting::Scene* scene = nullptr;
std::string quizfile;
std::string probe;

void WriteConfig(const std::string& text, mode_t mode = 0644) {
  examtesting::WriteConfig(*scene, text, mode);
}
std::string GoodConfig() { return examtesting::GoodConfig(*scene); }

// Runs with root's rights to prepare the scene, then acts as the student, a classmate or the
// teacher through AsAccount. Most tests talk to the helper through Converse, one process for each
// conversation, so what carries over between two conversations is on disk. Tests that need the
// helper alive while they look at it use LiveHelper instead.
class StudentsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::optional<examtesting::Scene> made =
        examtesting::MakeScene(QUIZ_EXAM_HELPER_BUILT, QUIZ_EXAM_TEST_CONFIG);
    if (!made) return;
    scene = new examtesting::Scene(*made);
    quizfile = scene->prefix + "/quizfile";
    probe = scene->prefix + "/preloadprobe.so";
    // Both files get mode 0755 so that the student can run quizfile and load the probe. A failure
    // in the tests below must come from the exam's own rights, not from these.
    examtesting::Install(QUIZFILE_BUILT, quizfile, 0, 0755);
    examtesting::Install(QUIZ_PRELOAD_PROBE, probe, 0, 0755);
  }
  static void TearDownTestSuite() {
    // The suite is torn down even when no scene was made and its tests were skipped.
    if (scene == nullptr) return;
    examtesting::RemoveScene(*scene);
    delete scene;
    scene = nullptr;
  }
  void SetUp() override {
    if (scene == nullptr) GTEST_SKIP() << "needs root and useradd to make the exam's accounts";
    // The tests count attempts, table rows and files from nothing, so what one test leaves must
    // not reach the next.
    examtesting::ResetScene(*scene);
  }

  // The program run as `account`, in the student's desk folder when it is theirs.
  static Ran As(const Account& account, const std::vector<std::string>& argv,
                const std::vector<std::string>& environment = {}, const std::string& input = {}) {
    Ran ran;
    const std::string outFile = scene->prefix + "/out-" + account.name;
    support::WriteWholeFile(outFile, "");
    // The file is made here and handed to the account, which could not otherwise write to it once
    // it has given up this process's rights.
    if (chown(outFile.c_str(), account.uid, account.gid) != 0) return ran;
    const auto status = AsAccount(account, [&]() -> std::int32_t {
      // The student starts in the desk folder, where files of their own could lie. Other accounts
      // start in the root folder.
      if (chdir(account.uid == scene->student.uid ? scene->desk.c_str() : "/") != 0) return -1;
      const Ran inside = RunProgram(argv, environment, input);
      // The output comes back through a file the parent reads: the child has only a number.
      support::WriteWholeFile(outFile, inside.out);
      return inside.status;
    });
    // -2 means that AsAccount gave no status at all, and -1 that the folder could not be entered.
    // Neither can be taken for a successful 0.
    ran.status = status ? *status : -2;
    ran.out = support::ReadWholeFile(outFile);
    fs::remove(outFile);
    return ran;
  }

  // A conversation with the helper run by hand: the requests in, the replies out.
  static std::vector<Frame> Converse(const Account& account, const std::vector<Frame>& requests,
                                     const std::vector<std::string>& environment = {}) {
    // All requests are given as input at once, and the helper ends when they run out. The ready
    // frame comes first, so the reply to requests[i] is at i + 1.
    return FramesIn(As(account, {scene->helper}, environment, examtesting::Encoded(requests)).out);
  }

  static std::string ResultsFile(const Account& account) {
    return scene->results + "/" + account.name + ".csv";
  }
};

Frame Start(const std::string& name) { return {exam::request::kStart, name}; }
Frame Next() { return {exam::request::kNext, ""}; }
Frame Finish() { return {exam::request::kFinish, ""}; }
Frame Choose(int option) { return exam::AnswerFrame(option); }
// What the helper sends before any request when its settings are accepted. If they are refused, a
// problem frame takes its place.
const Frame kReady{exam::reply::kReady, ""};

// The whole attempt: the first question right, the second wrong, the third right.
std::vector<Frame> WholeAttempt() {
  // Option 2 is right for each question, so the choices 2, 3, 2 give a score of 2 with 3 answered
  // out of 3. With the ready frame, these seven requests bring eight replies.
  return {Start("exam"), Choose(2), Next(), Choose(3), Next(), Choose(2), Finish()};
}

TEST_F(StudentsTest, NoProgramOfTheStudentsReadsAByteOfTheExamFiles) {
  const std::string exam = scene->tests + "/exam";
  // Direct reads, folder listings and quizfile, which can read tests but runs here with only the
  // student's rights. "two 0" is the right option of the first question, and finding it in any
  // output means the test leaked.
  const std::vector<std::vector<std::string>> commands = {
      {"/bin/cat", exam + "_1"},
      {"/bin/cat", exam},
      {"/bin/ls", "-l", scene->tests},
      {"/bin/ls", scene->results},
      {quizfile, "show", exam},
      {quizfile, "check", exam},
      {quizfile, "export", "--format", "gift", exam},
  };
  for (const auto& command : commands) {
    const Ran ran = As(scene->student, command);
    EXPECT_NE(ran.status, 0) << command.back();
    EXPECT_EQ(ran.out.find("two 0"), std::string::npos) << command.back();
  }
  // The teacher, in the group, reads the same file: the refusals above are the rights'.
  EXPECT_NE(As(scene->teacher, {"/bin/cat", exam + "_1"}).out.find("two 0"), std::string::npos);
}

TEST_F(StudentsTest, AWholeAttemptIsScoredByTheHelperAndRecordedOutOfTheStudentsReach) {
  const std::vector<Frame> replies = Converse(scene->student, WholeAttempt());
  ASSERT_EQ(replies.size(), 8u);
  EXPECT_EQ(replies[0], kReady);
  EXPECT_EQ(exam::Question(replies[1])->question, "question 0");
  EXPECT_EQ(replies[2], replies[4]) << "a right and a wrong answer get the same reply";
  EXPECT_EQ(exam::TotalOf(replies[7]), (exam::Total{2, 3, 3, 0}));

  const std::string results = ResultsFile(scene->student);
  EXPECT_NE(support::ReadWholeFile(results).find("\"exam\",2,3,3"), std::string::npos);
  struct stat info = {};
  ASSERT_EQ(stat(results.c_str(), &info), 0);
  // The helper runs under the student's user but the exam's group, so the group is what opens the
  // file to the teacher. Mode 0640 gives others, the student's classmates included, nothing.
  EXPECT_EQ(info.st_gid, examtesting::ExamGroup());
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_TRUE(support::Exists(scene->results + "/started/" + std::string(kStudent) + ".csv"));
  ASSERT_EQ(stat((scene->results + "/started").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 02770u) << "the starts of every student of the group";

  // Kept to compare after the attempts below: a command may fail and still have changed something.
  const std::string before = support::ReadWholeFile(results);
  // Reading, deleting, adding a forged line, moving away, loosening the rights, and reading the
  // record of starts.
  for (const auto& command : std::vector<std::vector<std::string>>{
           {"/bin/cat", results},
           {"/bin/rm", "-f", results},
           {"/bin/sh", "-c", "echo '\"x\",\"x\",\"x\",\"x\",\"exam\",3,3,3' >> " + results},
           {"/bin/mv", results, scene->desk + "/mine.csv"},
           {"/bin/chmod", "666", results},
           {"/bin/cat", scene->results + "/started/" + kStudent + ".csv"}}) {
    EXPECT_NE(As(scene->student, command).status, 0) << command[0] << " " << command[1];
  }
  EXPECT_EQ(support::ReadWholeFile(results), before) << "the result is as the helper wrote it";

  // The teacher reads it, and quizfile shows it in the class's table.
  EXPECT_NE(As(scene->teacher, {"/bin/cat", results}).out.find(kStudent), std::string::npos);
  const Ran table = As(scene->teacher, {quizfile, "results", scene->results});
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.out.find(kStudent), std::string::npos) << table.out;
}

// The teacher sees each attempt's start beside its finish, and the attempt a student began
// and left, to begin again, with no finish.
TEST_F(StudentsTest, TheTeacherSeesEveryStartedAttemptAndWhichWereFinished) {
  // The input ends right after Start, so this attempt is recorded as begun and never finished.
  ASSERT_EQ(Converse(scene->student, {Start("exam")}).front(), kReady);
  ASSERT_EQ(Converse(scene->student, WholeAttempt()).size(), 8u);
  const Ran table = As(scene->teacher, {quizfile, "results", "--format", "csv", scene->results});
  EXPECT_EQ(table.status, 0) << table.out;
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(table.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    // The rows end in CR LF and getline removes only the LF. Cells keep their quotes and are split
    // at each comma, which works as long as no value contains one.
    std::istringstream fields(line.substr(0, line.find('\r')));
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), 3u) << table.out;
  EXPECT_EQ(rows[0], (std::vector<std::string>{"\"login\"", "\"full name\"", "\"test\"",
                                               "\"started\"", "\"finished\"", "\"score\""}));
  const std::string student = "\"" + std::string(kStudent) + "\"";
  ASSERT_EQ(rows[1].size(), 6u);
  ASSERT_EQ(rows[2].size(), 6u);
  EXPECT_EQ(rows[1][0], student);
  EXPECT_EQ(rows[1][4], "\"not finished\"");
  EXPECT_EQ(rows[1][5], "\"\"");
  EXPECT_EQ(rows[2][0], student);
  EXPECT_EQ(rows[2][5], "\"2\"");
  // Times are compared as text, so their format must sort in time order. Equal is allowed, because
  // both attempts may fall within the smallest step the format shows.
  EXPECT_LE(rows[1][3], rows[2][3]) << "the attempt left comes first";
  EXPECT_LE(rows[2][3], rows[2][4]) << "a finish is never before its start";
}

TEST_F(StudentsTest, TheHelperWritesNothingButTheResultsFolder) {
  // A folder's modification time changes when an entry is added or removed, so an equal time
  // afterwards shows that no file was created among the tests.
  const auto before = fs::last_write_time(scene->tests);
  Converse(scene->student, WholeAttempt());
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(scene->results)) {
    // The lock file each student's appends are kept apart by, beside the files.
    if (platform::IsWriterLocksName(entry.path().filename().string())) continue;
    written.push_back(entry.path().string().substr(scene->results.size()));
  }
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // the list.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"/quizsmith-student1.csv", "/started",
                                               "/started/quizsmith-student1.csv"}));
  EXPECT_TRUE(fs::is_empty(scene->desk)) << "the folder it was started in";
  EXPECT_EQ(fs::last_write_time(scene->tests), before);
}

TEST_F(StudentsTest, TheHelperTakesNoArguments) {
  // A sound request goes along with the argument. A helper that merely ignored the argument would
  // answer it, and the output would not be empty.
  const Ran ran = As(scene->student, {scene->helper, "--config", scene->desk + "/mine.conf"}, {},
                     examtesting::Encoded({Start("exam")}));
  EXPECT_NE(ran.status, 0);
  EXPECT_TRUE(ran.out.empty()) << "not even its settings' state";
}

TEST_F(StudentsTest, TheStudentsEnvironmentHasNoSayInTheHelper) {
  const std::string mark = scene->desk + "/mark";
  // Variables that act on a program before or beneath its own code: the loader, the locale,
  // plugins, the allocator and the time zone. Several point into the desk folder, where the
  // student can put files.
  const std::vector<std::string> environment = {
      "LD_PRELOAD=" + probe, "QUIZ_PRELOAD_MARK=" + mark,           "LC_ALL=ru_RU.KOI8-R",
      "LANGUAGE=de",         "QT_PLUGIN_PATH=" + scene->desk,       "LOCPATH=" + scene->desk,
      "MALLOC_PERTURB_=85",  "TZ=../../../" + scene->desk + "/zone"};
  // The probe works: a program without the helper's group lets it in.
  As(scene->student, {"/bin/true"}, environment);
  ASSERT_TRUE(support::Exists(mark)) << "the probe must leave its mark in an ordinary program";
  // The mark left by the ordinary program has to go, or the check after the helper's run would
  // find it and prove nothing.
  fs::remove(mark);

  const std::vector<Frame> replies = Converse(scene->student, WholeAttempt(), environment);
  ASSERT_EQ(replies.size(), 8u);
  EXPECT_EQ(exam::TotalOf(replies[7])->score, 2);
  // For a set-group-ID program the dynamic loader ignores a preload given by a path with slashes,
  // and the probe's name is a full path.
  EXPECT_FALSE(support::Exists(mark)) << "LD_PRELOAD reached the helper";
}

TEST_F(StudentsTest, NamesThatClimbOrLinksPlantedByTheStudentReachNothing) {
  ASSERT_EQ(As(scene->student, {"/bin/ln", "-s", scene->tests + "/exam", scene->desk + "/planted"})
                .status,
            0);
  // The key file is linked too, so the planted test is complete and the helper's handling of names
  // is all that stands in its way.
  ASSERT_EQ(
      As(scene->student, {"/bin/ln", "-s", scene->tests + "/exam_1", scene->desk + "/planted_1"})
          .status,
      0);
  // Each of these names has a slash in it and is refused with 3, whether or not a file lies there.
  for (const std::string& name : {std::string("../tests/exam"), scene->tests + "/exam",
                                  scene->desk + "/planted", std::string("../desk/planted")}) {
    const std::vector<Frame> replies = Converse(scene->student, {Start(name)});
    ASSERT_EQ(replies.size(), 2u) << name;
    EXPECT_EQ(exam::ErrorCode(replies[1]), 3) << name;
  }
  // A bare name is looked for in the exam folders only, never where the student stands.
  EXPECT_EQ(exam::ErrorCode(Converse(scene->student, {Start("planted")})[1]), 2);
  EXPECT_FALSE(support::Exists(ResultsFile(scene->student)));
}

TEST_F(StudentsTest, NoMoreAttemptsStartThanTheSettingsAllow) {
  // Each round is a new helper process, so the count cannot live in memory; it has to come from
  // the recorded starts.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    ASSERT_TRUE(exam::Question(Converse(scene->student, {Start("exam")})[1])) << attempt;
  }
  const std::vector<Frame> refused = Converse(scene->student, {Start("exam"), Next()});
  EXPECT_EQ(refused[1].type, exam::reply::kProblem);
  EXPECT_EQ(exam::ErrorCode(refused[2]), 103) << "no question after the refusal";
  EXPECT_TRUE(exam::Question(Converse(scene->classmate, {Start("exam")})[1]))
      << "each student's attempts are their own";
}

TEST_F(StudentsTest, SettingsAnyoneButRootMayChangeStopTheHelper) {
  // The text stays the good one and only the mode changes, so the refusal can come from nothing
  // but the right of others to write.
  WriteConfig(GoodConfig(), 0666);
  const std::vector<Frame> replies = Converse(scene->student, {Start("exam")});
  ASSERT_EQ(replies.size(), 1u) << "nothing answered after the refusal";
  EXPECT_EQ(replies[0].type, exam::reply::kProblem);
  EXPECT_NE(replies[0].payload.find("может менять не только root"), std::string::npos);
}

// A helper started by the student and kept running, as the runner keeps it.
struct LiveHelper {
  pid_t pid = -1;
  int requests = -1;
  int replies = -1;

  // `keep` is a descriptor the helper is given open beyond its pipe pair.
  bool Start(int keep = -1) {
    int in[2];
    int out[2];
    // Close-on-exec keeps the helper from inheriting the original pipe ends. With a copy of its
    // own requests' write end, it would never see them end. The copies dup2 makes on 0 and 1 do
    // not carry the flag and stay open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      // The copy on 7 is open across exec, as a descriptor left open by the student's program
      // would be.
      if (keep >= 0) dup2(keep, 7);
      // The limit a core dump would need, as a student may set it.
      const struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_CORE, &unlimited);
      char* argv[] = {const_cast<char*>(scene->helper.c_str()), nullptr};
      char* env[] = {nullptr};
      execve(argv[0], argv, env);
      // Reached only if execve failed. _exit leaves at once, without running the exit handlers
      // copied from the test process.
      _exit(127);
    }
    close(in[0]);
    // While this process held the write end too, a helper that died would leave Read waiting
    // instead of showing the end of the pipe.
    close(out[1]);
    requests = in[1];
    replies = out[0];
    // Waiting for the ready frame means that a successful Start returns with the helper past its
    // start-up and ready for requests.
    return Read().type == exam::reply::kReady;
  }
  Frame Read() const {
    exam::FrameReader reader;
    char byte = 0;
    while (!reader.Take()) {
      // One byte at a time, so nothing beyond the frame is taken from the pipe. The reader is
      // local, and bytes of a following reply would be lost with it. If the pipe ends first, an
      // empty frame comes back, which the callers' checks reject.
      if (read(replies, &byte, 1) != 1) return {};
      reader.Feed({&byte, 1});
      if (std::optional<Frame> frame = reader.Take()) return *frame;
    }
    return {};
  }
  Frame Ask(const Frame& request) const {
    const std::string bytes = exam::Encoded(request);
    if (write(requests, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      return {};
    return Read();
  }
  // Closing the requests gives the helper its end of input, without which waitpid could wait for
  // ever. The raw wait status is returned so that the caller can tell a death by signal and a core
  // dump from a normal exit.
  int Stop() {
    close(requests);
    close(replies);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

// Bits of what the student could do to a running helper holding the test open.
enum Reached : std::int32_t {
  kMemory = 1,
  kDescriptor = 2,
  kTraced = 4,
  kDumpsCore = 8,
  // Set once the helper has given a question, so the expected result is exactly 16. With memory
  // and tracing reached it would be 16 + 1 + 4 = 21, and a failed setup gives -1, so neither can
  // pass for success.
  kStarted = 16,
};

// Runs in the student's account. The question is asked for first, so that the helper has dealt
// with the exam's files before anyone looks into it.
std::int32_t WhatTheStudentReaches() {
  if (chdir(scene->desk.c_str()) != 0) return -1;
  LiveHelper helper;
  if (!helper.Start() || !exam::Question(helper.Ask(Start("exam")))) return -1;
  std::int32_t reached = kStarted;
  const std::string proc = "/proc/" + std::to_string(helper.pid);
  // The kernel checks the right to inspect a process when this file is opened, so the open alone
  // gives the answer and nothing needs to be read.
  if (const int fd = open((proc + "/mem").c_str(), O_RDONLY); fd >= 0) {
    reached |= kMemory;
    close(fd);
  }
  // Covers the low numbers, 0 to 7, which are where a process's first files land.
  for (int n = 0; n < 8; ++n) {
    if (const int fd = open((proc + "/fd/" + std::to_string(n)).c_str(), O_RDONLY); fd >= 0) {
      // Its own pipe ends it may reach; a file of the exam's it must not.
      struct stat info = {};
      if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) reached |= kDescriptor;
      close(fd);
    }
  }
  if (ptrace(PTRACE_ATTACH, helper.pid, nullptr, nullptr) == 0) {
    reached |= kTraced;
    // Detached again so that the signal below meets the helper running on its own, not stopped
    // under a tracer.
    ptrace(PTRACE_DETACH, helper.pid, nullptr, nullptr);
  }
  // SIGSEGV dumps core by default. The student may send it because the helper still runs under
  // their user; only its group differs.
  kill(helper.pid, SIGSEGV);
  const int status = helper.Stop();
  if (WIFSIGNALED(status) && WCOREDUMP(status)) reached |= kDumpsCore;
  // A core file may be written to the working folder, which is the desk here, so anything found
  // there counts as a dump as well.
  if (!fs::is_empty(scene->desk)) reached |= kDumpsCore;
  return reached;
}

TEST_F(StudentsTest, ARunningHelperCannotBeLookedIntoTracedOrDumped) {
  // The same looks at a program of the student's own reach it: the refusals are the helper's.
  const auto own = AsAccount(scene->student, [] {
    const pid_t child = fork();
    if (child == 0) {
      execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Gives the child time to get from fork to exec, so that it is the sleep program that is
    // looked at.
    usleep(100000);
    const int fd = open(("/proc/" + std::to_string(child) + "/mem").c_str(), O_RDONLY);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return fd >= 0 ? 1 : 0;
  });
  // If the student could not open even their own program's memory, the refusals by the helper
  // would show nothing about the helper.
  ASSERT_EQ(own, 1);
  EXPECT_EQ(AsAccount(scene->student, WhatTheStudentReaches), kStarted);
}

TEST_F(StudentsTest, TheHelperKeepsNoDescriptorItInherits) {
  const auto closed = AsAccount(scene->student, []() -> std::int32_t {
    // Made without close-on-exec, so the helper is handed both ends as they are, besides the copy
    // that Start puts on 7.
    int leak[2];
    if (pipe(leak) != 0) return -1;
    LiveHelper helper;
    if (!helper.Start(leak[1])) return -1;
    // This process's own write end must go as well, or the read end would stay open whatever the
    // helper did.
    close(leak[1]);
    // With the helper running, its copy of the write end gone: the read end sees the end.
    struct pollfd wait = {leak[0], POLLIN, 0};
    // poll also reports a hang-up, and a read of 0 bytes then tells the end of the pipe from data.
    // A write end still held by the helper leaves poll waiting until its two seconds run out.
    const bool ended = poll(&wait, 1, 2000) == 1 && read(leak[0], &wait, 1) == 0;
    // Stopped only after the check, since a helper that exits closes its descriptors anyway and
    // would hide one it had kept.
    helper.Stop();
    return ended ? 1 : 0;
  });
  EXPECT_EQ(closed, 1);
}

}  // namespace
