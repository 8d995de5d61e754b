/*
 * Runs RecordFile against real files in a temporary folder and checks both what it reports and
 * what ends up on disk. A typical test prepares a file, opens it with records of kSize bytes,
 * catches a failure with Raised and compares it with an Expected code and message, then looks at
 * the open state, the position and the file's bytes. Failures a healthy disk will not give on
 * demand come from shared plans such as support::openPlan and support::writePlan. A plan is set
 * after a ScopedFaults object is declared and just before the call it should hit, because it
 * counts system calls from that moment.
 */
#include "testfiles/recordfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "testfiles/ioerror.h"
#include "tests/support/casename.h"
#include "tests/support/descriptors.h"
#include "tests/support/files.h"
#include "tests/support/longnames.h"
#include "tests/support/raised.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/tempfolder.h"

namespace {

using support::Expected;
using support::Failure;
using support::PatternBytes;
using support::Raised;
using support::ReadWholeFile;
using support::WriteWholeFile;
using testfiles::IoError;
using testfiles::RecordFile;

// Small enough for the tables to place file lengths around a record's edge by hand: 15, 16 and 17
// bytes.
constexpr std::uint32_t kSize = 16;

// A mutable string picks this overload and gives ReadRecord a span it can fill. The span points
// into the string's own storage, so the string must outlive it and must not be resized while it is
// in use.
std::span<std::byte> Bytes(std::string& s) {
  return std::as_writable_bytes(std::span<char>(s.data(), s.size()));
}
std::span<const std::byte> Bytes(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

class RecordFileTest : public support::InTempFolder {};

// --- opening ---

struct OpenFailure {
  const char* what;
  const char* name;
  // Selects the call under test: OpenForWriting when true, OpenExisting when false.
  bool create;
  std::int32_t code;
  const char* message;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// OpenFailure. Without it a failing case would be printed as raw bytes.
void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.what; }

class RecordFileOpenFailureTest : public support::InTempFolder,
                                  public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(RecordFileOpenFailureTest, RaisesTheCodeAndLeavesTheFileNotOpen) {
  const OpenFailure& c = GetParam();
  // Both obstacles must exist before the opening: "folder" is a directory where a file is asked
  // for, and "plain" is a file that "plain/math" uses as a directory.
  std::filesystem::create_directory("folder");
  WriteWholeFile("plain", "x");
  RecordFile file;
  const Failure raised = Raised([&] {
    if (c.create) {
      file.OpenForWriting(c.name, kSize);
    } else {
      file.OpenExisting(c.name, kSize);
    }
  });
  EXPECT_EQ(raised, Expected(c.code, c.message)) << c.what;
  EXPECT_FALSE(file.IsOpen()) << c.what;
  // The failed opening has still replaced the name. A name refused for its length behaves
  // differently and leaves the earlier binding alone, as the name-length test shows.
  EXPECT_EQ(file.Name(), c.name) << "the name is bound all the same";
}

// Code 2 is expected when just the last part of the name is missing; a missing or unusable parent
// gives 3, as does an empty name. "missing" has no row with create set, since that opening would
// make the file.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordFileOpenFailureTest,
    ::testing::Values(
        OpenFailure{"missing file", "missing", false, 2, "File not found"},
        OpenFailure{"missing folder", "nofolder/math", false, 3, "Invalid filename"},
        OpenFailure{"missing folder on create", "nofolder/math", true, 3, "Invalid filename"},
        OpenFailure{"a plain file used as a folder", "plain/math", false, 3, "Invalid filename"},
        OpenFailure{"a plain file used as a folder on create", "plain/math", true, 3,
                    "Invalid filename"},
        OpenFailure{"a folder's name", "folder", false, 5, "File access denied"},
        OpenFailure{"a folder's name on create", "folder", true, 5, "File access denied"},
        OpenFailure{"empty name", "", false, 3, "Invalid filename"},
        OpenFailure{"empty name on create", "", true, 3, "Invalid filename"}),
    support::CaseName());

TEST_F(RecordFileTest, OtherRefusalsOfOpenCarryTheSystemsNumber) {
  const struct {
    int err;
    std::int32_t code;
  } cases[] = {{ETXTBSY, 32}, {EMFILE, 4}, {ENFILE, 4}, {EIO, 1117}, {EILSEQ, 123}};
  // The file exists, so both openings would succeed without the plan and the codes can come from
  // nothing but the injected error.
  WriteWholeFile("f", "");
  for (const auto& c : cases) {
    support::ScopedFaults faults;
    support::openPlan = {.failOnCall = 1, .err = c.err};
    RecordFile file;
    EXPECT_EQ(Raised([&] { file.OpenExisting("f", kSize); }),
              Expected(c.code, testfiles::IoErrorMessage(c.code)));
    EXPECT_FALSE(file.IsOpen());
    // OpenExisting has used up the first plan. A fresh one makes the opening inside OpenForWriting
    // call number one again.
    support::openPlan = {.failOnCall = 1, .err = c.err};
    EXPECT_EQ(Raised([&] { file.OpenForWriting("f", kSize); }),
              Expected(c.code, testfiles::IoErrorMessage(c.code)));
    EXPECT_FALSE(file.IsOpen());
  }
  // The loop compares against IoErrorMessage itself and would accept any wording. This line pins
  // the text used for a code that has no phrase of its own.
  EXPECT_EQ(testfiles::IoErrorMessage(32), "I/O error 32");
}

TEST_F(RecordFileTest, OpenExistingStartsAtTheFirstRecord) {
  const std::string content = PatternBytes(2 * kSize);
  WriteWholeFile("f", content);
  RecordFile file;
  file.OpenExisting("f", kSize);
  std::string buffer(kSize, '\0');
  file.ReadRecord(Bytes(buffer));
  EXPECT_EQ(buffer, content.substr(0, kSize));
  file.OpenExisting("f", kSize);  // opening again starts over
  file.ReadRecord(Bytes(buffer));
  EXPECT_EQ(buffer, content.substr(0, kSize));
  // The position is in bytes and restarts with each opening: two records were read in all, yet it
  // stands at 16, not 32.
  EXPECT_EQ(file.Position(), kSize);
}

// --- names ---

struct NameCase {
  // Counted in characters as NameLength counts them, not in bytes.
  std::size_t length;
  // The character the name is built from. "я" takes two bytes in UTF-8, so a limit of 259 bytes
  // would refuse the 259-character Cyrillic name that this table expects to fit.
  const char* unit;
  bool fits;
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << std::to_string(c.length) + (std::string(c.unit) == "n" ? " ascii" : " cyrillic");
}

class RecordFileNameTest : public support::InTempFolder,
                           public ::testing::WithParamInterface<NameCase> {};

TEST_P(RecordFileNameTest, NamesUpTo259CharactersFitAndLongerOnesAreRefusedUntouched) {
  const NameCase& c = GetParam();
  const std::string name = support::NameOfLength(c.length, c.unit, c.fits);
  // Checks the case itself first: with a name of another length, the results below would say
  // nothing about the limit.
  ASSERT_EQ(testfiles::NameLength(name), c.length);
  RecordFile file;
  // Gives the refused opening something to disturb; the checks at the end rely on this file being
  // bound and open.
  file.OpenForWriting("earlier", kSize);
  const Failure raised = Raised([&] { file.OpenForWriting(name, kSize); });
  if (c.fits) {
    EXPECT_EQ(raised, std::nullopt) << c.length;
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Name(), name);
    EXPECT_TRUE(std::filesystem::exists(name));
    return;
  }
  EXPECT_EQ(raised, Expected(3, "Invalid filename")) << c.length;
  // std::filesystem::exists would throw for a name the system itself rejects as too long, as Linux
  // does with one of 4096 bytes.
  EXPECT_FALSE(support::Exists(name));
  // Nothing was touched: the earlier file is still bound and open.
  EXPECT_EQ(file.Name(), "earlier");
  EXPECT_TRUE(file.IsOpen());
}

