// One record file read from its start to its end in large blocks, for tools that walk
// a whole test: fewer system calls than one per record, and the length of a partial
// record at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fileservices.h"

namespace quiz {

class RecordReader {
 public:
  RecordReader() = default;
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Opens the existing file `name` for reading records of `recordSize` bytes. Throws
  // IoError.
  void Open(const std::string& name, std::uint32_t recordSize);
  // Copies the next whole record into `record` (record-size bytes); false at the end,
  // whole or partial. Throws IoError.
  bool Next(std::span<std::byte> record);
  // The bytes of a partial record after the last whole one; known once Next said false.
  std::uint32_t PartialBytes() const noexcept { return partial_; }

 private:
  void Refill();

  platform::FileHandle handle_ = platform::kInvalidHandle;
  std::uint32_t recordSize_ = 0;
  std::vector<std::byte> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  std::uint32_t partial_ = 0;
};

}  // namespace quiz
