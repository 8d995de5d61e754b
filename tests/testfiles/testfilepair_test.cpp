/*
 * Drives a TestFilePair, a questions file of 1024-byte records beside a key file of 256-byte
 * records, through creating, opening, reading, appending and closing, and checks what is left on
 * disk and in memory. Tests put files in place, run the pair, then compare bytes, open states,
 * positions and names; errors are compared as a number with its message. The questions file is
 * handled before the key file, so a failure between the two leaves a definite state, which the
 * tests pin down. File names are relative, so the tests rely on the fixture's temporary folder.
 */
#include "testfiles/testfilepair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/casename.h"
#include "tests/support/descriptors.h"
#include "tests/support/files.h"
#include "tests/support/longnames.h"
#include "tests/support/raised.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

namespace {

using support::BytesOf;
using support::Expected;
using support::Raised;
using support::ReadWholeFile;
using support::SameBytes;
using support::TaggedKey;
using support::TaggedQuestion;
using support::TaggedQuestions;
using support::WriteTest;
using support::WriteWholeFile;
using testfiles::AnswerKeyRecord;
using testfiles::QuestionRecord;
using testfiles::TestFilePair;

class TestFilePairTest : public support::InTempFolder {
 protected:
  // file_size throws for a missing file, so a file that has vanished fails the test instead of
  // counting as length 0.
  static std::uintmax_t Length(const std::string& name) { return std::filesystem::file_size(name); }

  // Opens "math" into `pair` and reads one pair of records; the next read meets the end.
  static void ReadOnlyTheFirst(TestFilePair& pair, QuestionRecord& q, AnswerKeyRecord& k) {
    // The caller must have written "math" so that its first pair is whole and its second is not.
    pair.Open("math");
    pair.ReadNext(q, k);
    // The failing read gets the same `q` and `k`, so callers can check afterwards which bytes it
    // replaced and which it left.
    EXPECT_EQ(Raised([&] { pair.ReadNext(q, k); }), Expected(100, "Read beyond end of file"));
  }

  // Reads `pair` to its end: the `n` records tagged 0..n-1 as TaggedQuestions tags them, then
  // "Read beyond end of file". `q` and `k` keep what the reads left in them.
  static void ExpectTaggedRecordsThenTheEnd(TestFilePair& pair, int n, QuestionRecord& q,
                                            AnswerKeyRecord& k) {
    // Tags are the index in decimal, so n = 3 expects "0", "1" and "2"; a skipped or repeated
    // record shows up as a wrong tag.
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE("record " + std::to_string(i));
      pair.ReadNext(q, k);
      EXPECT_TRUE(SameBytes(q, TaggedQuestion(std::to_string(i))));
      EXPECT_TRUE(SameBytes(k, TaggedKey(std::to_string(i))));
    }
    // One read more than `n` proves that no further record follows.
    EXPECT_EQ(Raised([&] { pair.ReadNext(q, k); }), Expected(100, "Read beyond end of file"));
  }
};

// The suffix goes after the whole name, extension included: "math.dat" gives "math.dat_1", not
// "math_1.dat". An empty name is not refused here; it simply yields "_1".
TEST(KeyFileNameTest, IsTheTestNameFollowedByUnderscoreOne) {
  const struct {
    std::string test;
    std::string key;
  } cases[] = {{"math", "math_1"},
               {"C:\\school\\math.dat", "C:\\school\\math.dat_1"},
               {"dir/тест", "dir/тест_1"},
               {"", "_1"}};
  for (const auto& c : cases) EXPECT_EQ(testfiles::KeyFileName(c.test), c.key);
}