// The cases crowd the border between 259 and 260 characters, and the Cyrillic pair repeats that
// border with names whose byte count is larger.
INSTANTIATE_TEST_SUITE_P(Table, RecordFileNameTest,
                         ::testing::Values(NameCase{1, "n", true}, NameCase{257, "n", true},
                                           NameCase{258, "n", true}, NameCase{259, "n", true},
                                           NameCase{260, "n", false}, NameCase{4096, "n", false},
                                           NameCase{259, "я", true}, NameCase{260, "я", false}),
                         support::CaseName());

// 256 characters pass the 259-character limit, but common Linux file systems allow 255 bytes for
// one part of a path. The refusal therefore comes from the system and must end in the same code
// and message.
TEST_F(RecordFileTest, ANamePartTheSystemFindsTooLongIsAnInvalidFilename) {
  RecordFile file;
  EXPECT_EQ(Raised([&] { file.OpenForWriting(std::string(256, 'n'), kSize); }),
            Expected(3, "Invalid filename"));
  EXPECT_FALSE(file.IsOpen());
}

// "тест" is eight bytes but four characters. "a😀" is five bytes and would be three UTF-16 units,
// yet counts as two, and the slash in "dir/f" counts like any other character.
TEST_F(RecordFileTest, NameLengthCountsCharactersNotBytes) {
  const struct {
    std::string name;
    std::size_t expected;
  } cases[] = {{"", 0}, {"math", 4}, {"тест", 4}, {"тест_1", 6}, {"a😀", 2}, {"dir/f", 5}};
  for (const auto& c : cases) EXPECT_EQ(testfiles::NameLength(c.name), c.expected) << c.name;
}

