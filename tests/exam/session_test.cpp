/*
 * Drives ExamSession directly in the test's own process: a request frame goes into Answer and a
 * reply frame comes out. A session keeps the current attempt between calls, so the order of
 * requests matters: Start gives the first question, Next the following ones, and Finish the total.
 * What must outlast the session is on disk, with starts under started/ and finished results beside
 * that folder, both named by login. The tests check the replies and those files together,
 * including that refused requests leave no start behind.
 */
#include "exam/examsession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "exam/messages.h"
#include "platform/account.h"
#include "platform/syscalls.h"
#include "tests/exam/examtesting.h"
#include "tests/support/casename.h"
#include "tests/support/longnames.h"

namespace {

using exam::ExamSession;
using exam::Frame;
using examtesting::ExamLayout;

Frame Open(const std::string& name) { return {exam::request::kOpen, name}; }
Frame Start(const std::string& name) { return {exam::request::kStart, name}; }
Frame Next() { return {exam::request::kNext, ""}; }
Frame Finish() { return {exam::request::kFinish, ""}; }
// Options count from 1, and 0 stands for choosing none.
Frame Choose(int option) { return exam::AnswerFrame(option); }

// The session names its files by the account it runs under, which here is the account running the
// tests.
std::string Login() { return platform::CurrentAccount().login; }

// Gives a readable text for a reply that is no question, so a failed comparison shows the reply's
// type instead of reading an empty optional.
std::string QuestionText(const Frame& reply) {
  const auto texts = exam::Question(reply);
  return texts ? texts->question : "(no question: type " + std::string(1, reply.type) + ")";
}

TEST(ExamSessionTest, AWholeAttemptIsScoredAndRecordedOnlyAtTheEnd) {
  const ExamLayout layout;
  ExamSession session(layout.Config());
  EXPECT_EQ(session.Answer(Open("exam")), (Frame{exam::reply::kDone, ""}));
  const Frame first = session.Answer(Start("exam"));
  ASSERT_EQ(exam::Question(first),
            (exam::QuestionTexts{"question 0", {"one 0", "two 0", "three 0"}}));
  // A start has its own file, written as soon as the attempt begins. The results file must not
  // exist until Finish.
  const std::string startsFile = layout.results + "/started/" + Login() + ".csv";
  EXPECT_NE(support::ReadWholeFile(startsFile).find("\"exam\""), std::string::npos)
      << "the start is recorded";
  EXPECT_FALSE(support::Exists(layout.results + "/" + Login() + ".csv")) << "nothing finished yet";

  const Frame right = session.Answer(Choose(2));
  EXPECT_EQ(QuestionText(session.Answer(Next())), "question 1");
  const Frame wrong = session.Answer(Choose(1));
  EXPECT_EQ(right, wrong) << "an answer's reply says nothing of whether it was right";
  EXPECT_EQ(QuestionText(session.Answer(Next())), "question 2");
  // Choosing 0 leaves the last question unanswered, yet Next still moves past it.
  session.Answer(Choose(0));
  EXPECT_EQ(exam::ErrorCode(session.Answer(Next())), 100) << "past the last question";

  // Question 0 was answered with 2, which is right, question 1 with 1, which is wrong, and
  // question 2 with 0. That makes a score of 1, 2 questions answered and 3 in the test. The same
  // three numbers end the line in the results file.
  EXPECT_EQ(exam::TotalOf(session.Answer(Finish())), (exam::Total{1, 2, 3, 0}));
  const std::string line = support::ReadWholeFile(layout.results + "/" + Login() + ".csv");
  EXPECT_NE(line.find("\"exam\",1,2,3\n"), std::string::npos) << line;
  EXPECT_EQ(exam::ErrorCode(session.Answer(Finish())), 103) << "one finish per attempt";
}

// Each question once, each one's options in some order, and an answer scored by the text
// of the option chosen, wherever the deal put it.
TEST(ExamSessionTest, AShuffledAttemptIsDealtByTheHelperAndScoredByTheText) {
  const ExamLayout layout;
  ExamSession session(layout.Config());
  std::set<std::string> seen;
  Frame reply = session.Answer({exam::request::kStartShuffled, "exam"});
  for (int asked = 0; asked < 3; ++asked) {
    const std::optional<exam::QuestionTexts> texts = exam::Question(reply);
    ASSERT_TRUE(texts) << asked;
    seen.insert(texts->question);
    // The number after "question " ties the options to their question: for "question 1" the tag is
    // "1", and the options must be "one 1", "two 1" and "three 1".
    const std::string tag = texts->question.substr(std::string("question ").size());
    // A multiset ignores the order, which the shuffle may change, but still notices an option
    // missing or given twice.
    std::multiset<std::string> options(texts->options.begin(), texts->options.end());
    EXPECT_EQ(options, (std::multiset<std::string>{"one " + tag, "two " + tag, "three " + tag}));
    const auto right = std::find(texts->options.begin(), texts->options.end(), "two " + tag);
    // The position found counts from 0 and the protocol's options from 1. If "two 1" was dealt
    // last, its position is 2 and the answer sent is 3.
    session.Answer(Choose(static_cast<int>(right - texts->options.begin()) + 1));
    // The Next after the third question brings no question but the code 100 checked below.
    reply = session.Answer(Next());
  }
  EXPECT_EQ(exam::ErrorCode(reply), 100);
  EXPECT_EQ(seen, (std::set<std::string>{"question 0", "question 1", "question 2"}));
  EXPECT_EQ(exam::TotalOf(session.Answer(Finish())), (exam::Total{3, 3, 3, 0}));
}

// The first answer is wrong and the two after it are right, so a score of 0 shows that neither a
// changed answer nor a repeated one is counted.
TEST(ExamSessionTest, OnlyTheFirstAnswerToAQuestionCounts) {
  const ExamLayout layout;
  ExamSession session(layout.Config());
  session.Answer(Start("exam"));
  session.Answer(Choose(1));
  session.Answer(Choose(2));
  session.Answer(Choose(2));
  EXPECT_EQ(exam::TotalOf(session.Answer(Finish()))->score, 0);
}

// Goes through the states in which no attempt is running: a fresh session, a test only opened, and
// an attempt ended by a later Open. Next gets 103 in each of them.
TEST(ExamSessionTest, NoQuestionIsGivenOutsideARecordedAttempt) {
  const ExamLayout layout;
  ExamSession session(layout.Config());
  EXPECT_EQ(exam::ErrorCode(session.Answer(Next())), 103);
  session.Answer(Open("exam"));
  EXPECT_EQ(exam::ErrorCode(session.Answer(Next())), 103) << "opening reads nothing";
  session.Answer(Start("exam"));
  session.Answer(Open("exam"));
  EXPECT_EQ(exam::ErrorCode(session.Answer(Next())), 103) << "opening ends the attempt";
  EXPECT_EQ(exam::ErrorCode(session.Answer(Finish())), 103);
}

TEST(ExamSessionTest, ARequestOutsideTheProtocolIsRefusedAndChangesNothing) {
  const ExamLayout layout;
  ExamSession session(layout.Config());
  session.Answer(Start("exam"));
  EXPECT_EQ(exam::ErrorCode(session.Answer({'X', ""})), 87);
  EXPECT_EQ(exam::ErrorCode(session.Answer({exam::request::kAnswer, "\x02\x02"})), 87);
  EXPECT_EQ(exam::ErrorCode(session.Answer({exam::request::kNext, "more"})), 87);
  // The attempt begun before the three refusals is still open: it takes an answer and finishes
  // with that one point.
  session.Answer(Choose(2));
  EXPECT_EQ(exam::TotalOf(session.Answer(Finish()))->score, 1);
}

// A name to ask for and the code it must get. 3 is for a name refused as it stands, 2 for an
// acceptable name with no test behind it.
struct RefusedName {
  const char* what;
  std::string name;
  std::int32_t code;
  friend void PrintTo(const RefusedName& c, std::ostream* out) { *out << c.what; }
};

class RefusedNameTest : public ::testing::TestWithParam<RefusedName> {};

// Each name is tried with a file it could reach lying in wait, so a refusal is the name's.
TEST_P(RefusedNameTest, OpensNothingAndStartsNothing) {
  const ExamLayout layout;
  // This is where "../outside" would lead from the tests folder, and sub/exam below is a complete
  // test as well. Without them a refusal could come merely from a missing file.
  support::WriteTest(layout.root.Path("outside"), examtesting::ExamQuestions());
  std::filesystem::create_directory(layout.tests + "/sub");
  support::WriteTest(layout.tests + "/sub/exam", examtesting::ExamQuestions());
  ExamSession session(layout.Config());
  EXPECT_EQ(exam::ErrorCode(session.Answer(Open(GetParam().name))), GetParam().code);
  EXPECT_EQ(exam::ErrorCode(session.Answer(Start(GetParam().name))), GetParam().code);
  // A refused Start must leave no record, since recorded starts count against the attempts
  // allowed.
  EXPECT_FALSE(support::Exists(layout.results + "/started/" + Login() + ".csv"));
}

// The name with a NUL is given its size of 6 so that "exam", which exists, is followed by more
// bytes; read as a C string it would pass for the real test. The 253 letters leave room for the
// key file's "_1" within the 255 bytes Linux file systems commonly allow, so that name gets 2 for
// missing, while 258 letters get 3. "ex..am" climbs nowhere but is refused all the same.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNameTest,
    ::testing::Values(RefusedName{"climbs", "../outside", 3},
                      RefusedName{"absolute", "/etc/passwd", 3},
                      RefusedName{"in_a_subfolder", "sub/exam", 3}, RefusedName{"dot_dot", "..", 3},
                      RefusedName{"dot", ".", 3}, RefusedName{"empty", "", 3},
                      RefusedName{"nul_inside", std::string("exam\0x", 6), 3},
                      RefusedName{"dots_inside", "ex..am", 3},
                      RefusedName{"too_long", std::string(258, 'n'), 3},
                      RefusedName{"longest_a_folder_holds_but_missing", std::string(253, 'n'), 2},
                      RefusedName{"missing", "nosuch", 2}),
    support::CaseName());