TEST_F(TestFilePairTest, TestFilesExistWhenEitherFileIsThere) {
  const struct {
    bool questions;
    bool key;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  int n = 0;
  for (const auto& c : cases) {
    // Each combination gets its own name, t0 to t3, so files made for one case cannot satisfy the
    // next.
    const std::string name = "t" + std::to_string(n++);
    // Empty files suffice, because the question is whether a file is there and not what it holds.
    if (c.questions) WriteWholeFile(name, "");
    if (c.key) WriteWholeFile(testfiles::KeyFileName(name), "");
    EXPECT_EQ(testfiles::TestFilesExist(name), c.questions || c.key) << name;
  }
}

// --- Create ---

TEST_F(TestFilePairTest, CreateLeavesTwoEmptyOpenFiles) {
  TestFilePair pair;
  pair.Create("math");
  EXPECT_EQ(ReadWholeFile("math"), "");
  EXPECT_EQ(ReadWholeFile("math_1"), "");
  // Checked separately from the contents, so that an empty result above cannot stand for an absent
  // file.
  EXPECT_TRUE(std::filesystem::exists("math"));
  EXPECT_TRUE(std::filesystem::exists("math_1"));
  EXPECT_TRUE(pair.Questions().IsOpen());
  EXPECT_TRUE(pair.Keys().IsOpen());
  EXPECT_EQ(pair.Keys().Name(), "math_1");
  // The offsets used throughout these tests rest on these two sizes: record i starts at i * 1024
  // in the questions file and at i * 256 in the key file.
  EXPECT_EQ(pair.Questions().RecordSize(), 1024U);
  EXPECT_EQ(pair.Keys().RecordSize(), 256U);
}

TEST_F(TestFilePairTest, CreateUnderAnExistingTestEmptiesBothFiles) {
  // Three records make 3072 and 768 bytes, so lengths of 0 afterwards show that both files were
  // really emptied.
  WriteTest("math", TaggedQuestions(3));
  TestFilePair pair;
  pair.Create("math");
  EXPECT_EQ(Length("math"), 0U);
  EXPECT_EQ(Length("math_1"), 0U);
}

// The old questions must survive, so Create may not empty an existing questions file until the key
// file is known to be usable.
TEST_F(TestFilePairTest, CreateWhoseKeyFileCannotBeMadeTouchesNeitherFile) {
  WriteWholeFile("math", "old questions");
  std::filesystem::create_directory("math_1");  // a folder where the key file should be
  TestFilePair pair;
  EXPECT_EQ(Raised([&] { pair.Create("math"); }), Expected(5, "File access denied"));
  EXPECT_FALSE(pair.Questions().IsOpen());
  EXPECT_FALSE(pair.Keys().IsOpen());
  EXPECT_EQ(ReadWholeFile("math"), "old questions");
  EXPECT_TRUE(std::filesystem::is_directory("math_1"));
}

TEST_F(TestFilePairTest, CreateInAMissingFolderLeavesTheKeyFileAlone) {
  TestFilePair pair;
  pair.Create("earlier");
  // A missing folder raises 3, while a missing file in an existing folder raises 2. The failure
  // comes after the earlier questions file is closed but before the key file is touched, which
  // leaves the pair half open.
  EXPECT_EQ(Raised([&] { pair.Create("nofolder/math"); }), Expected(3, "Invalid filename"));
  EXPECT_FALSE(pair.Questions().IsOpen());
  EXPECT_TRUE(pair.Keys().IsOpen()) << "the key file of the earlier test stays open";
  EXPECT_EQ(pair.Keys().Name(), "earlier_1");
  EXPECT_FALSE(std::filesystem::exists("nofolder"));
}

// The reverse of the blocked key file: the questions file fails first, so Create must stop before
// it binds, empties or removes the key file.
TEST_F(TestFilePairTest, CreateWhoseQuestionsFileCannotBeMadeLeavesTheKeyFileOnDisk) {
  std::filesystem::create_directory("math");  // a folder where the questions file should be
  WriteWholeFile("math_1", BytesOf(TaggedKey("kept")));
  TestFilePair pair;
  EXPECT_EQ(Raised([&] { pair.Create("math"); }), Expected(5, "File access denied"));
  EXPECT_FALSE(pair.Questions().IsOpen());
  EXPECT_FALSE(pair.Keys().IsOpen());
  EXPECT_EQ(pair.Keys().Name(), "") << "the key file was not even bound";
  EXPECT_EQ(ReadWholeFile("math_1"), BytesOf(TaggedKey("kept")));
}

// --- Open ---

TEST_F(TestFilePairTest, OpenOfAMissingQuestionsFileIsFileNotFoundWithOrWithoutItsKey) {
  // The first round has no key file and the second has one; both must raise the same error,
  // because the questions file is looked for first. The key file from the second round stays for
  // the check after the loop.
  for (bool keyThere : {false, true}) {
    if (keyThere) WriteWholeFile("math_1", BytesOf(TaggedKey("0")));
    TestFilePair pair;
    pair.Create("earlier");
    EXPECT_EQ(Raised([&] { pair.Open("math"); }), Expected(2, "File not found"));
    EXPECT_FALSE(pair.Questions().IsOpen());
    EXPECT_EQ(pair.Keys().Name(), "earlier_1") << "the key file is not touched";
    EXPECT_TRUE(pair.Keys().IsOpen());
  }
  EXPECT_EQ(ReadWholeFile("math_1"), BytesOf(TaggedKey("0")));
}

// Open does not undo its first half: when the key file is missing, the questions file stays open
// at position 0. Create, by contrast, leaves neither file open when its key file fails.
TEST_F(TestFilePairTest, OpenWithOnlyTheKeyFileMissingLeavesTheQuestionsAtTheirFirstRecord) {
  WriteTest("math", TaggedQuestions(2));
  std::filesystem::remove("math_1");
  TestFilePair pair;
  EXPECT_EQ(Raised([&] { pair.Open("math"); }), Expected(2, "File not found"));
  EXPECT_TRUE(pair.Questions().IsOpen());
  EXPECT_EQ(pair.Questions().Position(), 0U);
  EXPECT_FALSE(pair.Keys().IsOpen());
}

TEST_F(TestFilePairTest, OpenInAMissingFolderIsInvalidFilename) {
  TestFilePair pair;
  EXPECT_EQ(Raised([&] { pair.Open("nofolder/math"); }), Expected(3, "Invalid filename"));
  EXPECT_FALSE(pair.Questions().IsOpen());
  EXPECT_FALSE(pair.Keys().IsOpen());
}

TEST_F(TestFilePairTest, OpenNeedsNoWriteAccess) {
  WriteTest("math", TaggedQuestions(1));
  // Mode 0444 grants reading alone, so an Open that asked for write access would be refused for an
  // ordinary user.
  chmod("math", 0444);
  chmod("math_1", 0444);
  TestFilePair pair;
  pair.Open("math");
  QuestionRecord q{};
  AnswerKeyRecord k{};
  pair.ReadNext(q, k);
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("0")));
  EXPECT_TRUE(SameBytes(k, TaggedKey("0")));
  // What the runner never does is refused, and the files are unchanged.
  EXPECT_EQ(Raised([&] { pair.Append(TaggedQuestion("x"), TaggedKey("x")); }),
            Expected(5, "File access denied"));
  // One record in each file, as before the refused Append.
  EXPECT_EQ(Length("math"), 1024U);
  EXPECT_EQ(Length("math_1"), 256U);
}