// --- reading ---

struct PartialRead {
  std::size_t fileLength;
  std::size_t wholeRecords;  // read before the end
};

void PrintTo(const PartialRead& c, std::ostream* out) {
  *out << "length " + std::to_string(c.fileLength);
}

class RecordFilePartialReadTest : public support::InTempFolder,
                                  public ::testing::WithParamInterface<PartialRead> {};

// Reads the whole records first, then asks for one more. With 40 bytes, two reads succeed, and the
// third raises 100 after putting the remaining 8 bytes at the start of the buffer.
TEST_P(RecordFilePartialReadTest, TheEndRaises100WithWhatWasDeliveredAtTheStart) {
  const PartialRead& c = GetParam();
  const std::string content = PatternBytes(c.fileLength, 7);
  WriteWholeFile("f", content);
  RecordFile file;
  file.OpenExisting("f", kSize);
  // The filler makes untouched bytes visible when the file holds no whole record: a length of 1
  // must leave one byte of content followed by fifteen '#'.
  std::string buffer(kSize, '#');
  for (std::size_t i = 0; i < c.wholeRecords; ++i) {
    file.ReadRecord(Bytes(buffer));
    ASSERT_EQ(buffer, content.substr(i * kSize, kSize));
  }
  // Holds the last whole record, or the filler if there was none. The failing read must leave this
  // in place behind the bytes it delivers.
  const std::string before = buffer;
  EXPECT_EQ(Raised([&] { file.ReadRecord(Bytes(buffer)); }),
            Expected(100, "Read beyond end of file"));
  // Zero when the length is a multiple of the record size, as with 16 or 48; the two buffer checks
  // then demand that nothing has changed.
  const std::size_t tail = c.fileLength - c.wholeRecords * kSize;
  EXPECT_EQ(buffer.substr(0, tail), content.substr(c.wholeRecords * kSize));
  EXPECT_EQ(buffer.substr(tail), before.substr(tail)) << "the rest of the buffer is kept";
  EXPECT_TRUE(file.IsOpen());
  // The partial bytes count as read, so the position stands at the true end, such as 40, and not
  // at the last record's edge, 32.
  EXPECT_EQ(file.Position(), c.fileLength);
  // At the end now: no byte is delivered and the buffer stays as it is.
  const std::string atEnd = buffer;
  EXPECT_EQ(Raised([&] { file.ReadRecord(Bytes(buffer)); }),
            Expected(100, "Read beyond end of file"));
  EXPECT_EQ(buffer, atEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordFilePartialReadTest,
                         ::testing::Values(PartialRead{0, 0}, PartialRead{1, 0}, PartialRead{15, 0},
                                           PartialRead{16, 1}, PartialRead{17, 1},
                                           PartialRead{40, 2}, PartialRead{47, 2},
                                           PartialRead{48, 3}),
                         support::CaseName());

TEST_F(RecordFileTest, ARefusedReadCarriesTheSystemsNumberAndLeavesTheFileOpen) {
  WriteWholeFile("f", PatternBytes(2 * kSize));
  RecordFile file;
  file.OpenExisting("f", kSize);
  // The plan is set after the opening, so the failing call is the one made by ReadRecord.
  support::ScopedFaults faults;
  support::readPlan = {.failOnCall = 1, .err = EIO};
  std::string buffer(kSize, '#');
  EXPECT_EQ(Raised([&] { file.ReadRecord(Bytes(buffer)); }), Expected(1117, "I/O error 1117"));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Position(), 0U);
  EXPECT_EQ(buffer, std::string(kSize, '#'));
  file.ReadRecord(Bytes(buffer));  // nothing lingers
  EXPECT_EQ(buffer, PatternBytes(kSize));
}

