#include "quizfile/formats/csvrecords.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace quizfile {
namespace {

constexpr std::string_view kCandidateSeparators = ",;\t";
constexpr std::size_t kKeptFields = 6;  // five, and one to tell that there are more
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

}  // namespace

// Whether the next block holds anything; a read error leaves the stream bad, for the
// caller to tell.
bool CsvRecords::Fill() {
  in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
  blockAt_ = 0;
  blockEnd_ = static_cast<std::size_t>(in_.gcount());
  return blockEnd_ != 0;
}

int CsvRecords::Get() {
  if (blockAt_ == blockEnd_ && !Fill()) return std::char_traits<char>::eof();
  return static_cast<unsigned char>(block_[blockAt_++]);
}

int CsvRecords::Peek() {
  if (blockAt_ == blockEnd_ && !Fill()) return std::char_traits<char>::eof();
  return static_cast<unsigned char>(block_[blockAt_]);
}

// The first block holds the first three bytes unless the text is shorter (a read
// waits for the whole block or the end): Windows-1251 text may well start with 0xEF («п»).
void CsvRecords::DropByteOrderMark() {
  Fill();
  if (blockEnd_ >= 3 && std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark),
                                   block_.begin(), [](unsigned char mark, char c) {
                                     return mark == static_cast<unsigned char>(c);
                                   })) {
    blockAt_ = 3;
  }
}

void CsvRecords::Start(CsvRecord& record) {
  ++record.fieldCount;
  if (record.texts.size() >= kKeptFields) return;
  record.texts.emplace_back();
  record.quoted.push_back(false);
  record.places.push_back({line_, column_});
}

void CsvRecords::Keep(CsvRecord& record, char c) {
  if (++recordBytes_ > kMostRecordBytes) record.tooLong = true;
  if (record.tooLong || record.fieldCount > record.texts.size()) return;
  record.texts.back().push_back(c);
}

// The plain bytes that follow in the block, kept at once: most of a text is plain.
void CsvRecords::KeepRun(CsvRecord& record, bool quoted) {
  const std::size_t start = blockAt_;
  if (separator_ == '\0' && !quoted) return;  // the first line's bytes, one at a time
  const char separator = quoted ? '"' : separator_;
  const char carriageReturn = quoted ? '"' : '\r';
  for (; blockAt_ < blockEnd_; ++blockAt_) {
    const char c = block_[blockAt_];
    if (c == '"' || c == '\n' || c == separator || c == carriageReturn) break;
    Advance(c);
  }
  const std::size_t length = blockAt_ - start;
  recordBytes_ += length;
  if (recordBytes_ > kMostRecordBytes) record.tooLong = true;
  if (record.tooLong || record.fieldCount > record.texts.size()) return;
  record.texts.back().append(block_.data() + start, length);
}

// The first candidate on the first line is the separator; a first line without one
// leaves it ','.
bool CsvRecords::IsSeparator(char c) {
  if (separator_ != '\0') return c == separator_;
  if (kCandidateSeparators.find(c) == std::string_view::npos) return false;
  separator_ = c;
  return true;
}

void CsvRecords::Advance(char c) {
  if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++column_;
}

bool CsvRecords::Next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    DropByteOrderMark();
  }
  record = CsvRecord{};
  record.line = line_;
  recordBytes_ = 0;
  Start(record);
  bool quoted = false;
  bool any = false;
  for (int c = Get(); c != std::char_traits<char>::eof(); c = Get()) {
    any = true;
    const char ch = static_cast<char>(c);
    Advance(ch);
    if (quoted) {
      if (ch == '"' && Peek() == '"') {
        Keep(record, static_cast<char>(Get()));
        Advance('"');
        if (record.fieldCount <= record.texts.size())
          record.places.back().column = 0;  // no longer as read
      } else if (ch == '"') {
        quoted = false;
      } else {
        if (ch == '\n') {
          ++line_;
          column_ = 1;
        }
        Keep(record, ch);
        KeepRun(record, quoted);
      }
    } else if (ch == '"') {
      quoted = true;
      if (record.fieldCount <= record.texts.size()) {
        record.quoted.back() = true;
        record.places.back() = {line_, column_};
      }
    } else if (ch == '\r' && Peek() == '\n') {
      continue;
    } else if (ch == '\n') {
      ++line_;
      column_ = 1;
      if (separator_ == '\0') separator_ = ',';
      return true;
    } else if (IsSeparator(ch)) {
      Start(record);
    } else {
      Keep(record, ch);
      KeepRun(record, quoted);
    }
  }
  return any;
}

}  // namespace quizfile