TEST_F(TestFilePairTest, OpenOfAnOpenPairStartsAgainAtTheFirstRecords) {
  WriteTest("math", TaggedQuestions(2));
  TestFilePair pair;
  QuestionRecord q{};
  AnswerKeyRecord k{};
  pair.Open("math");
  pair.ReadNext(q, k);
  // Both files now stand at their end, so the read after the second Open succeeds only if both
  // positions went back to 0.
  pair.ReadNext(q, k);
  pair.Open("math");
  pair.ReadNext(q, k);
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("0")));
  EXPECT_TRUE(SameBytes(k, TaggedKey("0")));
}

// A pair open for reading holds its two files; one created holds their writers' locks too.
TEST_F(TestFilePairTest, ReopeningOftenLeaksNoDescriptors) {
  WriteTest("math", TaggedQuestions(1));
  TestFilePair pair;
  pair.Open("math");
  // The baseline is taken after the first Open, so it already counts the descriptors that one open
  // pair holds.
  const std::size_t reading = support::OpenDescriptorCount();
  // A single descriptor leaked per Open would raise the count by 2000.
  for (int i = 0; i < 2000; ++i) pair.Open("math");
  EXPECT_EQ(support::OpenDescriptorCount(), reading);
  pair.Create("other");
  // A created pair needs a baseline of its own, since it holds locks besides its files.
  const std::size_t writing = support::OpenDescriptorCount();
  for (int i = 0; i < 100; ++i) pair.Create("other");
  EXPECT_EQ(support::OpenDescriptorCount(), writing);
  pair.Open("math");
  EXPECT_EQ(support::OpenDescriptorCount(), reading) << "the locks go with the created pair";
}