// A file that was never opened and one that was closed must answer alike. Writing reports 5 where
// reading and closing report 103, so callers cannot use one code for "not open".
TEST_F(RecordFileTest, NotOpenRaises103ForReadAndCloseAnd5ForWrite) {
  WriteWholeFile("f", PatternBytes(kSize));
  std::string buffer(kSize, '#');
  const std::string untouched = buffer;
  RecordFile never;
  RecordFile closed;
  closed.OpenExisting("f", kSize);
  closed.Close();
  for (RecordFile* file : {&never, &closed}) {
    EXPECT_EQ(Raised([&] { file->ReadRecord(Bytes(buffer)); }), Expected(103, "I/O error 103"));
    EXPECT_EQ(buffer, untouched);
    EXPECT_EQ(Raised([&] { file->WriteRecord(Bytes(untouched)); }),
              Expected(5, "File access denied"));
    EXPECT_EQ(Raised([&] { file->Close(); }), Expected(103, "I/O error 103"));
    EXPECT_FALSE(file->IsOpen());
  }
  EXPECT_EQ(ReadWholeFile("f"), PatternBytes(kSize));
}

// A wrong size is the caller's mistake and raises std::invalid_argument instead of an IoError.
// Sizes 0, 15 and 17 must be refused before anything reaches the disk, which the empty file and
// zero position confirm.
TEST_F(RecordFileTest, ABufferOfTheWrongSizeIsAProgrammingError) {
  RecordFile file;
  file.OpenForWriting("f", kSize);
  for (std::size_t size : {std::size_t{0}, std::size_t{kSize - 1}, std::size_t{kSize + 1}}) {
    std::string buffer(size, 'x');
    EXPECT_THROW(file.WriteRecord(Bytes(std::as_const(buffer))), std::invalid_argument) << size;
    EXPECT_THROW(file.ReadRecord(Bytes(buffer)), std::invalid_argument) << size;
  }
  EXPECT_EQ(ReadWholeFile("f"), "");
  EXPECT_EQ(file.Position(), 0U);
}

// --- writing ---

TEST_F(RecordFileTest, EachWriteAppendsOneRecordAndMovesThePosition) {
  RecordFile file;
  file.OpenForWriting("f", kSize);
  std::string expected;
  for (unsigned i = 0; i < 3; ++i) {
    const std::string record = PatternBytes(kSize, i);
    file.WriteRecord(Bytes(record));
    expected += record;
    EXPECT_EQ(file.Position(), (i + 1) * kSize);
    // The file is read back by name while it is still open and has not been flushed, so a record
    // kept in a buffer of the process would be missing here.
    EXPECT_EQ(ReadWholeFile("f"), expected) << "with the system at once, nothing held back";
  }
}

// A write that stores fewer bytes than asked, without a system error, is reported as 101. The
// bytes stored stay in the file and count: short by 5 leaves 11 bytes and position 11, and short
// by 16 leaves none but is still a failure.
TEST_F(RecordFileTest, AShortWriteRaises101AndMovesThePositionByWhatWasWritten) {
  for (ssize_t shortBy : {1, 5, 15, 16}) {
    const std::string name = "f" + std::to_string(shortBy);  // a new, empty file each time
    RecordFile file;
    file.OpenForWriting(name, kSize);
    support::ScopedFaults faults;
    support::writePlan = {.failOnCall = 1, .shortBy = shortBy};
    const std::string record = PatternBytes(kSize);
    EXPECT_EQ(Raised([&] { file.WriteRecord(Bytes(record)); }), Expected(101, "Disk full"));
    const std::size_t written = kSize - static_cast<std::size_t>(shortBy);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Position(), written);
    EXPECT_EQ(ReadWholeFile(name), record.substr(0, written));
  }
}

// Here the system refuses the write outright, so no byte is stored and the position stays. A full
// disk reported this way gives 112, unlike the 101 of a short write.
TEST_F(RecordFileTest, ARefusedWriteCarriesTheSystemsNumberAndLeavesTheFileOpen) {
  const struct {
    int err;
    std::int32_t code;
  } cases[] = {{EIO, 1117}, {ENOSPC, 112}, {EDQUOT, 112}, {EFBIG, 223}};
  for (const auto& c : cases) {
    RecordFile file;
    // From the second case on, "f" already holds a record. OpenForWriting keeps it and starts at
    // byte 0, so the later write replaces those 16 bytes instead of adding to them.
    file.OpenForWriting("f", kSize);
    support::ScopedFaults faults;
    support::writePlan = {.failOnCall = 1, .err = c.err};
    const std::string record = PatternBytes(kSize);
    EXPECT_EQ(Raised([&] { file.WriteRecord(Bytes(record)); }),
              Expected(c.code, "I/O error " + std::to_string(c.code)));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Position(), 0U);
    file.WriteRecord(Bytes(record));  // the next one starts clean
    EXPECT_EQ(ReadWholeFile("f"), record);
  }
}

