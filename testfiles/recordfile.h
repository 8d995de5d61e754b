// One file of fixed-size records, read and written one whole record per system call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "testfiles/writerlock.h"

namespace testfiles {

// Length of a file name in characters: the code points of its UTF-8 bytes.
std::size_t NameLength(std::string_view name);

class RecordFile {
 public:
  // The longest name a record file holds, in characters.
  static constexpr std::size_t kMaxNameLength = 259;

  enum class Access { ReadOnly, ReadWrite };

  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // A name longer than kMaxNameLength is refused with IoError 3 before anything is
  // touched; an empty name is bound and refused with IoError 3 (it names no file).
  // A span of another size than RecordSize() is a programming error:
  // std::invalid_argument.

  // Binds `name` and opens the existing file at position 0. Throws IoError.
  void OpenExisting(const std::string& name, std::uint32_t recordSize,
                    Access access = Access::ReadWrite);
  // Binds `name` and opens it for writing at position 0, creating it when missing and
  // keeping what it holds. Throws IoError.
  void OpenForWriting(const std::string& name, std::uint32_t recordSize);
  // Takes the writers' lock on the file's name (testfiles/writerlock.h), held until the
  // file is closed or bound anew; held by another writer: IoError 33. Returns false,
  // with the file let go, when its name no longer names the file by the time the lock is
  // taken (another opener removed or replaced it): the caller opens the name again.
  // Throws IoError.
  [[nodiscard]] bool Lock();
  // Puts the file's records and length on the disk. Throws IoError.
  void Flush();
  // Closes the file, ignoring a refusal, and removes it when its opening created it and
  // this file holds its lock: a file made here but locked by another opener is theirs.
  void Abandon() noexcept;
  // Reads the next whole record into `buffer` (record-size bytes). Throws IoError.
  void ReadRecord(std::span<std::byte> buffer);
  // Puts the position at the start of record `index` (from 0). Throws IoError.
  void SeekToRecord(std::uint64_t index);
  // Writes one whole record from `buffer` at the current position. Throws IoError.
  void WriteRecord(std::span<const std::byte> buffer);
  // Cuts the file back to `length` bytes, the position with it. Throws IoError.
  void CutBackTo(std::uint64_t length);
  // The whole records the open file holds now. Throws IoError.
  std::uint64_t WholeRecords() const;
  // Closes the file; it counts as closed even when the release fails. Throws IoError.
  void Close();

  bool IsOpen() const noexcept { return handle_ != kNoHandle; }
  // Whether `name` names the open file itself (links not followed).
  bool IsNamed(const std::string& name) const;
  // Whether opening `name` now, a link followed, would open this same file.
  bool IsReachedBy(const std::string& name) const;
  const std::string& Name() const noexcept { return name_; }
  std::uint32_t RecordSize() const noexcept { return recordSize_; }
  // The current position, counted from the bytes moved (and any cut back), never asked
  // of the system.
  std::uint64_t Position() const noexcept { return position_; }

 private:
  void Bind(const std::string& name, std::uint32_t recordSize);
  // How the opening treats the file, as the platform's dispositions do.
  enum class Disposition { OpenExisting, OpenAlways };
  void Open(Access access, Disposition disposition);

  std::string name_;
  std::uint32_t recordSize_ = 0;
  // The platform's handle; its type stays out of this header so that only the file
  // layer sees the platform layer.
  static constexpr int kNoHandle = -1;
  int handle_ = kNoHandle;
  std::uint64_t position_ = 0;
  bool created_ = false;  // the opening made the file
  bool locked_ = false;   // Lock succeeded on this opening
  WriterLock lock_;       // what Lock holds, where the folder offers writers a lock
};

}  // namespace testfiles