// --- names ---

struct TestNameCase {
  // Length of the test name itself; the key file's name is two characters longer.
  std::size_t length;
  bool fits;
};

// GoogleTest finds PrintTo through the argument's namespace, so it must stay in the same namespace
// as the type it prints.
void PrintTo(const TestNameCase& c, std::ostream* out) {
  *out << std::to_string(c.length) + " characters";
}

// The base is already a fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TestFilePairNameTest : public TestFilePairTest,
                             public ::testing::WithParamInterface<TestNameCase> {};

TEST_P(TestFilePairNameTest, TestNamesUpTo257CharactersFitAndLongerOnesTouchNothing) {
  const TestNameCase& c = GetParam();
  const std::string name = support::NameOfLength(c.length, "n", c.fits);
  TestFilePair pair;
  // An open pair is set up first, so that a refused name can be shown to leave it as it was.
  pair.Create("earlier");
  const auto raised = Raised([&] { pair.Create(name); });
  if (c.fits) {
    // nullopt means nothing was raised. The rest of the branch needs the created pair, hence
    // ASSERT and not EXPECT.
    ASSERT_EQ(raised, std::nullopt);
    // At the longest accepted name, 257 characters, the key file's name has 259.
    EXPECT_EQ(testfiles::NameLength(pair.Keys().Name()), c.length + 2);
    pair.Append(TaggedQuestion("a"), TaggedKey("a"));
    pair.Open(name);
    QuestionRecord q{};
    AnswerKeyRecord k{};
    pair.ReadNext(q, k);
    EXPECT_TRUE(SameBytes(k, TaggedKey("a")));
    return;
  }
  EXPECT_EQ(raised, Expected(3, "Invalid filename"));
  EXPECT_EQ(Raised([&] { pair.Open(name); }), Expected(3, "Invalid filename"));
  EXPECT_FALSE(support::Exists(name));
  EXPECT_FALSE(support::Exists(testfiles::KeyFileName(name)));
  // A name refused for its length is turned down before anything is closed, so both earlier files
  // stay open. With a missing folder the earlier questions file ends up closed.
  EXPECT_EQ(pair.Questions().Name(), "earlier");
  EXPECT_TRUE(pair.Questions().IsOpen());
  EXPECT_TRUE(pair.Keys().IsOpen());
}

// 257 and 258 lie on either side of the limit: the key names they lead to have 259 and 260
// characters.
INSTANTIATE_TEST_SUITE_P(Table, TestFilePairNameTest,
                         ::testing::Values(TestNameCase{1, true}, TestNameCase{257, true},
                                           TestNameCase{258, false}, TestNameCase{259, false},
                                           TestNameCase{260, false}, TestNameCase{4096, false}),
                         support::CaseName());

TEST_F(TestFilePairTest, AnEmptyTestNameIsAnInvalidFilenameAndMakesNoKeyFile) {
  TestFilePair pair;
  EXPECT_EQ(Raised([&] { pair.Create(""); }), Expected(3, "Invalid filename"));
  EXPECT_EQ(Raised([&] { pair.Open(""); }), Expected(3, "Invalid filename"));
  EXPECT_FALSE(pair.Questions().IsOpen());
  EXPECT_FALSE(pair.Keys().IsOpen());
  // "_1" would be a valid file name, so only refusing the empty test name itself keeps this file
  // from appearing.
  EXPECT_FALSE(std::filesystem::exists("_1"));
}

// --- ReadNext ---

TEST_F(TestFilePairTest, ReadNextDeliversRecordsInOrderThenTheEndLeavingBothBuffers) {
  WriteTest("math", TaggedQuestions(2));
  TestFilePair pair;
  pair.Open("math");
  QuestionRecord q{};
  AnswerKeyRecord k{};
  // The last read meets the end with nothing to deliver, so `q` and `k` must still hold record 1
  // afterwards.
  ExpectTaggedRecordsThenTheEnd(pair, 2, q, k);
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("1")));
  EXPECT_TRUE(SameBytes(k, TaggedKey("1")));
}