TEST_F(RecordFileTest, WritingThroughAFileOpenedForReadingIsAccessDenied) {
  WriteWholeFile("f", PatternBytes(kSize));
  RecordFile file;
  // The file really is open, so code 5 comes from the access mode here and not from the missing
  // opening tested earlier.
  file.OpenExisting("f", kSize, RecordFile::Access::ReadOnly);
  const std::string record = PatternBytes(kSize, 3);
  EXPECT_EQ(Raised([&] { file.WriteRecord(Bytes(record)); }), Expected(5, "File access denied"));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(ReadWholeFile("f"), PatternBytes(kSize));
}

TEST_F(RecordFileTest, CutBackToShortensTheFileAndMovesThePosition) {
  RecordFile file;
  file.OpenForWriting("f", kSize);
  const std::string a = PatternBytes(kSize, 1);
  const std::string b = PatternBytes(kSize, 2);
  file.WriteRecord(Bytes(a));
  file.WriteRecord(Bytes(b));
  // The argument is a length in bytes: 32 bytes are cut to 16.
  file.CutBackTo(kSize);
  EXPECT_EQ(file.Position(), kSize);
  file.WriteRecord(Bytes(a));
  // Shows that the real write offset moved too. Had it stayed at 32, the new record would have
  // left a gap of 16 zero bytes after the first one.
  EXPECT_EQ(ReadWholeFile("f"), a + a);
  RecordFile notOpen;
  EXPECT_EQ(Raised([&] { notOpen.CutBackTo(0); }), Expected(103, "I/O error 103"));
}

// --- closing and abandoning ---

TEST_F(RecordFileTest, ARefusedCloseRaisesAndStillCountsAsClosed) {
  RecordFile file;
  file.OpenForWriting("f", kSize);
  // Counted while the file is open, so that a released descriptor shows as one fewer.
  const std::size_t open = support::OpenDescriptorCount();
  support::ScopedFaults faults;
  support::closePlan = {.failOnCall = 1, .err = EIO};
  EXPECT_EQ(Raised([&] { file.Close(); }), Expected(1117, "I/O error 1117"));
  EXPECT_FALSE(file.IsOpen());
  // The descriptor is gone although closing reported an error. That is why the second Close finds
  // nothing open and raises 103 instead of trying again.
  EXPECT_EQ(support::OpenDescriptorCount(), open - 1);
  EXPECT_EQ(Raised([&] { file.Close(); }), Expected(103, "I/O error 103"));
}

TEST_F(RecordFileTest, BindingANewNameReleasesTheAbandonedFile) {
  WriteWholeFile("f", PatternBytes(kSize));
  RecordFile file;
  file.OpenExisting("f", kSize);
  const std::size_t open = support::OpenDescriptorCount();
  // Enough rounds for a descriptor lost at each opening to pass a common limit of 1024. Every
  // third opening fails, which covers giving up the earlier file without getting a new one.
  for (int i = 0; i < 3000; ++i) {
    if (i % 3 == 2) {
      EXPECT_THROW(file.OpenExisting("missing", kSize), IoError);
    } else {
      file.OpenExisting("f", kSize);
    }
  }
  // The last round, 2999, is one of the failing ones and leaves nothing open. Opening once more
  // makes the count comparable with the one taken before the loop.
  file.OpenExisting("f", kSize);
  EXPECT_EQ(support::OpenDescriptorCount(), open);
  file.Close();
  EXPECT_EQ(support::OpenDescriptorCount(), open - 1);
}

TEST_F(RecordFileTest, AnAbandonedFileWhoseReleaseIsRefusedIsGivenUpSilently) {
  RecordFile file;
  file.OpenForWriting("f", kSize);
  support::ScopedFaults faults;
  support::closePlan = {.failOnCall = 1, .err = EIO};
  EXPECT_NO_THROW(file.OpenForWriting("g", kSize));
  // Proves that the refused close was reached, exactly once; otherwise the lack of an exception
  // would mean nothing.
  EXPECT_EQ(support::closePlan.calls, 1);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Name(), "g");
}