TEST(ExamSessionTest, ALinkInAnExamFolderIsNeverFollowed) {
  const ExamLayout layout;
  support::WriteTest(layout.root.Path("outside"), examtesting::ExamQuestions());
  std::filesystem::create_symlink(layout.root.Path("outside"), layout.tests + "/linked");
  std::filesystem::create_symlink(layout.root.Path("outside_1"), layout.tests + "/linked_1");
  // Here the test file is a real copy and only the key file is a link, so the refusal has to come
  // from the check on the key. Its target lies in the same folder, and that does not excuse it.
  support::WriteWholeFile(layout.tests + "/halflinked",
                          support::ReadWholeFile(layout.tests + "/exam"));
  std::filesystem::create_symlink(layout.tests + "/exam_1", layout.tests + "/halflinked_1");
  ExamSession session(layout.Config());
  EXPECT_EQ(exam::ErrorCode(session.Answer(Open("linked"))), 1921);
  EXPECT_EQ(exam::ErrorCode(session.Answer(Start("linked"))), 1921);
  EXPECT_EQ(exam::ErrorCode(session.Answer(Start("halflinked"))), 1921) << "the key file too";
}

TEST(ExamSessionTest, AFolderOrFifoInPlaceOfATestIsRefusedWithoutWaiting) {
  const ExamLayout layout;
  std::filesystem::create_directory(layout.tests + "/folder");
  // Opening a FIFO to read normally waits for a writer, and none ever comes here. A session that
  // opened it that way would hang instead of answering 5.
  ASSERT_EQ(mkfifo((layout.tests + "/fifo").c_str(), 0600), 0);
  ExamSession session(layout.Config());
  EXPECT_EQ(exam::ErrorCode(session.Answer(Open("folder"))), 5);
  EXPECT_EQ(exam::ErrorCode(session.Answer(Open("fifo"))), 5);
}

