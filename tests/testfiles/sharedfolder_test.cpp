// A test in a folder others write to: links and other things planted under a test's
// names, a second editor on the same test, names that reach into another test, and a
// pair that a failed undo has left out of step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testfiles/othertestfiles.h"
#include "testfiles/testfilepair.h"
#include "tests/support/casename.h"
#include "tests/support/childprocess.h"
#include "tests/support/files.h"
#include "tests/support/raised.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/unprivileged.h"

namespace {

using support::Expected;
using support::Raised;
using support::ReadWholeFile;
using support::SameBytes;
using support::TaggedKey;
using support::TaggedQuestion;
using support::TaggedQuestions;
using support::WriteTest;
using support::WriteWholeFile;
using testfiles::TestFilePair;

// Compared as a whole, code and text together, so a refusal with code 5 but other words fails the
// test as well.
const support::Failure kAccessDenied = Expected(5, "File access denied");

// Whatever is under `name` itself, links not followed.
bool Present(const std::string& name) {
  // A plain exists() follows links and says no to a dangling one, which would hide a link still
  // lying under the name. The error_code overload keeps a lookup the system refuses, such as a
  // name over its limit, from throwing: it counts as not present.
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(name, ignored));
}

// Both files of `name` hold exactly the records tagged 0..n-1.
void ExpectTaggedTest(const std::string& name, int n) {
  // Whole contents are compared, length included, so a half-written record or one too many at the
  // end shows up too.
  EXPECT_EQ(ReadWholeFile(name), support::QuestionsFileBytes(TaggedQuestions(n))) << name;
  EXPECT_EQ(ReadWholeFile(testfiles::KeyFileName(name)), support::KeyFileBytes(TaggedQuestions(n)))
      << name;
}

// Appends the records tagged from..to-1.
void AppendTagged(TestFilePair& pair, int from, int to) {
  // The tag is the index as decimal text and `to` is left out, so calls can be chained: 0, 1 and
  // then 1, 3 give the tags 0, 1, 2 that ExpectTaggedTest(name, 3) asks for.
  for (int i = from; i < to; ++i) {
    pair.Append(TaggedQuestion(std::to_string(i)), TaggedKey(std::to_string(i)));
  }
}

// What `op` raised, waiting a bounded time so that a call that blocks fails the test
// instead of hanging it (the blocked thread is left behind).
template <typename Operation>
support::Failure RaisedWithin(Operation op) {
  // Shared with the thread because this function may return first: after a timeout the thread can
  // still set its result, and a promise on this stack would be gone by then.
  auto outcome = std::make_shared<std::promise<support::Failure>>();
  std::future<support::Failure> raised = outcome->get_future();
  // Joining would hang with the blocked call, and destroying a joinable thread ends the program,
  // so it is detached. `op` is copied in, but whatever it captures by reference must outlive the
  // call, which is why callers pass lambdas that capture nothing.
  std::thread([outcome, op] { outcome->set_value(Raised(op)); }).detach();
  // On a timeout the failure is recorded here, and the -1 returned matches no expected code, so
  // the caller's comparison fails as well.
  if (raised.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the operation blocked";
    return Expected(-1, "blocked");
  }
  return raised.get();
}

class SharedFolderTest : public support::InTempFolder {};

// --- links ---

struct LinkCase {
  const char* what;
  bool questionsIsLink;  // else the key file is the link
  // The link then points at elsewhere/missing, which the test never makes, and not at
  // elsewhere/precious.
  bool dangling;
  bool otherFileThere;  // the test's other file exists beforehand
};

// gtest prints a parameter through this when a case fails; without it the struct would show up as
// raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class PlantedLinkTest : public SharedFolderTest, public ::testing::WithParamInterface<LinkCase> {};

