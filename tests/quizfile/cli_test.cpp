// quizfile run as a user runs it: exit status, standard output and standard error, and
// what lands on disk, with real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "testfiles/cp1251.h"
#include "tests/support/files.h"
#include "tests/support/mounts.h"
#include "tests/quizfile/quizfiletesting.h"
#include "tests/support/tempfolder.h"

namespace {

// One well-formed question in Aiken form. The usage test gives it both as a file and on standard
// input, so that a refusal there comes from the arguments and not from the text.
const char kTwoQuestionsText[] = "Q1\nA) a\nB) b\nC) c\nANSWER: A\n";

using quizfiletesting::RawQuestion;
using quizfiletesting::ReadTest;
using quizfiletesting::RunQuizfile;
using quizfiletesting::Simple;
using quizfiletesting::WriteTest;
using support::ReadWholeFile;
using support::WriteWholeFile;

// Adds nothing to its base; it gives the tests their suite name. At, Run, Names and folder, used
// throughout, come from the base.
class QuizfileCommand : public quizfiletesting::InQuizfileFolder {};

TEST_F(QuizfileCommand, ShowPrintsEachQuestionItsOptionsAndItsKeyInUtf8) {
  // A test stores its key as the text of the right option, not as a number, so show has to look
  // the text up. The three questions cover one match ("b" is option 2), two matches and none.
  WriteTest(At("t"), {{testfiles::Cp1251FromUtf8("Столица?"), {"a", "b", "c"}, "b"},
                      {"Q", {"a", "a", "c"}, "a"},
                      {"R", {"a", "b", "c"}, "stale"}});
  const auto result = Run({"show", "t"});
  // A key that fits badly is part of what show displays, not a failure, so the status stays 0.
  // Judging the test is left to check, which returns 1 for the same faults.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "1. Столица?\n   1) a\n   2) b\n   3) c\n   key: 2\n\n"
            "2. Q\n   1) a\n   2) a\n   3) c\n   the key matches options 1 and 2: a\n\n"
            "3. R\n   1) a\n   2) b\n   3) c\n   the key matches no option: stale\n\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(QuizfileCommand, CheckReportsEveryFindingByQuestionNumber) {
  // Keys are compared with regard to case, so "B" does not match option "b". Question 4 has a key
  // that fits its first option, which keeps a finding about the key out of its three lines.
  WriteTest(At("t"), {Simple("1"),
                      {"Q2", {"a", "b", "c"}, "B"},
                      {"Q3", {"a", "a", "c"}, "a"},
                      {"", {"a", "", "c\x98"}, "a"}});
  // A fifth question without its key, then half a question.
  WriteWholeFile(At("t"), ReadWholeFile(At("t")) + std::string(1024, '\0') + std::string(476, 'x'));
  // The file of questions now ends 1500 bytes later: 1024 make a whole fifth record and 476 are
  // left over. The key file still has four records, hence "no key" for question 5. Its empty texts
  // are not reported on top of that.
  const auto result = Run({"check", "t"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "t: question 2: the key matches no option: it can never be answered right\n"
            "t: question 3: the key matches options 1 and 2: ambiguous\n"
            "t: question 4: the question is empty\n"
            "t: question 4: option 2 is empty\n"
            "t: question 4: option 3 holds the byte 0x98, which Windows-1251 leaves undefined\n"
            "t: question 5 has no key\n"
            "t: ends in a partial record of 476 bytes\n");
}

TEST_F(QuizfileCommand, CheckTellsAMissingKeyFileAndKeysWithoutQuestions) {
  WriteTest(At("a"), {Simple("1")});
  std::filesystem::remove(At("a_1"));
  WriteTest(At("b"), {Simple("1"), Simple("2"), Simple("3")});
  // A question takes 1024 bytes, so this cut leaves one question against the three keys in b_1,
  // and keys 2 and 3 stand alone.
  WriteWholeFile(At("b"), ReadWholeFile(At("b")).substr(0, 1024));
  WriteTest(At("good"), {Simple("1")});
  const auto result = Run({"check", "a", "b", "good"});
  EXPECT_EQ(result.status, 1);
  // A missing key file is a finding of check, told on standard output with status 1, while show in
  // the next test treats the same loss as trouble with status 2. The test named good adds no line,
  // and does not lower the status that the others raised.
  EXPECT_EQ(result.out, "a_1: the key file is missing\nb_1: keys 2 to 3 have no question\n");
  EXPECT_EQ(Run({"check", "good"}).status, 0);
}

TEST_F(QuizfileCommand, AFileThatCannotBeReadIsTroubleInTheProgramsWords) {
  WriteTest(At("t"), {Simple("1")});
  std::filesystem::remove(At("t_1"));
  // The message has to name the file that failed, not merely the test. In the case of diff both
  // tests are faulty, and t_1 is reported because the first test is read first.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"show", "missing"}, "quizfile: missing: File not found\n"},
      {{"show", "t"}, "quizfile: t_1: File not found\n"},
      {{"export", "missing"}, "quizfile: missing: File not found\n"},
      {{"diff", "t", "missing"}, "quizfile: t_1: File not found\n"},
      {{"check", "missing"}, "quizfile: missing: File not found\n"},
      {{"import", "missing.json", "--name", "new"}, "quizfile: missing.json: File not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const auto result = Run(c.arguments);
    // Status 2 stands for trouble that kept the command from doing its work; status 1 is for a
    // command that ran and found something to tell.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.message);
  }
  // An unknown command shares the status of a file that cannot be read, while asking for help is a
  // success.
  EXPECT_EQ(Run({"frobnicate"}).status, 2);
  EXPECT_EQ(Run({"--help"}).status, 0);
  EXPECT_EQ(Run({"--version"}).out, "quizfile 1.0.0.0\n");
}

TEST_F(QuizfileCommand, AUsageErrorIsToldAndWritesNothing) {
  WriteWholeFile(At("in.xyz"), kTwoQuestionsText);
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"import", "-", "--name", "t"}, "quizfile: reading standard input needs --format\n"},
      {{"import", "in.xyz", "--name", "t"},
       "quizfile: in.xyz: the extension names no format (.txt, .gift, .csv, .json); give "
       "--format\n"},
  };
  for (const Case& c : cases) {
    // Both cases begin with "import", so the trace shows the second argument, which tells them
    // apart.
    SCOPED_TRACE(c.arguments[1]);
    // The text is supplied on standard input in both cases, so the first refusal cannot be blamed
    // on an empty input.
    const auto result = Run(c.arguments, kTwoQuestionsText);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.message);
  }
  // Comparing the whole folder, and not just looking for t, would also show a lone t_1 or a
  // temporary file left behind.
  EXPECT_EQ(Names(), std::vector<std::string>{"in.xyz"});
}