TEST(ExamSessionTest, TheTestIsFoundInTheFirstExamFolderThatHoldsIt) {
  const ExamLayout layout;
  const std::string second = layout.root.Path("second");
  std::filesystem::create_directory(second);
  support::WriteTest(second + "/other", {support::Tagged("x")});
  // "other" is only in the second folder, so the search has to go on after the first one lacks it.
  // "exam" is only in the first.
  ExamSession session({{layout.tests, second}, layout.results, std::nullopt});
  EXPECT_EQ(QuestionText(session.Answer(Start("other"))), "question x");
  EXPECT_EQ(QuestionText(session.Answer(Start("exam"))), "question 0");
}

// A test without its key file gets 2, and one whose files are both empty gets 100. Neither may
// record a start, or a teacher's mistake would cost the student an attempt.
TEST(ExamSessionTest, AKeyFileMissingOrEmptyStartsNothing) {
  const ExamLayout layout;
  support::WriteWholeFile(layout.tests + "/nokey", support::ReadWholeFile(layout.tests + "/exam"));
  support::WriteWholeFile(layout.tests + "/empty", "");
  support::WriteWholeFile(layout.tests + "/empty_1", "");
  ExamSession session(layout.Config());
  EXPECT_EQ(exam::ErrorCode(session.Answer(Start("nokey"))), 2);
  EXPECT_EQ(exam::ErrorCode(session.Answer(Start("empty"))), 100);
  EXPECT_FALSE(support::Exists(layout.results + "/started/" + Login() + ".csv"));
}

TEST(ExamSessionTest, NoMoreAttemptsStartThanAllowedEachTestCountedApart) {
  const ExamLayout layout;
  support::WriteTest(layout.tests + "/other", examtesting::ExamQuestions());
  // With two attempts allowed, the third start of "exam" is refused by a message that names the
  // limit, while "other" still has its own count.
  ExamSession session(layout.Config(2));
  EXPECT_TRUE(exam::Question(session.Answer(Start("exam"))));
  EXPECT_TRUE(exam::Question(session.Answer(Start("exam")))) << "an unfinished attempt counts too";
  const Frame third = session.Answer(Start("exam"));
  EXPECT_EQ(third.type, exam::reply::kProblem);
  EXPECT_NE(third.payload.find("разрешено 2"), std::string::npos) << third.payload;
  EXPECT_EQ(exam::ErrorCode(session.Answer(Next())), 103) << "no attempt open after the refusal";
  EXPECT_TRUE(exam::Question(session.Answer(Start("other"))));
  // A new session (the runner started again) counts what is on disk.
  ExamSession again(layout.Config(2));
  EXPECT_EQ(again.Answer(Start("exam")).type, exam::reply::kProblem);
}

}  // namespace