TEST_F(TestFilePairTest, ReadNextOfAPairNeverOpenedRaises103) {
  TestFilePair pair;
  // Filled beforehand, so that a failed read that cleared or overwrote the buffers would be
  // noticed.
  QuestionRecord q = TaggedQuestion("kept");
  AnswerKeyRecord k = TaggedKey("kept");
  EXPECT_EQ(Raised([&] { pair.ReadNext(q, k); }), Expected(103, "I/O error 103"));
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("kept")));
  EXPECT_TRUE(SameBytes(k, TaggedKey("kept")));
}

// The parameter is the number of bytes after the first whole question record. It must stay below
// 1024, or the extra bytes would form a complete record.
class PartialQuestionTest : public TestFilePairTest,
                            public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PartialQuestionTest, APartialQuestionRecordRaises100BeforeTheKeyIsRead) {
  const std::size_t tail = GetParam();
  WriteTest("math", TaggedQuestions(1));
  const std::string extra = support::PatternBytes(tail, 9);
  WriteWholeFile("math", ReadWholeFile("math") + extra);
  // The key file gets a whole second record, so the error can come only from the questions file.
  WriteWholeFile("math_1", ReadWholeFile("math_1") + BytesOf(TaggedKey("1")));
  TestFilePair pair;
  QuestionRecord q{};
  AnswerKeyRecord k{};
  ReadOnlyTheFirst(pair, q, k);
  const std::string got = BytesOf(q);
  // The bytes that were there do reach the buffer. With a tail of 476, bytes 0 to 475 are new and
  // bytes 476 to 1023 still belong to record 0.
  EXPECT_EQ(got.substr(0, tail), extra);
  EXPECT_EQ(got.substr(tail), BytesOf(TaggedQuestion("0")).substr(tail));
  EXPECT_TRUE(SameBytes(k, TaggedKey("0"))) << "the key file was read";
  // Still just past the first key, so the failing call did not read from the key file.
  EXPECT_EQ(pair.Keys().Position(), 256U);
  // The partial bytes count as read: a tail of 476 leaves the position at 1500.
  EXPECT_EQ(pair.Questions().Position(), 1024U + tail);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PartialQuestionTest,
                         ::testing::Values(1U, 255U, 256U, 476U, 1000U, 1023U),
                         support::CaseName());

class PartialKeyTest : public TestFilePairTest,
                       public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PartialKeyTest, AShortKeyFileDeliversTheQuestionThenRaises100) {
  const std::size_t tail = GetParam();
  WriteTest("math", TaggedQuestions(2));
  const std::string keys = ReadWholeFile("math_1");
  const std::string extra = support::PatternBytes(tail, 11);
  // Keeps the first key whole and cuts the second to `tail` bytes, while both questions stay
  // complete.
  WriteWholeFile("math_1", keys.substr(0, 256) + extra);
  TestFilePair pair;
  QuestionRecord q{};
  AnswerKeyRecord k{};
  ReadOnlyTheFirst(pair, q, k);
  // The question is read before the key, so a key failure leaves `q` one record ahead of `k`.
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("1"))) << "the question is delivered";
  const std::string gotKey = BytesOf(k);
  EXPECT_EQ(gotKey.substr(0, tail), extra);
  // With a tail of 100, bytes 100 to 255 are still those of key 0; with 0 the whole earlier key
  // remains.
  EXPECT_EQ(gotKey.substr(tail), BytesOf(TaggedKey("0")).substr(tail))
      << "the rest keeps the last key";
}

// Length 0: the key file simply has fewer records.
INSTANTIATE_TEST_SUITE_P(Lengths, PartialKeyTest, ::testing::Values(0U, 1U, 100U, 255U),
                         support::CaseName());

// --- Append ---

TEST_F(TestFilePairTest, AppendWritesOneRecordToEachFile) {
  TestFilePair pair;
  pair.Create("math");
  pair.Append(TaggedQuestion("0"), TaggedKey("0"));
  pair.Append(TaggedQuestion("1"), TaggedKey("1"));
  // The files are read while the pair is still open, so Append must have handed its bytes to the
  // system without waiting for Close.
  EXPECT_EQ(ReadWholeFile("math"), BytesOf(TaggedQuestion("0")) + BytesOf(TaggedQuestion("1")));
  EXPECT_EQ(ReadWholeFile("math_1"), BytesOf(TaggedKey("0")) + BytesOf(TaggedKey("1")));
}

