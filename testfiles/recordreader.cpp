#include "testfiles/recordreader.h"

#include <algorithm>

#include "testfiles/ioerror.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

// Large enough that system calls cost little, small enough to stay in the processor's cache
// (measured: 64 KiB reads a test at the speed of cat, 128 KiB at a third of it).
constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

RecordReader::~RecordReader() {
  if (handle_ != kNoHandle) platform::CloseFile(handle_);
}

// Opened again, the reader starts afresh on the new file.
void RecordReader::Open(const std::string& name, std::uint32_t recordSize) {
  if (handle_ != kNoHandle) platform::CloseFile(handle_);
  handle_ = kNoHandle;
  begin_ = end_ = 0;
  atEnd_ = false;
  partial_ = 0;
  if (name.empty()) throw IoError(kPathNotFound);
  const platform::OpenResult result =
      platform::OpenFile(name, platform::Access::ReadOnly, platform::Disposition::OpenExisting);
  if (result.error != platform::kNoError) throw IoError(result.error);
  handle_ = result.handle;
  const platform::LengthResult length = platform::FileLength(handle_);
  if (length.error != platform::kNoError) throw IoError(length.error);
  lengthAtOpen_ = length.length;
  recordSize_ = recordSize;
  block_.assign(std::max<std::size_t>(1, kBlockBytes / recordSize) * recordSize, std::byte{});
}

bool RecordReader::IsReachedBy(const std::string& name) const {
  return handle_ != kNoHandle && platform::LeadsToFile(name, handle_);
}

// Handed out in place: a copy of every record would cost as much as reading it.
std::span<const std::byte> RecordReader::Next() {
  if (handle_ == kNoHandle) throw IoError(kFileNotOpen);
  if (end_ - begin_ < recordSize_) Refill();
  if (end_ - begin_ < recordSize_) {
    partial_ = static_cast<std::uint32_t>(end_ - begin_);
    return {};
  }
  const std::span<const std::byte> record(block_.data() + begin_, recordSize_);
  begin_ += recordSize_;
  return record;
}

// Moves what is left of a record to the front and reads until a whole record is there
// or the file ends: a read may deliver less than asked before the end.
void RecordReader::Refill() {
  std::copy(block_.begin() + static_cast<std::ptrdiff_t>(begin_),
            block_.begin() + static_cast<std::ptrdiff_t>(end_), block_.begin());
  end_ -= begin_;
  begin_ = 0;
  while (!atEnd_ && end_ < block_.size()) {
    const auto room = static_cast<std::uint32_t>(block_.size() - end_);
    const platform::TransferResult result = platform::ReadFile(handle_, block_.data() + end_, room);
    if (result.error != platform::kNoError) throw IoError(result.error);
    if (result.bytes == 0) atEnd_ = true;
    end_ += result.bytes;
  }
}

}  // namespace testfiles