TEST_F(QuizfileCommand, TheHelpListsEveryCommandWithItsOwnHelp) {
  const auto result = Run({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* name : {"show", "check", "diff", "export", "import"}) {
    SCOPED_TRACE(name);
    // The blanks around the name make this match an entry of the list, indented by two, and not
    // the same word inside some description.
    EXPECT_NE(result.out.find(std::string("  ") + name + " "), std::string::npos) << result.out;
    const auto own = Run({name, "--help"});
    EXPECT_EQ(own.status, 0);
    EXPECT_NE(own.out.find(std::string("quizfile ") + name), std::string::npos) << own.out;
  }
}

// The data on standard output, what is said about it on standard error.
TEST_F(QuizfileCommand, ShowPrintsTheQuestionsAndTellsAnUnevenEndAsAMessage) {
  WriteTest(At("t"), {Simple("1")});
  // One more key record of 256 bytes, with no question to go with it. The first question is still
  // complete, so it is printed as usual, and the status turns to 1 because the pair is uneven.
  WriteWholeFile(At("t_1"), ReadWholeFile(At("t_1")) + std::string(256, '\0'));
  const auto result = Run({"show", "t"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "1. Q1\n   1) a1\n   2) b1\n   3) c1\n   key: 1\n\n");
  EXPECT_EQ(result.err, "t: the two files do not end together; quizfile check tells more\n");
}

TEST_F(QuizfileCommand, DiffListsChangedAddedAndRemovedQuestions) {
  WriteTest(At("a"), {Simple("1"), Simple("2"), Simple("3")});
  // Only option 2 and the key of the second question differ from test a, and the third question is
  // absent. That gives one line for each kind of change, and options 1 and 3 must stay
  // unmentioned.
  WriteTest(At("b"), {Simple("1"), {"Q2", {"a2", "B2", "c2"}, "c2"}});
  WriteTest(At("c"), {Simple("1"), Simple("2"), Simple("3"), Simple("4")});
  const auto changed = Run({"diff", "a", "b"});
  // As with the diff tool of Unix, 1 means that differences were found and 0, checked at the end,
  // that there were none.
  EXPECT_EQ(changed.status, 1);
  EXPECT_EQ(changed.out,
            "changed 2: option 2\n  < b2\n  > B2\n"
            "changed 2: the key\n  < a2\n  > c2\n"
            "removed 3: Q3\n");
  EXPECT_EQ(Run({"diff", "a", "c"}).out, "added 4: Q4\n");
  const auto same = Run({"diff", "a", "a"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
}

TEST_F(QuizfileCommand, AikenExportOfAStaleKeyWritesNothingUnlessSkipBad) {
  // Simple's second argument picks the key: with 3 it is "c3", which Aiken writes as ANSWER: C.
  // The bad question stands between two good ones, so skipping it must not lose what follows.
  WriteTest(At("t"), {Simple("1"), {"Q2", {"a", "b", "c"}, "x"}, Simple("3", 3)});
  const auto refused = Run({"export", "t", "--output", "t.txt"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "t: question 2: the key matches no option\n");
  // The file must not exist at all, not even empty or with the first question in it, so the
  // refusal has to come before the output is put in place.
  EXPECT_FALSE(std::filesystem::exists(At("t.txt")));
  // No format and no output are given here, which means Aiken on standard output.
  const auto skipped = Run({"export", "t", "--skip-bad"});
  EXPECT_EQ(skipped.status, 1);  // written, but not everything
  EXPECT_EQ(skipped.out,
            "Q1\nA) a1\nB) b1\nC) c1\nANSWER: A\n\nQ3\nA) a3\nB) b3\nC) c3\nANSWER: C\n\n");
  // The note goes to standard error, so the exported text stays fit for a pipe. It counts
  // questions as they stand in the test, though the next one written is the second in the output.
  EXPECT_EQ(skipped.err, "t: note: question 2 skipped: the key matches no option\n");
  // CSV carries the key's own text.
  EXPECT_EQ(Run({"export", "t", "--format", "csv"}).out,
            "question,option1,option2,option3,answer\r\nQ1,a1,b1,c1,1\r\nQ2,a,b,c,x\r\nQ3,a3,b3,c3,"
            "3\r\n");
}

TEST_F(QuizfileCommand, ExportRefusesATextTheFormatCannotCarry) {
  // The key is sound, so the line break is the one reason to refuse.
  WriteTest(At("t"), {{"two\nlines", {"a", "b", "c"}, "a"}});
  const auto result = Run({"export", "t", "--format", "aiken"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "t: question 1: Aiken cannot carry a line break\n");
  const auto skipped = Run({"export", "t", "--format", "aiken", "--skip-bad"});
  EXPECT_EQ(skipped.status, 1);
  // Skipping the only question leaves an empty output. Export lets that pass with status 1,
  // whereas import refuses to make a test without questions.
  EXPECT_EQ(skipped.out, "");
  EXPECT_EQ(skipped.err, "t: note: question 1 skipped: Aiken cannot carry a line break\n");
  // GIFT has an escape for a line break, so the same question goes out whole, and --skip-bad finds
  // nothing to skip.
  EXPECT_EQ(Run({"export", "t", "--format", "gift", "--skip-bad"}).out,
            "two\\nlines {\n  =a\n  ~b\n  ~c\n}\n\n");
}

// GIFT would read the marker as the option's format and drop it.
TEST_F(QuizfileCommand, GiftExportRefusesAnOptionThatStartsWithAFormatMarker) {
  // The marker stands in a wrong option, the key being "b", so the check has to cover each option
  // and not just the right one.
  WriteTest(At("t"), {{"Q", {"[html]<b>a</b>", "b", "c"}, "b"}});
  const auto result = Run({"export", "t", "--format", "gift"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.err,
      "t: question 1: GIFT cannot carry an option that starts with [plain], [html], [moodle] or "
      "[markdown]\n");
}

// A number that another option's text shares would read two ways: the key's text goes
// out quoted, and a quoted answer equal to an option's text comes back as that text.
TEST_F(QuizfileCommand, CsvExportOfAnAmbiguousNumberWritesTheTextQuoted) {
  // In the first question the key "1" is option 2, but a bare 2 could also mean the text "2" of
  // option 3, so "1" goes out in quotes. In the second the key "2" is option 1, and 1 is the text
  // of option 3.
  const std::vector<RawQuestion> test = {{"1+1?", {"3", "1", "2"}, "1"},
                                         {"Q", {"2", "x", "1"}, "2"}};
  WriteTest(At("t"), test);
  const auto exported = Run({"export", "t", "--format", "csv", "--output", "t.csv"});
  // An ambiguous number is no fault in the test: nothing is refused or skipped, and the status is
  // 0.
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(ReadWholeFile(At("t.csv")),
            "question,option1,option2,option3,answer\r\n1+1?,3,1,2,\"1\"\r\nQ,2,x,1,\"2\"\r\n");
  EXPECT_EQ(Run({"import", "t.csv", "--name", "u"}).status, 0);
  // Comparing the raw records proves that the quoted answers came back as texts. Read as numbers,
  // "1" would have made "3" the key of the first question.
  EXPECT_EQ(ReadTest(At("u")), test);
}

// Windows-1251 leaves 0x98 undefined; U+0098 carries it through every format and back.
TEST_F(QuizfileCommand, TheUndefinedByteComesBackThroughEveryFormat) {
  const std::vector<RawQuestion> test = {{"Q\x98", {"a", "b\x98", "c"}, "b\x98"}};
  WriteTest(At("t"), test);
  for (const char* format : {"aiken", "gift", "csv", "json"}) {
    SCOPED_TRACE(format);
    const auto exported = Run({"export", "t", "--format", format, "--output", "out"});
    // An assertion, since the next steps read the file "out": after a failed export they would
    // find the one left by the previous format and pass or fail for the wrong reason.
    ASSERT_EQ(exported.status, 0) << exported.err;
    // U+0098 takes the two bytes C2 98 in UTF-8. A bare 0x98 in the output would not be valid
    // UTF-8.
    EXPECT_NE(ReadWholeFile(At("out")).find("Q\xC2\x98"), std::string::npos);
    // "out" has no extension to name a format, so it is given here. From the second format on the
    // test u exists already, hence --force.
    EXPECT_EQ(Run({"import", "out", "--format", format, "--name", "u", "--force"}).status, 0);
    EXPECT_EQ(ReadTest(At("u")), test);
  }
  // The byte survives the round trip and is still reported in each place: the question, the option
  // and the key, which repeats the option's text.
  EXPECT_EQ(Run({"check", "u"}).out,
            "u: question 1: the question holds the byte 0x98, which Windows-1251 leaves undefined\n"
            "u: question 1: option 2 holds the byte 0x98, which Windows-1251 leaves undefined\n"
            "u: question 1: the key holds the byte 0x98, which Windows-1251 leaves undefined\n");
}

// A pipe cannot be read twice: the CSV is read in one pass, from a FIFO as from a file.
TEST_F(QuizfileCommand, CsvImportReadsAFifoAndStandardInputInOnePass) {
  std::string csv = "question;option1;option2;option3;answer\n";
  for (int i = 1; i <= 50; ++i) csv += "Q" + std::to_string(i) + ";a;b;c;1\n";
  ASSERT_EQ(mkfifo(At("in.csv").c_str(), 0600), 0);
  // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs a
  // thread of its own; on this one it would block before quizfile was started. The join comes
  // after the run for the same reason, as the run is what lets the writer finish.
  std::thread writer([&] { WriteWholeFile(At("in.csv"), csv); });
  const auto fromFifo = Run({"import", "in.csv", "--name", "t"});
  writer.join();
  EXPECT_EQ(fromFifo.status, 0) << fromFifo.err;
  EXPECT_EQ(ReadTest(At("t")).size(), 50u);
  // The same text once more, where no file name can tell the format. Its semicolons are recognised
  // without an option in both runs.
  const auto fromInput = Run({"import", "-", "--format", "csv", "--name", "u"}, csv);
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_EQ(ReadTest(At("u")).size(), 50u);
}

// Eighty titles dropped tell as one note; the one problem stands in full.
TEST_F(QuizfileCommand, NotesOfAKindAreToldOnceAndVerboseTellsEach) {
  std::string gift = "$CATEGORY: $course$/top/Default\n\n";
  for (int i = 1; i <= 80; ++i)
    gift += "::Q" + std::to_string(i) + "::Q" + std::to_string(i) + "? {=a ~b ~c}\n\n";
  gift += "::Bad::Bad? {=a ~b}\n";
  WriteWholeFile(At("bank.gift"), gift);
  const auto grouped = Run({"import", "bank.gift", "--name", "t", "--skip-bad"});
  EXPECT_EQ(grouped.status, 1);
  // The title of the bad question is not counted, so there are 80 drops and not 81: three lines
  // are named and 77 are left to the count. A note that occurs once keeps its own line number.
  EXPECT_EQ(grouped.err,
            "bank.gift:163: 2 options; a question needs exactly three\n"
            "bank.gift:1: note: category dropped\n"
            "bank.gift: note: title dropped: 80 times, at lines 3, 5, 7 and 77 more; --verbose "
            "lists them\n"
            "t: skipped the questions at lines 163\n"
            "t: questions written: 80\n");
  // The first run has already made t, so this one needs --force.
  const auto every =
      Run({"import", "bank.gift", "--name", "t", "--verbose", "--force", "--skip-bad"});
  EXPECT_EQ(every.status, 1);
  EXPECT_NE(
      every.err.find("bank.gift:159: note: title dropped\nbank.gift:161: note: title dropped\n"
                     "bank.gift:163: 2 options"),
      std::string::npos)
      << every.err;
}

// A question left out says nothing of what was dropped from it, and when nothing is
// written no question's note is told at all.
TEST_F(QuizfileCommand, NotesCountOnlyTheQuestionsWritten) {
  WriteWholeFile(At("bank.gift"),
                 "::A::[html]A {=a ~b ~c} x\n\n::B::[html]B {=a ~b}\n\n::C::[html]C {=a ~b ~c}\n");
  const auto skipping = Run({"import", "bank.gift", "--name", "t", "--skip-bad"});
  EXPECT_EQ(skipping.err,
            "bank.gift:3: 2 options; a question needs exactly three\n"
            "bank.gift: note: title dropped: 2 times, at lines 1, 5\n"
            "bank.gift:1: note: a missing-word question: its blank stored as _____\n"
            "bank.gift: note: texts converted from HTML: 2 times, at lines 1, 5\n"
            "t: skipped the questions at lines 3\n"
            "t: questions written: 2\n");
  // Without --skip-bad nothing is written, so the notes on the two good questions vanish as well
  // and just the reason is left.
  const auto refusing = Run({"import", "bank.gift", "--name", "u"});
  EXPECT_EQ(refusing.err,
            "bank.gift:3: 2 options; a question needs exactly three\nu: nothing written\n");
}

// UTF-16 bytes of a text, as Windows Notepad saves "Unicode" (little-endian) and
// "Unicode big endian": the byte-order mark first, where `mark` says so.
std::string Utf16(std::u16string_view text, bool little, bool mark = true) {
  std::string bytes;
  // The mark is U+FEFF in the byte order of the text, which is how a reader tells the two orders
  // apart.
  if (mark) bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    // For 'Q', U+0051, this adds 51 00 in little-endian order and 00 51 in big-endian order. The
    // braces build a string of exactly two characters, so the zero byte is kept. A character
    // beyond U+FFFF arrives as two units, and each is swapped by itself.
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST_F(QuizfileCommand, Utf16WithItsMarkIsReadAsTextAndWithoutItNamed) {
  // The emoji lies beyond U+FFFF and takes a surrogate pair. Windows-1251 has no such character,
  // so --replace-unmappable must turn it into one "?" and not one for each half.
  const std::u16string aiken = u"Сколько будет 2+2? 😀\r\nA) 3\r\nB) 4\r\nC) 5\r\nANSWER: B\r\n";
  for (const bool little : {true, false}) {
    WriteWholeFile(At("bank.txt"), Utf16(aiken, little));
    const auto result =
        Run({"import", "bank.txt", "--name", "t", "--force", "--replace-unmappable"});
    EXPECT_EQ(result.status, 0) << result.err;
    // An assertion, because the next check takes element 0, which an empty test does not have.
    ASSERT_EQ(ReadTest(At("t")).size(), 1U);
    EXPECT_EQ(
        ReadTest(At("t"))[0],
        (RawQuestion{testfiles::Cp1251FromUtf8("Сколько будет 2+2? ?"), {"3", "4", "5"}, "4"}));
  }
  // Digits, Latin letters, spaces and line ends have a zero high byte in UTF-16. Without the mark
  // those zeros are the sign that the file is not UTF-8, and the message can suggest the cure.
  WriteWholeFile(At("bare.txt"), Utf16(aiken, true, false));
  const auto bare = Run({"import", "bare.txt", "--name", "u"});
  EXPECT_EQ(bare.status, 1);
  EXPECT_EQ(
      bare.err,
      "bare.txt: many NUL bytes: probably UTF-16 without its byte-order mark; save it as UTF-8\n"
      "u: nothing written\n");
  // These are the bytes of 0xD83D in little-endian order, a high surrogate with no low one after
  // it. The mark has settled the encoding by then, so the message speaks of broken UTF-16 and not
  // of NUL bytes.
  WriteWholeFile(At("broken.txt"), Utf16(aiken, true) + "\x3D\xD8");  // half a surrogate pair
  EXPECT_EQ(Run({"import", "broken.txt", "--name", "u"}).err,
            "broken.txt: not valid UTF-16, though it starts with UTF-16's byte-order mark\nu: "
            "nothing written\n");
}

TEST_F(QuizfileCommand, CsvReadingOptionsAreForCsvOnly) {
  // The extension .txt names Aiken and the question itself is good, so the options for CSV are the
  // sole cause of the refusal. It counts as a usage error, status 2.
  WriteWholeFile(At("in.txt"), "Q\nA) a\nB) b\nC) c\nANSWER: A\n");
  const auto result = Run({"import", "in.txt", "--name", "t", "--no-header"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "quizfile: --no-header and --answers are for CSV only\n");
  EXPECT_EQ(Run({"import", "in.txt", "--name", "t", "--answers", "words"}).status, 2);
}

TEST_F(QuizfileCommand, ExportNeverWritesOverTheTestItReads) {
  WriteTest(At("t"), {Simple("1")});
  // Both files of the pair are covered. The spelling "./t" shows that comparing the names as typed
  // would not be enough.
  for (const char* output : {"t", "t_1", "./t"}) {
    SCOPED_TRACE(output);
    const auto result = Run({"export", "t", "--output", output});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              std::string("quizfile: ") + output + ": is a file of the test being exported\n");
    // Read back after each attempt, since opening the output for writing would already have
    // emptied the file.
    EXPECT_EQ(ReadTest(At("t")), std::vector<RawQuestion>{Simple("1")});
  }
}

TEST_F(QuizfileCommand, AnOutputThatFillsUpIsDiskFull) {
  // Linux provides this device: each write to it fails with "no space left on device", so a full
  // disk can be tested without filling one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
  WriteTest(At("t"), {Simple("1")});
  const auto result = Run({"export", "t", "--output", "/dev/full"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "quizfile: /dev/full: Disk full\n");
}

TEST_F(QuizfileCommand, EveryCommandTellsAFailedStandardOutput) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
  WriteTest(At("t"), {Simple("1")});
  WriteTest(At("u"), {Simple("1"), Simple("2")});
  // Each command needs something to print, or it would have no failed write to notice. The empty
  // option gives check a finding, and the second question of u gives diff an added one.
  WriteTest(At("bad"), {{"Q", {"a", "", "c"}, "a"}});
  std::filesystem::create_directory(At("results"));
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"show", "t"},
                                                    {"diff", "t", "u"},
                                                    {"check", "bad"},
                                                    {"export", "t"},
                                                    {"results", "results"}}) {
    SCOPED_TRACE(arguments.front());
    // The last argument sends the program's standard output to the device. So short a text may
    // wait in a buffer until it is flushed, so a program that does not look at the result of the
    // final flush would end as if all were well.
    const auto result =
        quizfiletesting::RunQuizfile(arguments, folder.Path().string(), "", {}, "/dev/full");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quizfile: standard output: Disk full\n");
  }
}

TEST_F(QuizfileCommand, ExcelCsvHasAByteOrderMarkAndSemicolons) {
  // The question holds a semicolon, which is the separator under --excel, so it must go out in
  // quotes. With the comma of the plain CSV export it would need none.
  WriteTest(At("t"), {{testfiles::Cp1251FromUtf8("Да; нет?"), {"a", "b", "c"}, "c"}});
  EXPECT_EQ(Run({"export", "t", "--format", "csv", "--excel"}).out,
            "\xEF\xBB\xBFquestion;option1;option2;option3;answer\r\n\"Да; нет?\";a;b;c;3\r\n");
}

const char kTwoQuestions[] = "Q1\nA) a\nB) b\nC) c\nANSWER: A\n\nQ2\nA) a\nB) b\nC) c\nANSWER: C\n";

TEST_F(QuizfileCommand, ImportWritesThePairAndLeavesNothingElse) {
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  const auto result = Run({"import", "in.txt", "--name", "t"});
  EXPECT_EQ(result.status, 0) << result.err;
  // The letters of the ANSWER lines become the texts of the options, A giving "a" and C giving
  // "c", as that is how a test stores its keys.
  EXPECT_EQ(ReadTest(At("t")),
            (std::vector<RawQuestion>{{"Q1", {"a", "b", "c"}, "a"}, {"Q2", {"a", "b", "c"}, "c"}}));
  // The full list of names shows that no temporary file outlives a successful import.
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "t", "t_1"}));
  EXPECT_EQ(Run({"check", "t"}).status, 0);
}

TEST_F(QuizfileCommand, ImportFromStandardInputNeedsAFormat) {
  // "-" has no extension to go by, and the format is not guessed from the text, though it is good
  // Aiken.
  EXPECT_EQ(Run({"import", "-", "--name", "t"}, kTwoQuestions).status, 2);
  const auto result = Run({"import", "-", "--name", "t", "--format", "aiken"}, kTwoQuestions);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadTest(At("t")).size(), 2u);
}

TEST_F(QuizfileCommand, AnyProblemWritesNothingAndSkipBadWritesTheRest) {
  WriteWholeFile(At("in.txt"), std::string(kTwoQuestions) + "\nQ3\nA) a\nB) b\nANSWER: A\n");
  const auto refused = Run({"import", "in.txt", "--name", "t"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "in.txt:13: 2 options; a question needs exactly three\nt: nothing written\n");
  // The two good questions before the bad one must not have reached the disk either: without
  // --skip-bad the import writes all or nothing.
  EXPECT_EQ(Names(), std::vector<std::string>{"in.txt"});
  const auto skipped = Run({"import", "in.txt", "--name", "t", "--skip-bad"});
  EXPECT_EQ(skipped.status, 1);  // written, but not everything
  EXPECT_EQ(ReadTest(At("t")).size(), 2u);
}

TEST_F(QuizfileCommand, AnInputWithoutAFittingQuestionIsNeverAnEmptyTest) {
  WriteWholeFile(At("empty.json"), "[]");
  // Here --skip-bad has something to skip but nothing to keep. The refusal is then the same as for
  // an input with no question, and no line about skipped questions is told.
  WriteWholeFile(At("bad.txt"), "Q\nA) a\nANSWER: A\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"import", "empty.json", "--name", "t"},
       "empty.json: no question found; a test needs at least one\nt: nothing written\n"},
      {{"import", "bad.txt", "--name", "t", "--skip-bad"},
       "bad.txt:1: one option; a question needs exactly three\nt: nothing written\n"},
  };
  for (const Case& c : cases) {
    const auto result = Run(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_FALSE(std::filesystem::exists(At("t")));
  }
}

TEST_F(QuizfileCommand, AnExistingTestIsReplacedOnlyWithForce) {
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  // Either half of the pair counts as an existing test. Otherwise an import could combine its new
  // file with someone's old one, or replace it without being asked.
  for (const char* existing : {"t", "t_1"}) {
    SCOPED_TRACE(existing);
    // "old" is far too short to be a record, so the refusal must go by the presence of the file
    // and not by its being a readable test.
    WriteWholeFile(At(existing), "old");
    const auto refused = Run({"import", "in.txt", "--name", "t"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "quizfile: t: the test exists; --force replaces it\n");
    EXPECT_EQ(ReadWholeFile(At(existing)), "old");
    // Cleared away so that the next round starts with the other half alone.
    std::filesystem::remove(At(existing));
  }
  WriteTest(At("t"), {Simple("old")});
  EXPECT_EQ(Run({"import", "in.txt", "--name", "t", "--force"}).status, 0);
  EXPECT_EQ(ReadTest(At("t")).size(), 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "t", "t_1"}));
}

TEST_F(QuizfileCommand, ASymbolicLinkIsNeverWrittenThrough) {
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  WriteWholeFile(At("elsewhere"), "precious");
  std::filesystem::create_symlink(At("elsewhere"), At("t_1"));
  // This link points at nothing. A check that follows links, as std::filesystem::exists does,
  // would say that u is absent, and writing would then create the target.
  std::filesystem::create_symlink(At("nowhere"), At("u"));
  // Neither link may be taken for a free name, not even the one on the key file, where t itself
  // does not exist.
  EXPECT_EQ(Run({"import", "in.txt", "--name", "t"}).status, 2);
  EXPECT_EQ(Run({"import", "in.txt", "--name", "u"}).status, 2);
  // With --force the link itself is replaced by a regular file. Its target keeps the old content,
  // and t reads as a whole test.
  EXPECT_EQ(Run({"import", "in.txt", "--name", "t", "--force"}).status, 0);
  EXPECT_EQ(ReadWholeFile(At("elsewhere")), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(At("t_1")));
  EXPECT_EQ(ReadTest(At("t")).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(At("nowhere")));
}

TEST_F(QuizfileCommand, AFolderUnderTheNameIsNeverReplaced) {
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  std::filesystem::create_directory(At("t_1"));
  // Content in the folder makes a loss visible: an empty folder could be removed and made anew
  // without a trace.
  WriteWholeFile(At("t_1/inside"), "kept");
  const auto result = Run({"import", "in.txt", "--name", "t", "--force"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "quizfile: t: File access denied\n");
  EXPECT_EQ(ReadWholeFile(At("t_1/inside")), "kept");
  // The name t is free, so an import that put the questions in place before meeting the folder
  // would leave half a test. The list shows that it does not.
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt", "t_1"}));
}

// Real faults need the right to mount; elsewhere they are skipped with a message.
TEST_F(QuizfileCommand, AFullDiskLeavesTheOldTestAndNothingElse) {
  std::filesystem::create_directory(At("small"));
  // 64 KiB hold the old test of one question, 1280 bytes with its key, but not the new one: 100
  // questions of 1024 bytes already need 102400.
  const auto disk = support::ScopedMount::SmallDisk(At("small"), "64k");
  if (!disk.Mounted()) GTEST_SKIP() << "needs the right to mount a tmpfs";
  WriteTest(At("small/t"), {Simple("old")});
  std::string many = "[";
  for (int i = 0; i < 100; ++i)
    many += std::string(i > 0 ? "," : "") +
            R"({"question": "Q", "options": ["a", "b", "c"], "answer": 1})";
  WriteWholeFile(At("many.json"), many + "]");
  const auto result = Run({"import", "many.json", "--name", "small/t", "--force"});
  EXPECT_EQ(result.status, 2);
  // Just the start is compared, up to the name of the test, so this check does not fix the wording
  // of the reason.
  EXPECT_EQ(result.err.rfind("quizfile: small/t: ", 0), 0u) << result.err;
  EXPECT_EQ(ReadTest(At("small/t")), std::vector<RawQuestion>{Simple("old")});
  // The old pair is intact and nothing partly written takes up room beside it.
  EXPECT_EQ(support::NamesBesideTests(At("small")), (std::vector<std::string>{"t", "t_1"}));
}

TEST_F(QuizfileCommand, AReadOnlyMediumIsFileAccessDeniedAndLeavesNothing) {
  std::filesystem::create_directory(At("source"));
  std::filesystem::create_directory(At("view"));
  // The same folder under two paths. The import goes through the path that refuses writing, and
  // the check at the end looks at the other, where anything written would show.
  const auto view = support::ScopedMount::ReadOnlyView(At("source"), At("view"));
  if (!view.Mounted()) GTEST_SKIP() << "needs the right to mount a read-only view";
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  const auto result = Run({"import", "in.txt", "--name", "view/t"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "quizfile: view/t: File access denied\n");
  EXPECT_TRUE(std::filesystem::is_empty(At("source")));
}

TEST_F(QuizfileCommand, AFolderThatCannotBeWrittenLeavesNothingAndTheOldTestUntouched) {
  // Permission bits do not hold root back, so the second half of this test would prove nothing
  // there.
  if (geteuid() == 0) {
    // Root writes anywhere; a read-only folder is made with an unwritable name instead.
    WriteWholeFile(At("in.txt"), kTwoQuestions);
    const auto result = Run({"import", "in.txt", "--name", "no/such/folder/t"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quizfile: no/such/folder/t: Invalid filename\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"in.txt"});
    return;
  }
  std::filesystem::create_directory(At("ro"));
  WriteTest(At("ro/t"), {Simple("old")});
  WriteWholeFile(At("in.txt"), kTwoQuestions);
  // Mode 0500 lets the owner list and enter the folder but not add, rename or remove entries. It
  // is set after the test is written, since WriteTest needs to create files there. The files
  // themselves keep their modes, so the old test can still be read below.
  chmod(At("ro").c_str(), 0500);
  const auto result = Run({"import", "in.txt", "--name", "ro/t", "--force"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "quizfile: ro/t: File access denied\n");
  EXPECT_EQ(ReadTest(At("ro/t")).size(), 1u);
}

}  // namespace

namespace {

// The example of each format in the man page, by the extension that names the format.
std::vector<std::pair<std::string, std::string>> ManPageExamples() {
  const std::map<std::string, std::string> extensions = {
      {"Aiken", ".txt"}, {"GIFT", ".gift"}, {"CSV", ".csv"}, {"JSON", ".json"}};
  std::istringstream page(ReadWholeFile(std::string(QUIZ_SOURCE_DIR) + "/quizfile/quizfile.1"));
  std::vector<std::pair<std::string, std::string>> examples;
  std::string line, extension;
  bool inExample = false;
  while (std::getline(page, line)) {
    // ".SS GIFT" leaves "GIFT" after its first four characters, which maps to ".gift". Any other
    // subsection clears the extension, so an indented block under it is not taken for an example.
    if (line.rfind(".SS ", 0) == 0)
      extension = extensions.count(line.substr(4)) ? extensions.at(line.substr(4)) : "";
    // A new main section ends the last format's subsection, which has no closing line of its own.
    if (line.rfind(".SH ", 0) == 0) extension.clear();
    if (line == ".RS" && !extension.empty()) {
      inExample = true;
      // Starts an empty text that the following lines are added to, so .RS must come before them;
      // examples.back() needs an entry to exist.
      examples.emplace_back(extension, "");
    } else if (line == ".RE") {
      inExample = false;
    } else if (inExample) {
      // Lines are taken as they stand in the page's source, without undoing any roff markup.
      examples.back().second += line + "\n";
    }
  }
  return examples;
}

TEST(QuizfileManPage, EachFormatsExampleImports) {
  const auto examples = ManPageExamples();
  // Without this the loop would pass on an empty list, for instance after a heading in the page
  // was renamed.
  ASSERT_EQ(examples.size(), 4u);
  for (const auto& [extension, text] : examples) {
    SCOPED_TRACE(extension);
    // A new folder for each format, so the name t is free each time and --force is not needed.
    support::TempFolder folder;
    WriteWholeFile(folder.Path("example" + extension), text);
    const auto result =
        RunQuizfile({"import", "example" + extension, "--name", "t", "--keep-unanswerable"},
                    folder.Path().string());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(ReadTest(folder.Path("t")).empty());
  }
}

// A Russian user's locale: the one the build made, since the machine need not have one.
std::vector<std::string> RussianLocale() {
  // LC_ALL overrides the other locale variables, and LOCPATH tells glibc where to look for
  // compiled locales before the system's own place.
  return {"LC_ALL=ru_RU.UTF-8", std::string("LOCPATH=") + QUIZ_RUSSIAN_LOCPATH};
}

TEST(QuizfileMessages, AreRussianUnderARussianLanguage) {
  support::TempFolder folder;
  // The key "x" matches no option, which gives check one sentence to say in either language.
  quizfiletesting::WriteTest(folder.Path("t"), {{"Q", {"a", "b", "c"}, "x"}});
  const std::vector<std::string> russian = RussianLocale();
  const auto check = RunQuizfile({"check", "t"}, folder.Path().string(), "", russian);
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "t: вопрос 1: ключ не совпадает ни с одним вариантом: верно ответить невозможно\n");
  // The file layer's own words stay those of the programs.
  EXPECT_EQ(RunQuizfile({"show", "missing"}, folder.Path().string(), "", russian).err,
            "quizfile: missing: File not found\n");
  // The same test in the same folder, with just the locale changed, so the language of the answer
  // comes from the environment.
  EXPECT_EQ(RunQuizfile({"check", "t"}, folder.Path().string(), "", {"LC_ALL=C.UTF-8"}).out,
            "t: question 1: the key matches no option: it can never be answered right\n");
}

// The parser's own words too: its help's labels and its errors, with quizfile's prefix.
TEST(QuizfileMessages, TheCommandLineIsRussianThroughout) {
  support::TempFolder folder;
  const std::vector<std::string> russian = RussianLocale();
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"import", "--help"},
                                                    {"export", "--help"},
                                                    {"check", "--help"},
                                                    {"show", "--help"},
                                                    {"diff", "--help"},
                                                    {"results", "--help"}}) {
    const auto help = RunQuizfile(arguments, folder.Path().string(), "", russian);
    SCOPED_TRACE(help.out);
    EXPECT_EQ(help.status, 0);
    // The search regards case: TEST, FILE and DIR are the placeholders that stand for arguments,
    // and lower-case option names such as --output do not set it off.
    for (const char* english :
         {"Usage", "Options", "Positionals", "Subcommands", "OPTIONS", "SUBCOMMAND", "TEXT",
          "REQUIRED", "TEST", "FILE", "DIR", "Print this help", "Display program version"}) {
      EXPECT_EQ(help.out.find(english), std::string::npos) << english;
    }
    // Every description starts in the same column, counted in characters.
    std::istringstream lines(help.out);
    std::set<std::size_t> columns;
    for (std::string line; std::getline(lines, line);) {
      // The search starts after the indent of two, so it finds the blanks between an entry's name
      // and its description. On a continuation line, indented further, it finds the rest of the
      // indent, and so that line's text is measured too.
      const std::size_t gap = line.find("  ", 2);
      if (!line.starts_with("  ") || gap == std::string::npos) continue;
      const std::size_t text = line.find_first_not_of(' ', gap);
      if (text == std::string::npos) continue;
      // UTF-8 bytes of the form 10xxxxxx continue a character and are not counted. "ФАЙЛ" takes 8
      // bytes but 4 columns, so counting bytes would report lines as uneven that look straight on
      // the screen.
      columns.insert(static_cast<std::size_t>(
          std::count_if(line.begin(), line.begin() + static_cast<long>(text),
                        [](char c) { return (c & 0xC0) != 0x80; })));
    }
    // The set is made anew for each help page: the entries of one page must line up, but two pages
    // may use different columns. No entries at all would fail as well.
    EXPECT_EQ(columns.size(), 1U);
  }
  struct Case {
    std::vector<std::string> arguments;
    std::string english;
    std::string russian;
  };
  // A near miss such as shwo or --exel brings a suggestion, while frobnicate resembles no command
  // and is pointed to the list instead. The names of commands and options stay the same in both
  // languages, but the placeholder FILE is translated.
  const Case cases[] = {
      {{},
       "quizfile: a command is needed; --help lists them\nRun with --help for more information.\n",
       "quizfile: нужна команда; --help их перечисляет\nПодробнее — с --help.\n"},
      {{"export", "t", "--format", "xhtml"},
       "quizfile: --format: xhtml is not one of aiken,gift,csv,json,xml\nRun with --help for more "
       "information.\n",
       "quizfile: --format: xhtml — не из aiken,gift,csv,json,xml\nПодробнее — с --help.\n"},
      {{"import", "in.txt"},
       "quizfile: --name is required\nRun with --help for more information.\n",
       "quizfile: --name обязателен\nПодробнее — с --help.\n"},
      {{"import", "--name", "t"},
       "quizfile: FILE is required\nRun with --help for more information.\n",
       "quizfile: ФАЙЛ обязателен\nПодробнее — с --help.\n"},
      {{"shwo", "x"},
       "quizfile: shwo is no command; did you mean show?\nRun with --help for more information.\n",
       "quizfile: нет команды shwo; может быть, show?\nПодробнее — с --help.\n"},
      {{"-v"},
       "quizfile: quizfile has no option -v; did you mean --version?\nRun with --help for more "
       "information.\n",
       "quizfile: у quizfile нет параметра -v; может быть, --version?\nПодробнее — с --help.\n"},
      {{"export", "t", "--exel"},
       "quizfile: quizfile export has no option --exel; did you mean --excel?\nRun with --help for "
       "more information.\n",
       "quizfile: у quizfile export нет параметра --exel; может быть, --excel?\nПодробнее — с "
       "--help.\n"},
      {{"frobnicate"},
       "quizfile: frobnicate is no command; quizfile --help lists them\nRun with --help for more "
       "information.\n",
       "quizfile: нет команды frobnicate; их перечисляет quizfile --help\nПодробнее — с --help.\n"},
  };
  for (const Case& c : cases) {
    // With no environment passed, the messages are expected in English. Running the same arguments
    // twice shows that the language changes the words and not the status.
    const auto english = RunQuizfile(c.arguments, folder.Path().string());
    EXPECT_EQ(english.status, 2);
    EXPECT_EQ(english.err, c.english);
    const auto inRussian = RunQuizfile(c.arguments, folder.Path().string(), "", russian);
    EXPECT_EQ(inRussian.status, 2);
    EXPECT_EQ(inRussian.err, c.russian);
  }
}

}  // namespace