// Refusing is not enough: the link, its target and the test's other file must all come out as they
// went in. Opening for creation would follow a link, emptying an existing target or making a
// missing one.
TEST_P(PlantedLinkTest, CreatingOverALinkIsAccessDeniedAndTouchesNothing) {
  const LinkCase& c = GetParam();
  std::filesystem::create_directory("elsewhere");
  WriteWholeFile("elsewhere/precious", "the link's target");
  const std::string link = c.questionsIsLink ? "math" : "math_1";
  const std::string other = c.questionsIsLink ? "math_1" : "math";
  if (c.otherFileThere) WriteWholeFile(other, "the other file");
  // A relative target is resolved from the folder the link lies in, here the test's own, so it
  // reaches `elsewhere` beside it.
  std::filesystem::create_symlink(c.dangling ? "elsewhere/missing" : "elsewhere/precious", link);

  TestFilePair pair;
  EXPECT_EQ(Raised([&] { pair.Create("math"); }), kAccessDenied);
  // Neither half may stay open after the refusal, also when the key file is the link and the
  // questions file raised no objection.
  EXPECT_FALSE(pair.Questions().IsOpen());
  EXPECT_FALSE(pair.Keys().IsOpen());
  EXPECT_EQ(ReadWholeFile("elsewhere/precious"), "the link's target");
  EXPECT_FALSE(Present("elsewhere/missing")) << "nothing made where the link points";
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // A file that was there keeps its bytes, while one that was not must not appear. With the link
  // at math_1 and no questions file, this catches a new "math" left over from the refused create.
  if (c.otherFileThere) {
    EXPECT_EQ(ReadWholeFile(other), "the other file");
  } else {
    EXPECT_FALSE(Present(other)) << "no file left behind";
  }
}

// The eight rows are the full combination of the three flags, so either file is tried as the link,
// with and without a target, with and without its partner.
INSTANTIATE_TEST_SUITE_P(
    Table, PlantedLinkTest,
    ::testing::Values(LinkCase{"questions link to a file", true, false, true},
                      LinkCase{"questions link to a file, no key file", true, false, false},
                      LinkCase{"dangling questions link", true, true, true},
                      LinkCase{"dangling questions link, no key file", true, true, false},
                      LinkCase{"key link to a file", false, false, true},
                      LinkCase{"key link to a file, no questions file", false, false, false},
                      LinkCase{"dangling key link", false, true, true},
                      LinkCase{"dangling key link, no questions file", false, true, false}),
    support::CaseName());

// Links are refused to the editor but not to the runner. Both names need one, because the key
// file's name is formed from the name given ("math" gives "math_1") and not from where the first
// link leads.
TEST_F(SharedFolderTest, TheRunnerTakesATestThroughLinks) {
  std::filesystem::create_directory("store");
  WriteTest("store/math", TaggedQuestions(2));
  std::filesystem::create_symlink("store/math", "math");
  std::filesystem::create_symlink("store/math_1", "math_1");
  TestFilePair runner;
  runner.Open("math");
  testfiles::QuestionRecord q{};
  testfiles::AnswerKeyRecord k{};
  runner.ReadNext(q, k);
  runner.ReadNext(q, k);
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("1")));
  EXPECT_TRUE(SameBytes(k, TaggedKey("1")));
  // Two records were written and two read, so the third read must report the end instead of
  // handing out the last record again.
  EXPECT_EQ(Raised([&] { runner.ReadNext(q, k); }), Expected(100, "Read beyond end of file"));
}

// --- what is not a regular file ---

struct PlantedCase {
  const char* what;
  // Expects the name to be free: mkfifo and create_symlink fail on one that is taken.
  void (*plant)(const std::string& name);
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.what; }

class NotAFileTest : public SharedFolderTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(NotAFileTest, IsRefusedAtOnceAsEitherFileByBothPrograms) {
  const PlantedCase& c = GetParam();
  for (const char* planted : {"math", "math_1"}) {
    SCOPED_TRACE(planted);
    // The round before left its planted thing here, perhaps a folder, so both names are cleared
    // first. remove_all takes a link away without following it, which matters for the one to
    // /dev/zero.
    std::filesystem::remove_all("math");
    std::filesystem::remove_all("math_1");
    // Starts from a whole, valid test and then swaps one file, so the planted thing is the one
    // reason left for a refusal.
    WriteTest("math", TaggedQuestions(1));
    std::filesystem::remove(planted);
    c.plant(planted);
    const std::string other = std::string(planted) == "math" ? "math_1" : "math";
    const std::string otherBytes = ReadWholeFile(other);

    // Opening a FIFO can wait for its other end and reading /dev/zero never ends, so both calls
    // run against the time limit.
    EXPECT_EQ(RaisedWithin([] { TestFilePair().Open("math"); }), kAccessDenied) << "the runner";
    EXPECT_EQ(RaisedWithin([] { TestFilePair().Create("math"); }), kAccessDenied) << "the editor";
    EXPECT_EQ(ReadWholeFile(other), otherBytes) << "the other file is untouched";
    EXPECT_FALSE(std::filesystem::is_regular_file(planted)) << "what was planted stays";
  }
}

