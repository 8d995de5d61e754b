// The records of a CSV text, read in one pass from any stream (a pipe too), with memory
// bounded by what a question can hold: quotes and line breaks inside quotes honoured,
// the separator the first of ',' ';' tab on the first line, a byte-order mark dropped.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "quizfile/model/textquestion.h"

namespace quizfile {

// One record as read: its fields, whether each was quoted, and where each text starts.
struct CsvRecord {
  std::vector<std::string> texts;
  std::vector<bool> quoted;
  std::vector<TextPlace> places;
  std::size_t line = 0;        // where the record starts
  std::size_t fieldCount = 0;  // all of them, the ones not kept too
  bool tooLong = false;        // longer than any question can be: its texts are cut

  bool Empty() const { return fieldCount == 1 && texts.front().empty(); }
};

class CsvRecords {
 public:
  // More than a question's texts can come to in any encoding: four bytes of UTF-8 for
  // each of a record's 255 characters, five texts, their separators and quotes.
  static constexpr std::size_t kMostRecordBytes = 5 * (255 * 4 + 3);

  explicit CsvRecords(std::istream& in) : in_(in) {}

  bool Next(CsvRecord& record);

 private:
  int Get();
  int Peek();
  bool Fill();
  void Start(CsvRecord& record);
  void Keep(CsvRecord& record, char c);
  void KeepRun(CsvRecord& record, bool quoted);
  bool IsSeparator(char c);
  void DropByteOrderMark();
  void Advance(char c);

  std::istream& in_;
  // Read a block at a time: a character at a time through the stream costs more than
  // everything else done with it.
  std::array<char, 1 << 16> block_{};
  std::size_t blockAt_ = 0;
  std::size_t blockEnd_ = 0;
  bool started_ = false;
  char separator_ = '\0';  // not chosen until the first line shows one
  std::size_t line_ = 1;
  std::size_t column_ = 1;  // of the next character, counting UTF-8 characters
  std::size_t recordBytes_ = 0;
};

}  // namespace quizfile