TEST_F(TestFilePairTest, AppendWritesTheOldBytesAfterAShorterText) {
  TestFilePair pair;
  pair.Create("math");
  QuestionRecord q{};
  AnswerKeyRecord k{};
  q.Question.Store("0123456789");
  pair.Append(q, k);
  // Store replaces the length byte and three characters only; what the longer text left behind
  // them goes to disk too.
  q.Question.Store("abc");
  pair.Append(q, k);
  // The second record starts at 1024. Its first 12 bytes are the length 3, "abc", the seven
  // left-over characters "3456789" and one zero.
  const std::string second = ReadWholeFile("math").substr(1024, 12);
  // The literal is split because "\x03abc" would take a, b and c as further hex digits. The
  // explicit length keeps the zero at the end.
  EXPECT_EQ(second, std::string("\x03"
                                "abc3456789\0",
                                12));
}

// Append does not open anything by itself, even when both files exist, and its error is 5, not the
// 103 that reading an unopened pair raises.
TEST_F(TestFilePairTest, AppendBeforeCreateIsAccessDeniedAndWritesNothing) {
  WriteTest("math", TaggedQuestions(1));
  TestFilePair pair;
  EXPECT_EQ(Raised([&] { pair.Append(TaggedQuestion("x"), TaggedKey("x")); }),
            Expected(5, "File access denied"));
  EXPECT_EQ(Length("math"), 1024U);
  EXPECT_EQ(Length("math_1"), 256U);
}

// A write spoiled on the N-th call: 1 the question, 2 the key.
struct AppendFault {
  const char* what;
  int call;
  // The errno the write fails with; 0 in the cases where it writes too little instead.
  int err;
  // Bytes missing from the write: 1023 for a question means that one byte of 1024 gets through.
  ssize_t shortBy;
  // EIO is expected as 1117, ENOSPC and EDQUOT both as 112, and a short write as 101.
  std::int32_t code;
  const char* message;
};

void PrintTo(const AppendFault& c, std::ostream* out) { *out << c.what; }

class AppendFaultTest : public TestFilePairTest,
                        public ::testing::WithParamInterface<AppendFault> {};

TEST_P(AppendFaultTest, AFailedAppendLeavesBothFilesAsTheyWereAndARetrySucceeds) {
  const AppendFault& c = GetParam();
  TestFilePair pair;
  pair.Create("math");
  // One good record first, so that cutting back has to stop at 1024 and 256 and not simply empty
  // the files.
  pair.Append(TaggedQuestion("0"), TaggedKey("0"));
  {
    // The faults last only for this block; the retry below must run without them.
    support::ScopedFaults faults;
    support::writePlan = {.failOnCall = c.call, .err = c.err, .shortBy = c.shortBy};
    EXPECT_EQ(Raised([&] { pair.Append(TaggedQuestion("1"), TaggedKey("1")); }),
              Expected(c.code, c.message))
        << c.what;
    // A failed question write must not be followed by a key write, and a failed write is not tried
    // again.
    EXPECT_EQ(support::writePlan.calls, c.call) << "no step after the failing one";
  }
  // When the key write fails, the question is already on disk and the file is 2048 long, so it has
  // to be cut back to 1024 to keep the records paired.
  EXPECT_EQ(Length("math"), 1024U) << c.what;
  EXPECT_EQ(Length("math_1"), 256U) << c.what;
  // The positions must go back as well, or the retry would start past the end and leave a gap.
  EXPECT_EQ(pair.Questions().Position(), 1024U);
  EXPECT_EQ(pair.Keys().Position(), 256U);

  pair.Append(TaggedQuestion("1"), TaggedKey("1"));
  pair.Append(TaggedQuestion("2"), TaggedKey("2"));
  // A second pair reads the result while the first is still open for writing.
  TestFilePair reader;
  reader.Open("math");
  QuestionRecord q{};
  AnswerKeyRecord k{};
  SCOPED_TRACE(c.what);
  ExpectTaggedRecordsThenTheEnd(reader, 3, q, k);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppendFaultTest,
    ::testing::Values(AppendFault{"question refused", 1, EIO, 0, 1117, "I/O error 1117"},
                      AppendFault{"question on a full disk", 1, ENOSPC, 0, 112, "I/O error 112"},
                      AppendFault{"question short by one byte", 1, 0, 1, 101, "Disk full"},
                      AppendFault{"question short by half", 1, 0, 512, 101, "Disk full"},
                      AppendFault{"question short by all but one", 1, 0, 1023, 101, "Disk full"},
                      AppendFault{"key refused", 2, EIO, 0, 1117, "I/O error 1117"},
                      AppendFault{"key over quota", 2, EDQUOT, 0, 112, "I/O error 112"},
                      AppendFault{"key short by one byte", 2, 0, 1, 101, "Disk full"},
                      AppendFault{"key short by all but one", 2, 0, 255, 101, "Disk full"}),
    support::CaseName());