// The lambdas capture nothing and so convert to the plain function pointer in PlantedCase. They
// return void, which ASSERT_EQ needs.
INSTANTIATE_TEST_SUITE_P(
    Table, NotAFileTest,
    ::testing::Values(
        PlantedCase{"a FIFO", [](const std::string& n) { ASSERT_EQ(mkfifo(n.c_str(), 0666), 0); }},
        PlantedCase{"a folder", [](const std::string& n) { std::filesystem::create_directory(n); }},
        PlantedCase{"a link to dev zero",
                    [](const std::string& n) { std::filesystem::create_symlink("/dev/zero", n); }}),
    support::CaseName());

// --- two editors on one test ---

TEST_F(SharedFolderTest, ASecondEditorOnTheSameTestIsRefusedAndEmptiesNothing) {
  TestFilePair first;
  first.Create("math");
  AppendTagged(first, 0, 1);
  // "./math" is the same file spelled differently, so comparing name texts would not be enough to
  // find the second editor.
  for (const char* sameTest : {"math", "./math"}) {
    TestFilePair second;
    EXPECT_EQ(Raised([&] { second.Create(sameTest); }), Expected(33, "I/O error 33")) << sameTest;
    EXPECT_FALSE(second.Questions().IsOpen());
    EXPECT_FALSE(second.Keys().IsOpen()) << "the key file is not even opened";
    // The record written before is still there, so the refusal comes before anything is emptied.
    ExpectTaggedTest("math", 1);
  }
  // The first editor goes on where it was: one record plus the tags 1 and 2 make three,
  // undisturbed by the two refusals.
  AppendTagged(first, 1, 3);
  ExpectTaggedTest("math", 3);
}

// The key file of "a" is the questions file of "a_1": holding one test holds both names.
TEST_F(SharedFolderTest, ANameReachingIntoATestAnotherEditorHoldsIsRefusedToo) {
  TestFilePair holder;
  holder.Create("a");
  AppendTagged(holder, 0, 1);
  TestFilePair second;
  // The holder has "a" and "a_1" open. The second editor wants "a_1" as its questions file and
  // meets the holder's key file.
  EXPECT_EQ(Raised([&] { second.Create("a_1"); }), Expected(33, "I/O error 33"));
  ExpectTaggedTest("a", 1);
  EXPECT_FALSE(Present("a_1_1")) << "the refused test's key file is not left behind";
  holder.Close();

  // Now the other way round: `later` holds "a_1" and "a_1_1", and creating "a" gets as far as its
  // key file, "a_1", before it is refused. The records in "a_1" must survive that.
  TestFilePair later;
  later.Create("a_1");
  AppendTagged(later, 0, 1);
  EXPECT_EQ(Raised([&] { TestFilePair().Create("a"); }), Expected(33, "I/O error 33"));
  ExpectTaggedTest("a_1", 1);
}

// A refused create gives up only what it made itself, never the test the editor had.
TEST_F(SharedFolderTest, ARefusedCreateLeavesTheEditorsEarlierTestWhole) {
  TestFilePair holder;
  holder.Create("a_1");  // holds a_1 and a_1_1
  TestFilePair editor;
  editor.Create("old");
  AppendTagged(editor, 0, 1);
  // The two names fail at different points. "a_1" is refused at its questions file; "a" has a free
  // questions file and fails at its key file "a_1", so by then there is something to take back.
  for (const char* held : {"a_1", "a"}) {  // questions file held; key file held
    EXPECT_EQ(Raised([&] { editor.Create(held); })->first, 33) << held;
    // Checked after each refusal, since the pair must not let go of or empty its current test
    // before the new one is secured.
    ExpectTaggedTest("old", 1);
  }
  EXPECT_FALSE(Present("a")) << "the questions file made for the refused test is gone";
}