// --- writing in place: the steps a pair is created by ---

TEST_F(RecordFileTest, OpenForWritingKeepsWhatTheFileHoldsAndStartsAtItsBeginning) {
  WriteWholeFile("f", PatternBytes(2 * kSize));
  RecordFile file;
  file.OpenForWriting("f", kSize);
  EXPECT_EQ(file.Position(), 0U);
  EXPECT_EQ(ReadWholeFile("f"), PatternBytes(2 * kSize));
  const std::string record(kSize, 'w');
  file.WriteRecord(Bytes(record));
  // Opening does not truncate: the first 16 bytes are replaced, the other 16 remain and the file
  // is still 32 bytes long.
  EXPECT_EQ(ReadWholeFile("f"), record + PatternBytes(2 * kSize).substr(kSize));
}

// A file made here but locked by another opener is that opener's: only a file made and
// held is removed.
TEST_F(RecordFileTest, AbandonRemovesOnlyAFileItsOpeningMadeAndHolds) {
  WriteWholeFile("there", "kept");
  RecordFile made;
  RecordFile found;
  RecordFile madeNotHeld;
  made.OpenForWriting("new", kSize);
  ASSERT_TRUE(made.Lock());
  found.OpenForWriting("there", kSize);
  ASSERT_TRUE(found.Lock());
  // Creates "taken" but does not lock it, which leaves room for another opener to become its
  // holder.
  madeNotHeld.OpenForWriting("taken", kSize);
  RecordFile taker;
  // Finds the file already made and locks it, so it holds a file it did not create. Abandoning the
  // maker must then leave the name in place.
  taker.OpenForWriting("taken", kSize);
  ASSERT_TRUE(taker.Lock());
  made.Abandon();
  found.Abandon();
  madeNotHeld.Abandon();
  EXPECT_FALSE(made.IsOpen());
  EXPECT_FALSE(found.IsOpen());
  EXPECT_FALSE(madeNotHeld.IsOpen());
  EXPECT_FALSE(std::filesystem::exists("new"));
  EXPECT_EQ(ReadWholeFile("there"), "kept");
  EXPECT_TRUE(std::filesystem::exists("taken")) << "the file another opener holds is kept";
  made.Abandon();  // not open: nothing to do
  EXPECT_EQ(support::OpenDescriptorsTo("there"), 0);
}

// The lock counts only while the name still names the file: one removed, or replaced by
// another file, between the opening and the lock is let go for the caller to open again.
TEST_F(RecordFileTest, ALockOnAFileThatLostItsNameIsGivenUp) {
  for (const bool replaced : {false, true}) {
    RecordFile file;
    file.OpenForWriting("f", kSize);
    // The open descriptor stays usable after the name is gone, so locking it could succeed on a
    // file nobody can find. Lock has to check the name as well.
    std::filesystem::remove("f");
    if (replaced) {
      WriteWholeFile("f", "another");
    }
    // Losing the name is reported by false, not by an exception, so the caller can tell "open
    // again" from a lock that someone else holds.
    EXPECT_FALSE(file.Lock()) << (replaced ? "replaced" : "removed");
    EXPECT_FALSE(file.IsOpen());
    // Lock must neither bring back a removed file nor alter the one that took its place.
    EXPECT_EQ(support::Exists("f") ? ReadWholeFile("f") : "", replaced ? "another" : "");
  }
}

TEST_F(RecordFileTest, LockAndFlushNeedAnOpenFileAndReportTheSystemsRefusal) {
  RecordFile file;
  EXPECT_EQ(Raised([&] { static_cast<void>(file.Lock()); }), Expected(103, "I/O error 103"));
  EXPECT_EQ(Raised([&] { file.Flush(); }), Expected(103, "I/O error 103"));
  file.OpenForWriting("f", kSize);
  EXPECT_TRUE(file.Lock());
  // A second opening in the same process is enough for a conflict, so the lock belongs to the
  // opening and not to the process. The refusal is raised at once as 33.
  RecordFile other;
  other.OpenForWriting("f", kSize);
  EXPECT_EQ(Raised([&] { static_cast<void>(other.Lock()); }), Expected(33, "I/O error 33"));
  support::ScopedFaults faults;
  support::flushPlan = {.failOnCall = 1, .err = ENOSPC};
  EXPECT_EQ(Raised([&] { file.Flush(); }), Expected(112, "I/O error 112"));
  EXPECT_TRUE(file.IsOpen());
}

}  // namespace
