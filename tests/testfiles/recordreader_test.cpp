/*
 * Checks that RecordReader hands out a file's whole records in order and then tells how many bytes
 * of an unfinished record follow. ReadAll drives it in the order the reader needs: Open, Next
 * until an empty record comes back, then PartialBytes. The results are compared with the bytes
 * written to the file, and support::readPlan supplies short and refused reads.
 */
#include "testfiles/recordreader.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/files.h"
#include "tests/support/raised.h"
#include "tests/support/testfiles.h"
#include "tests/support/syscallfaults.h"
#include "tests/support/tempfolder.h"

namespace {

using support::Expected;
using support::PatternBytes;
using support::Raised;
using support::WriteWholeFile;
using testfiles::RecordReader;

class RecordReaderTest : public support::InTempFolder {
 protected:
  // Every whole record of `name`, and the reader's partial count at the end.
  static std::vector<std::string> ReadAll(const std::string& name, std::uint32_t size,
                                          std::uint32_t& partial) {
    RecordReader reader;
    reader.Open(name, size);
    std::vector<std::string> records;
    // An empty record means the end, also when a partial record follows the last whole one.
    for (auto record = reader.Next(); !record.empty(); record = reader.Next()) {
      EXPECT_EQ(record.size(), size);
      // Copied before Next runs again, so the collected records do not depend on how long the
      // reader's view stays valid.
      records.emplace_back(reinterpret_cast<const char*>(record.data()), record.size());
    }
    partial = reader.PartialBytes();
    return records;
  }
};

TEST_F(RecordReaderTest, DeliversEveryWholeRecordAcrossBlocksAndTellsThePartialOne) {
  struct Case {
    std::size_t records;
    std::uint32_t partial;
  };
  // Around the block of 256 records, and files with nothing but a partial record.
  for (const Case c : {Case{0, 0}, Case{0, 476}, Case{1, 0}, Case{255, 0}, Case{256, 0},
                       Case{257, 1023}, Case{600, 5}}) {
    SCOPED_TRACE(std::to_string(c.records) + " records and " + std::to_string(c.partial));
    // For {600, 5} this makes 614405 bytes: two blocks of 256 records, 88 records more, and 5
    // bytes left over. A remainder of 1023 is the largest that is still no record.
    const std::string bytes =
        PatternBytes(c.records * 1024 + c.partial, static_cast<unsigned>(c.records));
    WriteWholeFile("f", bytes);
    std::uint32_t partial = 0;
    const std::vector<std::string> records = ReadAll("f", 1024, partial);
    ASSERT_EQ(records.size(), c.records);
    for (std::size_t i = 0; i < records.size(); ++i)
      EXPECT_EQ(records[i], bytes.substr(i * 1024, 1024));
    EXPECT_EQ(partial, c.partial);
  }
}

TEST_F(RecordReaderTest, ShortReadsBeforeTheEndLoseNothing) {
  const std::string bytes = PatternBytes(3 * 256);
  WriteWholeFile("f", bytes);
  support::ScopedFaults faults;
  // With no error number the first read just delivers less than asked, once. Taking that for the
  // end of the file would lose records or report a false partial one.
  support::readPlan = {.failOnCall = 1, .err = 0, .shortBy = 700, .failTimes = 1};
  std::uint32_t partial = 0;
  const std::vector<std::string> records = ReadAll("f", 256, partial);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2], bytes.substr(512));
  EXPECT_EQ(partial, 0u);
}

TEST_F(RecordReaderTest, RefusalsAreIoErrorsInTheProgramsWords) {
  RecordReader missing;
  EXPECT_EQ(Raised([&] { missing.Open("missing", 256); }), Expected(2, "File not found"));
  WriteWholeFile("f", PatternBytes(256));
  RecordReader reader;
  // Opened before the plan is set, so the refusal reaches the caller through Next.
  reader.Open("f", 256);
  support::ScopedFaults faults;
  support::readPlan = {.failOnCall = 1, .err = EIO};
  EXPECT_EQ(Raised([&] { reader.Next(); }), Expected(1117, "I/O error 1117"));
}

}  // namespace