// The tests above keep both editors in one process; this one shows that the hold is seen across
// processes as well. `first` stays open in the parent while the child runs.
TEST_F(SharedFolderTest, AnEditorInAnotherProcessIsRefusedToo) {
  TestFilePair first;
  first.Create("math");
  AppendTagged(first, 0, 1);
  const std::optional<std::int32_t> code = support::RunInChild([] {
    TestFilePair second;
    const support::Failure raised = Raised([&] { second.Create("math"); });
    // Just the number goes back to the parent, with 0 standing for a create that raised nothing.
    // An empty optional would not equal 33 either, so a child without a result fails the test.
    return raised ? raised->first : 0;
  });
  EXPECT_EQ(code, 33) << "the other process got no 33";
  ExpectTaggedTest("math", 1);
}

TEST_F(SharedFolderTest, TheTestIsFreeAgainOnceItsEditorClosesItOrMovesOn) {
  TestFilePair first;
  TestFilePair second;
  first.Create("math");
  first.Close();
  second.Create("math");  // after Close
  AppendTagged(second, 0, 1);
  // `second` is never closed: binding it to "other" has to release "math", or the next create
  // would raise 33.
  second.Create("other");  // moving on to another test lets "math" go
  first.Create("math");
  first.Create("math");  // an editor creating its own test again is no second editor
  // "math" held a record of `second` until the creates emptied it, so exactly two records are
  // expected here and not three.
  AppendTagged(first, 0, 2);
  ExpectTaggedTest("math", 2);
}

// The hold keeps other editors out but not readers: three runners open the test and read its first
// record while the editor has it.
TEST_F(SharedFolderTest, RunnersTakeATestItsEditorIsHolding) {
  TestFilePair editor;
  editor.Create("math");
  AppendTagged(editor, 0, 1);
  // Declared outside the loop so that all three are still open when the editor appends again
  // below.
  TestFilePair runners[3];
  for (TestFilePair& runner : runners) {
    runner.Open("math");
    testfiles::QuestionRecord q{};
    testfiles::AnswerKeyRecord k{};
    runner.ReadNext(q, k);
    EXPECT_TRUE(SameBytes(k, TaggedKey("0")));
  }
  AppendTagged(editor, 1, 2);
  ExpectTaggedTest("math", 2);
}

// --- names that reach into another test ---

struct OtherTestCase {
  const char* what;
  // Each name puts two files there: "a" makes "a" and "a_1".
  std::vector<std::string> testsThere;  // tests written whole beforehand
  std::string newTest;
  // Compared position by position, so the order counts: the new test's questions name comes before
  // its key name.
  std::vector<testfiles::OtherTestFile> expected;
};

void PrintTo(const OtherTestCase& c, std::ostream* os) { *os << c.what; }

class OtherTestFilesTest : public SharedFolderTest,
                           public ::testing::WithParamInterface<OtherTestCase> {};

TEST_P(OtherTestFilesTest, FindsEachFileOfAnotherExistingTest) {
  const OtherTestCase& c = GetParam();
  // Needed by the rows with names under "dir/"; the other rows ignore it.
  std::filesystem::create_directory("dir");
  for (const std::string& test : c.testsThere) WriteTest(test, TaggedQuestions(1));
  const std::vector<testfiles::OtherTestFile> found = testfiles::FilesOfOtherTests(c.newTest);
  // An assertion that stops the test, because the loop indexes both lists by the size of one.
  ASSERT_EQ(found.size(), c.expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].file, c.expected[i].file);
    EXPECT_EQ(found[i].otherTest, c.expected[i].otherTest);
    EXPECT_EQ(found[i].kind, c.expected[i].kind);
  }
}

