/*
 * Reads fixed-size records through one block buffer. Next hands out the bytes between begin_ and
 * end_ and calls Refill when less than a record is left there. Open must succeed before the first
 * Next.
 */
#include "recordreader.h"

#include <algorithm>
#include <stdexcept>

#include "ioerror.h"

namespace quiz {
namespace {

constexpr std::size_t kRecordsPerBlock = 256;

}  // namespace

RecordReader::~RecordReader() {
  if (handle_ != platform::kInvalidHandle) platform::CloseFile(handle_);
}

void RecordReader::Open(const std::string& name, std::uint32_t recordSize) {
  if (name.empty()) throw IoError(kInvalidFilename);
  const platform::OpenResult result =
      platform::OpenFile(name, platform::Access::ReadOnly, platform::Disposition::OpenExisting);
  if (result.error != platform::kNoError) throw IoError(result.error);
  handle_ = result.handle;
  recordSize_ = recordSize;
  block_.assign(kRecordsPerBlock * recordSize, std::byte{});
}

bool RecordReader::Next(std::span<std::byte> record) {
  if (handle_ == platform::kInvalidHandle) throw IoError(kFileNotOpen);
  if (record.size() != recordSize_) throw std::invalid_argument("record buffer of wrong size");
  if (end_ - begin_ < recordSize_) Refill();
  if (end_ - begin_ < recordSize_) {
    // Still short after a refill means the file has ended: with 100-byte records, a 250-byte file
    // gives two records and then 50 here.
    partial_ = static_cast<std::uint32_t>(end_ - begin_);
    return false;
  }
  std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(begin_), recordSize_, record.begin());
  begin_ += recordSize_;
  return true;
}

// Moves what is left of a record to the front and reads until a whole record is there
// or the file ends: a read may deliver less than asked before the end.
void RecordReader::Refill() {
  std::copy(block_.begin() + static_cast<std::ptrdiff_t>(begin_),
            block_.begin() + static_cast<std::ptrdiff_t>(end_), block_.begin());
  end_ -= begin_;
  begin_ = 0;
  // Fills the whole block, not just one record, so that up to 255 further calls to Next need no
  // system call.
  while (!atEnd_ && end_ < block_.size()) {
    const auto room = static_cast<std::uint32_t>(block_.size() - end_);
    const platform::TransferResult result = platform::ReadFile(handle_, block_.data() + end_, room);
    if (result.error != platform::kNoError) throw IoError(result.error);
    // Zero bytes without an error is the end of the file; the flag stops later calls from reading
    // again.
    if (result.bytes == 0) atEnd_ = true;
    end_ += result.bytes;
  }
}

}  // namespace quiz
