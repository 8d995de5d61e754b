// One record file read from its start to its end in large blocks, for tools that walk
// a whole test: fewer system calls than one per record, and the length of a partial
// record at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testfiles {

class RecordReader {
 public:
  RecordReader() = default;
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Opens the existing file `name` for reading records of `recordSize` bytes. Throws
  // IoError.
  void Open(const std::string& name, std::uint32_t recordSize);
  // The next whole record, in place until the next call; empty at the end, whole or
  // partial. Throws IoError.
  std::span<const std::byte> Next();
  // The bytes of a partial record after the last whole one; known once Next was empty.
  std::uint32_t PartialBytes() const noexcept { return partial_; }
  // Whether opening `name` now, a link followed, would open this same file.
  bool IsReachedBy(const std::string& name) const;
  // The file's length when it was opened.
  std::uint64_t LengthAtOpen() const noexcept { return lengthAtOpen_; }

 private:
  void Refill();

  // The platform's handle; its type stays out of this header so that only the file
  // layer sees the platform layer.
  static constexpr int kNoHandle = -1;
  int handle_ = kNoHandle;
  std::uint32_t recordSize_ = 0;
  std::vector<std::byte> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  std::uint32_t partial_ = 0;
  std::uint64_t lengthAtOpen_ = 0;
};

}  // namespace testfiles