using testfiles::TestFileKind;
// A new test takes two names, and each can belong to another test. For "a_1" these are "a_1", the
// key file of "a", and "a_1_1", the questions file of a test of that name; the row with both tests
// there expects both. Taking the suffix off "dir/_1" leaves just the folder, which is no test
// name, so nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherTestFilesTest,
    ::testing::Values(
        OtherTestCase{"nothing there", {}, "a", {}}, OtherTestCase{"its own files", {"a"}, "a", {}},
        OtherTestCase{"a_1 while a exists", {"a"}, "a_1", {{"a_1", "a", TestFileKind::Key}}},
        OtherTestCase{
            "a while a_1 exists", {"a_1"}, "a", {{"a_1", "a_1", TestFileKind::Questions}}},
        OtherTestCase{
            "a_1 between a and a_1_1",
            {"a", "a_1_1"},
            "a_1",
            {{"a_1", "a", TestFileKind::Key}, {"a_1_1", "a_1_1", TestFileKind::Questions}}},
        OtherTestCase{
            "in a folder", {"dir/a"}, "dir/a_1", {{"dir/a_1", "dir/a", TestFileKind::Key}}},
        OtherTestCase{"only a folder before the suffix", {}, "dir/_1", {}},
        OtherTestCase{"in Cyrillic", {"тест"}, "тест_1", {{"тест_1", "тест", TestFileKind::Key}}}),
    support::CaseName());

// "a_1" would be the key name of "a", but "a" has no key file, so it does not count as a test
// whose file could be lost.
TEST_F(SharedFolderTest, ATestMissingOneOfItsFilesHasNoneToLose) {
  WriteWholeFile("a", "questions without their key file");
  EXPECT_TRUE(testfiles::FilesOfOtherTests("a_1").empty());
}

// --- names the system refuses for the key file only ---

// 127 Cyrillic letters are 254 bytes: the questions file's name fits the system's 255,
// the key file's does not.
std::string CyrillicName(std::size_t letters) {
  std::string name;
  // One letter is two bytes in UTF-8, so the length in bytes is twice `letters`.
  for (std::size_t i = 0; i < letters; ++i) name += "я";
  return name;
}

TEST_F(SharedFolderTest, AKeyFileNameTheSystemRefusesLeavesNoQuestionsFileBehind) {
  // With 127 letters the questions name has 254 bytes and the key name, with "_1", 256, so the
  // refusal comes at the second file. With 128 the questions name has 256 bytes itself and is
  // refused at once.
  for (std::size_t letters : {127U, 128U}) {
    const std::string name = CyrillicName(letters);
    EXPECT_EQ(Raised([&] { TestFilePair().Create(name); }), Expected(3, "Invalid filename"))
        << letters;
    EXPECT_FALSE(Present(name)) << letters;
    EXPECT_FALSE(testfiles::TestFilesExist(name)) << "no replace question next time";
  }
  TestFilePair fits;
  // The longest that fits: 252 bytes for the questions file and 254 for the key file.
  fits.Create(CyrillicName(126));
  AppendTagged(fits, 0, 1);
  ExpectTaggedTest(CyrillicName(126), 1);
}

// The counterpart of the test before: a questions file the create made is removed again, but one
// that was there may be neither removed nor emptied. Emptying must therefore wait until the key
// file is open.
TEST_F(SharedFolderTest, AQuestionsFileThatWasThereIsKeptWhenTheKeyFileIsRefused) {
  const std::string name = CyrillicName(127);
  WriteWholeFile(name, "kept");
  EXPECT_EQ(Raised([&] { TestFilePair().Create(name); }), Expected(3, "Invalid filename"));
  EXPECT_EQ(ReadWholeFile(name), "kept");
}

// --- a pair that a failed undo has left out of step ---

// A failed append whose undoing fails too: spoiled calls counted per kind of call within
// the append (write 1 the question, 2 the key; cut 1 the first file cut back).
struct DoubleFault {
  const char* what;
  // failOnCall counts from 1. With `err` the call fails with that errno; with `shortBy` a write
  // leaves out that many bytes. An empty plan spoils nothing.
  support::FaultPlan write;
  support::FaultPlan truncate;
  support::FaultPlan seek;
};

void PrintTo(const DoubleFault& c, std::ostream* os) { *os << c.what; }

class DoubleFaultTest : public SharedFolderTest,
                        public ::testing::WithParamInterface<DoubleFault> {};

