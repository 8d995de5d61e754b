// The byte layouts the two files are made of.
#include "testfiles/records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Four slots of 256 bytes at 0, 256, 512 and 768 fill the 1024 bytes exactly, leaving no room for
// padding. Reordering fields or resizing a slot would change how stored files are read.
TEST(RecordLayoutTest, SlotsStandAtTheirOffsets) {
  const struct {
    const char* field;
    std::size_t offset;
    std::size_t expected;
  } cases[] = {
      {"TextSlot::bytes", offsetof(testfiles::TextSlot, bytes), 0},
      {"Question", offsetof(testfiles::QuestionRecord, Question), 0},
      {"Answer1", offsetof(testfiles::QuestionRecord, Answer1), 256},
      {"Answer2", offsetof(testfiles::QuestionRecord, Answer2), 512},
      {"Answer3", offsetof(testfiles::QuestionRecord, Answer3), 768},
      {"CorrectAnswer", offsetof(testfiles::AnswerKeyRecord, CorrectAnswer), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.offset, c.expected) << c.field;
  EXPECT_EQ(sizeof(testfiles::TextSlot), 256U);
  EXPECT_EQ(sizeof(testfiles::QuestionRecord), 1024U);
  EXPECT_EQ(sizeof(testfiles::AnswerKeyRecord), 256U);
}

TEST(RecordLayoutTest, StoredTextsLieInTheRecordsBytesAsLaidOut) {
  // The braces zero the whole record, so the bytes behind each short text are known to be 0, up to
  // byte 1023.
  testfiles::QuestionRecord record{};
  record.Question.Store("Q?");
  record.Answer1.Store("a");
  record.Answer2.Store("bb");
  record.Answer3.Store("ccc");
  unsigned char bytes[sizeof record];
  std::memcpy(bytes, &record, sizeof record);
  // Each slot starts with the text's length, followed by its characters: "bb" in the slot at 512
  // gives 2, 'b', 'b'.
  const struct {
    std::size_t offset;
    unsigned char expected;
  } cases[] = {{0, 2},   {1, 'Q'},   {2, '?'},   {3, 0},   {256, 1},   {257, 'a'}, {258, 0},
               {512, 2}, {513, 'b'}, {514, 'b'}, {768, 3}, {771, 'c'}, {772, 0},   {1023, 0}};
  for (const auto& c : cases) EXPECT_EQ(bytes[c.offset], c.expected) << "byte " << c.offset;
}

}  // namespace