TEST_F(TestFilePairTest, AFailedCutBackStillRaisesTheWritesOwnError) {
  TestFilePair pair;
  pair.Create("math");
  support::ScopedFaults faults;
  support::writePlan = {.failOnCall = 2, .err = EIO};
  // Both cuts fail, and the first failure must not keep the second file from being cut.
  support::truncatePlan = {.failOnCall = 1, .err = EIO, .failTimes = 2};
  EXPECT_EQ(Raised([&] { pair.Append(TaggedQuestion("0"), TaggedKey("0")); }),
            Expected(1117, "I/O error 1117"));
  EXPECT_EQ(support::truncatePlan.calls, 2) << "both files were to be cut back";
}

// Here "math" did not exist beforehand, so the failed Create must remove the one it made; a
// questions file that was already there keeps its contents instead.
TEST_F(TestFilePairTest, AKeyFileThatCouldNotBeCreatedTakesNoQuestionEither) {
  std::filesystem::create_directory("math_1");
  TestFilePair pair;
  EXPECT_THROW(pair.Create("math"), testfiles::IoError);
  EXPECT_EQ(Raised([&] { pair.Append(TaggedQuestion("0"), TaggedKey("0")); }),
            Expected(5, "File access denied"));
  EXPECT_FALSE(std::filesystem::exists("math")) << "the questions file made for it is gone";
}

// --- Close ---

TEST_F(TestFilePairTest, CloseOfAPairNeverOpenedAndASecondCloseRaise103) {
  TestFilePair never;
  EXPECT_EQ(Raised([&] { never.Close(); }), Expected(103, "I/O error 103"));
  TestFilePair pair;
  pair.Create("math");
  pair.Close();
  EXPECT_FALSE(pair.Questions().IsOpen());
  EXPECT_FALSE(pair.Keys().IsOpen());
  // Close is not repeatable: once closed, the pair answers like one never opened.
  EXPECT_EQ(Raised([&] { pair.Close(); }), Expected(103, "I/O error 103"));
}

TEST_F(TestFilePairTest, CloseStopsAtTheQuestionsFile) {
  TestFilePair pair;
  pair.Create("earlier");
  EXPECT_THROW(pair.Create("nofolder/math"), testfiles::IoError);  // questions not open, key open
  // Close takes the questions file first, and its error ends the call before the key file's turn.
  EXPECT_EQ(Raised([&] { pair.Close(); }), Expected(103, "I/O error 103"));
  EXPECT_TRUE(pair.Keys().IsOpen()) << "the key file is not closed";
}

// --- two programs at once ---

TEST_F(TestFilePairTest, TheRunnerReadsAPairTheEditorIsStillAppendingTo) {
  TestFilePair editor;
  TestFilePair runner;
  editor.Create("math");
  editor.Append(TaggedQuestion("0"), TaggedKey("0"));
  // The editor's locks must not keep a reader out.
  runner.Open("math");
  QuestionRecord q{};
  AnswerKeyRecord k{};
  runner.ReadNext(q, k);
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("0")));
  // Meeting the end does not finish the reader: both positions stay after record 0, so the same
  // pair can go on once another record is appended.
  EXPECT_EQ(Raised([&] { runner.ReadNext(q, k); }), Expected(100, "Read beyond end of file"));
  editor.Append(TaggedQuestion("1"), TaggedKey("1"));
  runner.ReadNext(q, k);  // what the editor wrote is there at once
  EXPECT_TRUE(SameBytes(q, TaggedQuestion("1")));
  EXPECT_TRUE(SameBytes(k, TaggedKey("1")));
  editor.Close();
  runner.Close();
}

}  // namespace