// A failed append should cut both files back to the records they share. Here that undo is spoiled
// too, so the pair must remember what is still to be cut and do it before the next record is
// written.
TEST_P(DoubleFaultTest, TheNextAppendWritesAtTheEndOfTheRecordsInStep) {
  const DoubleFault& c = GetParam();
  TestFilePair pair;
  pair.Create("math");
  AppendTagged(pair, 0, 1);
  {
    // Starts after the create and the first append, so the plans count the calls of the failing
    // append alone, and ends with the block, so the retry runs without faults.
    support::ScopedFaults faults;
    support::writePlan = c.write;
    support::truncatePlan = c.truncate;
    support::seekPlan = c.seek;
    EXPECT_THROW(AppendTagged(pair, 1, 2), testfiles::IoError);
  }
  // Record 1 is sent again after its failure. Exactly three records at the end mean that it was
  // neither doubled nor placed behind a leftover piece.
  AppendTagged(pair, 1, 3);
  ExpectTaggedTest("math", 3);
}

// A question record takes 1024 bytes and a key record 256. A key short by 100 leaves 156 bytes
// behind the first record, a file of 412 to be cut back to 256. When the key write was the one
// that failed short, the key file is cut first and the questions file second, so truncate call 2
// spoils the questions cut.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleFaultTest,
    ::testing::Values(DoubleFault{"key refused, both cuts refused",
                                  {.failOnCall = 2, .err = EIO},
                                  {.failOnCall = 1, .err = EIO, .failTimes = 2},
                                  {}},
                      DoubleFault{"key short, its cut refused",
                                  {.failOnCall = 2, .shortBy = 100},
                                  {.failOnCall = 1, .err = EIO},
                                  {}},
                      DoubleFault{"key short, the questions cut refused",
                                  {.failOnCall = 2, .shortBy = 1},
                                  {.failOnCall = 2, .err = EIO},
                                  {}},
                      DoubleFault{"question short, its cut refused",
                                  {.failOnCall = 1, .shortBy = 512},
                                  {.failOnCall = 1, .err = EIO},
                                  {}},
                      DoubleFault{"question refused, its cut refused",
                                  {.failOnCall = 1, .err = EIO},
                                  {.failOnCall = 1, .err = EIO},
                                  {}},
                      DoubleFault{"key refused, the cut done but the seek refused",
                                  {.failOnCall = 2, .err = EIO},
                                  {},
                                  {.failOnCall = 1, .err = EIO}}),
    support::CaseName());

TEST_F(SharedFolderTest, APairThatCannotBeBroughtBackInStepRefusesAndWritesNothing) {
  TestFilePair pair;
  pair.Create("math");
  AppendTagged(pair, 0, 1);
  {
    support::ScopedFaults faults;
    // Call 1, the question, goes through and call 2, the key, is refused, which puts the questions
    // file one record ahead. With 1000 refusals the cut cannot succeed anywhere in this block.
    support::writePlan = {.failOnCall = 2, .err = EIO};
    support::truncatePlan = {.failOnCall = 1, .err = EIO, .failTimes = 1000};
    // The first append reports the write error itself. Later ones have nothing new to report but
    // the broken pair, hence the different code, and it stays the same on a second try.
    EXPECT_EQ(Raised([&] { AppendTagged(pair, 1, 2); }), Expected(1117, "I/O error 1117"));
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_EQ(Raised([&] { AppendTagged(pair, 1, 2); }),
                Expected(1392, "Test files out of step: create the test again"));
    }
    // Both calls belong to the first append: the question that went through and the key that did
    // not.
    EXPECT_EQ(support::writePlan.calls, 2) << "nothing written while out of step";
  }
  // Two questions of 1024 bytes against one key of 256: still out of step, and no worse after the
  // two refused appends.
  EXPECT_EQ(std::filesystem::file_size("math"), 2048U) << "the question written before";
  EXPECT_EQ(std::filesystem::file_size("math_1"), 256U);
  // The surplus question is cut away first, so tag 1 ends up there once and the test has two
  // records.
  AppendTagged(pair, 1, 2);  // the cut works again
  ExpectTaggedTest("math", 2);
}

