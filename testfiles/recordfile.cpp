#include "testfiles/recordfile.h"

#include <stdexcept>
#include <type_traits>

#include "testfiles/ioerror.h"
#include "platform/fileservices.h"

namespace testfiles {
namespace {

static_assert(std::is_same_v<platform::FileHandle, int>);
static_assert(platform::kInvalidHandle == -1);

platform::Access PlatformAccess(RecordFile::Access access) {
  return access == RecordFile::Access::ReadOnly ? platform::Access::ReadOnly
                                                : platform::Access::ReadWrite;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

void RequireRecordSize(std::size_t given, std::uint32_t recordSize) {
  if (given != recordSize) {
    throw std::invalid_argument("record buffer of " + std::to_string(given) +
                                " bytes for records of " + std::to_string(recordSize));
  }
}

}  // namespace

std::size_t NameLength(std::string_view name) {
  std::size_t count = 0;
  for (char c : name) {
    if (!IsContinuationByte(c)) ++count;
  }
  return count;
}

RecordFile::~RecordFile() {
  if (IsOpen()) platform::CloseFile(handle_);
}

void RecordFile::OpenExisting(const std::string& name, std::uint32_t recordSize, Access access) {
  Bind(name, recordSize);
  Open(access, Disposition::OpenExisting);
}

void RecordFile::OpenForWriting(const std::string& name, std::uint32_t recordSize) {
  Bind(name, recordSize);
  Open(Access::ReadWrite, Disposition::OpenAlways);
}

// A file can lose its name between its opening and its lock: the editor that made it may
// have removed it, or an import put a new file in its place. Writing into it then writes
// into a file nobody can open, so the lock counts only while the name still names it.
bool RecordFile::Lock() {
  if (!IsOpen()) throw IoError(kFileNotOpen);
  lock_ = WriterLock::OnFile(name_);
  if (!platform::NamesFile(name_, handle_)) {
    platform::CloseFile(handle_);
    handle_ = platform::kInvalidHandle;
    created_ = false;
    lock_.Release();
    return false;
  }
  locked_ = true;
  return true;
}

void RecordFile::Flush() {
  if (!IsOpen()) throw IoError(kFileNotOpen);
  const platform::WinError error = platform::FlushFile(handle_);
  if (error != platform::kNoError) throw IoError(error);
}

// Only ever a file this opening made and still holds, so nothing that was there before
// is lost, and nothing another editor took over between the making and the lock. The
// name goes while the lock is held: an opener that locks the file afterwards finds it
// nameless and opens the name again.
void RecordFile::Abandon() noexcept {
  if (!IsOpen()) return;
  if (created_ && locked_) platform::DeleteFile(name_);
  platform::CloseFile(handle_);
  handle_ = platform::kInvalidHandle;
  created_ = false;
  locked_ = false;
  lock_.Release();
}

bool RecordFile::IsNamed(const std::string& name) const {
  return IsOpen() && platform::NamesFile(name, handle_);
}

void RecordFile::SeekToRecord(std::uint64_t index) {
  if (!IsOpen()) throw IoError(kFileNotOpen);
  const std::uint64_t offset = index * recordSize_;
  const platform::WinError error = platform::SeekFile(handle_, offset);
  if (error != platform::kNoError) throw IoError(error);
  position_ = offset;
}

bool RecordFile::IsReachedBy(const std::string& name) const {
  return IsOpen() && platform::LeadsToFile(name, handle_);
}

void RecordFile::ReadRecord(std::span<std::byte> buffer) {
  if (!IsOpen()) throw IoError(kFileNotOpen);
  RequireRecordSize(buffer.size(), recordSize_);
  const platform::TransferResult result = platform::ReadFile(handle_, buffer.data(), recordSize_);
  if (result.error != platform::kNoError) throw IoError(result.error);
  position_ += result.bytes;
  if (result.bytes < recordSize_) throw IoError(kReadBeyondEnd);
}

void RecordFile::WriteRecord(std::span<const std::byte> buffer) {
  if (!IsOpen()) throw IoError(kAccessDenied);
  RequireRecordSize(buffer.size(), recordSize_);
  const platform::TransferResult result = platform::WriteFile(handle_, buffer.data(), recordSize_);
  if (result.error != platform::kNoError) throw IoError(result.error);
  position_ += result.bytes;
  if (result.bytes < recordSize_) throw IoError(kDiskFull);
}

void RecordFile::CutBackTo(std::uint64_t length) {
  if (!IsOpen()) throw IoError(kFileNotOpen);
  const platform::WinError error = platform::TruncateFile(handle_, length);
  if (error != platform::kNoError) throw IoError(error);
  position_ = length;
}

std::uint64_t RecordFile::WholeRecords() const {
  if (!IsOpen()) throw IoError(kFileNotOpen);
  const platform::LengthResult result = platform::FileLength(handle_);
  if (result.error != platform::kNoError) throw IoError(result.error);
  return result.length / recordSize_;
}

void RecordFile::Close() {
  if (!IsOpen()) throw IoError(kFileNotOpen);
  const platform::FileHandle handle = handle_;
  handle_ = platform::kInvalidHandle;
  locked_ = false;
  const platform::WinError error = platform::CloseFile(handle);
  lock_.Release();
  if (error != platform::kNoError) throw IoError(error);
}

// A name that does not fit is never taken, so nothing of it is cut or spills. The file
// given up for the new name is released now, its refusal ignored: nothing uses it again,
// and a pair reopened again and again must not run out of descriptors.
void RecordFile::Bind(const std::string& name, std::uint32_t recordSize) {
  if (NameLength(name) > kMaxNameLength) throw IoError(kPathNotFound);
  if (IsOpen()) platform::CloseFile(handle_);
  handle_ = platform::kInvalidHandle;
  name_ = name;
  recordSize_ = recordSize;
  position_ = 0;
  created_ = false;
  locked_ = false;
  lock_.Release();
}

// An empty name names no file; the system is not asked.
void RecordFile::Open(Access access, Disposition disposition) {
  if (name_.empty()) throw IoError(kPathNotFound);
  const platform::Disposition asked = disposition == Disposition::OpenExisting
                                          ? platform::Disposition::OpenExisting
                                          : platform::Disposition::OpenAlways;
  const platform::OpenResult result = platform::OpenFile(name_, PlatformAccess(access), asked);
  if (result.error != platform::kNoError) throw IoError(result.error);
  handle_ = result.handle;
  created_ = result.created;
}

}  // namespace testfiles
