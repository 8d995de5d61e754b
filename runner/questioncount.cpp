/*
 * Counts a test's usable questions as the smaller of the whole-record counts of its question and
 * key files. The division drops a partial last record: 10 questions against 8 keys and a torn
 * ninth give 8.
 */
#include "runner/questioncount.h"

#include <algorithm>

#include "testfiles/records.h"
#include "testfiles/recordreader.h"
#include "testfiles/testfilepair.h"

namespace runner {
namespace {

std::uint64_t WholeRecords(const std::string& file, std::uint32_t recordSize) {
  testfiles::RecordReader reader;
  reader.Open(file, recordSize);
  return reader.LengthAtOpen() / recordSize;
}

}  // namespace

std::int64_t QuestionsInTest(const std::string& testName) {
  const std::uint64_t questions = WholeRecords(testName, sizeof(testfiles::QuestionRecord));
  const std::uint64_t keys =
      WholeRecords(testfiles::KeyFileName(testName), sizeof(testfiles::AnswerKeyRecord));
  return static_cast<std::int64_t>(std::min(questions, keys));
}

}  // namespace runner