TEST_F(SharedFolderTest, CreatingTheTestAgainEndsTheRefusal) {
  TestFilePair pair;
  pair.Create("math");
  {
    support::ScopedFaults faults;
    support::writePlan = {.failOnCall = 2, .err = EIO};
    // Both cuts of the failed append and the one of the refused append.
    support::truncatePlan = {.failOnCall = 1, .err = EIO, .failTimes = 3};
    // The pair is still empty, so the surplus is the very first question and the place to cut back
    // to is 0.
    EXPECT_THROW(AppendTagged(pair, 0, 1), testfiles::IoError);
    EXPECT_EQ(Raised([&] { AppendTagged(pair, 0, 1); })->first, 1392);
    // Done with the faults still in force. Creating starts both files empty, so the old mismatch
    // must be forgotten along with their contents.
    pair.Create("math");
    AppendTagged(pair, 0, 2);
  }
  ExpectTaggedTest("math", 2);
}

// One window going from "a" to "a_1" holds the new questions file already, as the old
// key file: that is its own test, not another editor's.
TEST_F(SharedFolderTest, AWindowMovingOnToTheTestItsKeyFileIsIsNoSecondEditor) {
  TestFilePair editor;
  editor.Create("a");
  AppendTagged(editor, 0, 1);
  // The pair already holds "a_1" as its key file and must not be refused by its own hold.
  editor.Create("a_1");
  AppendTagged(editor, 0, 2);
  // The old key record in "a_1" must be gone: the file now has two question records and nothing
  // before them.
  ExpectTaggedTest("a_1", 2);
  // Letting go of the old pair must not release "a_1" as well, since it now belongs to the new
  // one.
  EXPECT_EQ(Raised([&] { TestFilePair().Create("a_1"); })->first, 33) << "and it holds it";
}

// --- another user's file in a class folder ---

class StickyFolderTest : public SharedFolderTest {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running. Without root the chown below would fail.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    // Writable by all with the sticky bit, like /tmp: anyone may add files, but others may not
    // remove or rename them.
    ASSERT_EQ(chmod(".", 01777), 0);
  }
  // A file of the user nobody, writable by everyone, as a student can leave one.
  static void PlantForeign(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteWholeFile(name, bytes));
    // Comes after the bytes are written, while the file still belongs to this process. The chmod
    // then sets the exact mode, whatever the umask took away at creation.
    ASSERT_EQ(chown(name.c_str(), support::kNobody, support::kNogroup), 0);
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
  }
};

// The file has mode 0666 and the test runs as root, so permission bits would allow the write. The
// refusal has to come from the owner and the kind of folder.
TEST_F(StickyFolderTest, AnotherUsersFileUnderATestsNameIsNeverWrittenInto) {
  for (const char* planted : {"exam", "exam_1"}) {
    // Clears what the round before planted, so that one foreign file at a time is there, first as
    // the questions file and then as the key file.
    for (const char* name : {"exam", "exam_1"}) std::filesystem::remove(name);
    PlantForeign(planted, "student's");
    TestFilePair teacher;
    EXPECT_EQ(Raised([&] { teacher.Create("exam"); }), kAccessDenied) << planted;
    EXPECT_EQ(ReadWholeFile(planted), "student's") << planted;
    const std::string other = std::string(planted) == "exam" ? "exam_1" : "exam";
    EXPECT_FALSE(Present(other)) << "the file made for the refused test is gone";
  }
}

// Reading another user's file is allowed, but the owner can be named. "exam" stays with this
// process's user, so the list holds the key file alone.
TEST_F(StickyFolderTest, ATestOfAnotherUserIsStillTakenAndNamesItsOwner) {
  WriteTest("exam", TaggedQuestions(1));
  PlantForeign("exam_1", support::KeyFileBytes(TaggedQuestions(1)));
  TestFilePair runner;
  runner.Open("exam");
  const std::vector<testfiles::ForeignTestFile> foreign = testfiles::FilesOfOtherUsers("exam");
  ASSERT_EQ(foreign.size(), 1U);
  EXPECT_EQ(foreign[0].file, "exam_1");
  EXPECT_EQ(foreign[0].owner, "nobody");
}

// Outside such a folder another user's file is guarded by its permission bits alone.
TEST_F(StickyFolderTest, AFolderNotWritableByAllKeepsTheUsualRights) {
  // Takes back the sticky, world-writable mode from SetUp; the foreign file is the same as in the
  // tests above.
  ASSERT_EQ(chmod(".", 0755), 0);
  PlantForeign("exam_1", "student's");
  TestFilePair teacher;
  teacher.Create("exam");
  // Empty, so the create went through and took the file over for the new test.
  EXPECT_EQ(ReadWholeFile("exam_1"), "");
}

// A drop box: a folder others may write into but not list, which cannot be opened to be
// flushed; the test is written all the same.
TEST_F(SharedFolderTest, AFolderOneMayWriteToButNotReadTakesATest) {
  // Others need the search bit on this folder to reach "dropbox" inside it.
  ASSERT_EQ(chmod(".", 0711), 0);
  std::filesystem::create_directory("dropbox");
  // Others get write and search but no read, so they can make and open files by name but cannot
  // open the folder itself.
  ASSERT_EQ(chmod("dropbox", 01733), 0);
  // Comes after the folders are made and their modes set, since nobody would have no right to do
  // either.
  support::CheckedAsNobody nobody;
  if (!nobody.Enforced()) GTEST_SKIP() << "can't check permissions as another user";
  TestFilePair editor;
  editor.Create("dropbox/t");
  AppendTagged(editor, 0, 1);
  editor.Close();
  TestFilePair runner;
  // Opening without an exception is the check: both files are there under their names, although
  // the folder could not be flushed.
  runner.Open("dropbox/t");
}

// --- the disk ---

TEST_F(SharedFolderTest, TheTestGivenUpForANewOneGoesToTheDiskAndTheNamesWithIt) {
  TestFilePair editor;
  editor.Create("first");
  AppendTagged(editor, 0, 2);
  // Starts after the first test's records are written, so the counts below belong to creating
  // "second".
  support::ScopedFaults faults;
  editor.Create("second");
  EXPECT_EQ(support::flushPlan.calls, 4) << "the first test's two files, then the second's";
  EXPECT_EQ(support::folderFlushPlan.calls, 1) << "the new names";
  // The count of calls is part of the plan, so this assignment also starts it anew: the next flush
  // is call 1 and fails.
  support::flushPlan = {.failOnCall = 1, .err = EIO};
  EXPECT_EQ(Raised([&] { editor.Create("third"); }), Expected(1117, "I/O error 1117"));
  EXPECT_FALSE(Present("third")) << "a test that may not be on the disk is not left silently";
}

TEST_F(SharedFolderTest, APairGoesToTheDiskWhenCreatedAndClosedNotAtEachAppend) {
  support::ScopedFaults faults;
  TestFilePair editor;
  editor.Create("math");
  // One flush for each of the two new files.
  EXPECT_EQ(support::flushPlan.calls, 2);
  AppendTagged(editor, 0, 3);
  EXPECT_EQ(support::flushPlan.calls, 2);
  // Three records with a question and a key each, written straight through without a flush.
  EXPECT_EQ(support::writePlan.calls, 6) << "one write per record";
  editor.Close();
  // The two from the create and one more for each file on closing.
  EXPECT_EQ(support::flushPlan.calls, 4);
  TestFilePair runner;
  runner.Open("math");
  runner.Close();
  EXPECT_EQ(support::flushPlan.calls, 4) << "the runner has nothing to flush";
}

TEST_F(SharedFolderTest, AFailedFlushOnCloseIsReportedAndTheFileClosedAllTheSame) {
  TestFilePair editor;
  editor.Create("math");
  AppendTagged(editor, 0, 1);
  // Starts after the create, so the first flush counted is that of the questions file in Close.
  support::ScopedFaults faults;
  support::flushPlan = {.failOnCall = 1, .err = EIO};
  EXPECT_EQ(Raised([&] { editor.Close(); }), Expected(1117, "I/O error 1117"));
  EXPECT_FALSE(editor.Questions().IsOpen());
  EXPECT_TRUE(editor.Keys().IsOpen()) << "it stops at the first failure";
  // The questions file is closed, but the key file left open still keeps other editors out of the
  // test.
  EXPECT_EQ(Raised([&] { TestFilePair().Create("math"); })->first, 33) << "the key file is held";
  editor.Create("other");  // binding the pair anew lets the key file go
  // nullopt means that nothing was raised: with the key file released, another editor can take the
  // test.
  EXPECT_EQ(Raised([&] { TestFilePair().Create("math"); }), std::nullopt);
}

}  // namespace
