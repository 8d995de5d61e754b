// Feeds arbitrary bytes through the editor's side of the file layer: the input is read
// as a stream of decisions, which steps to take (create the test again, or append a
// question) and what the system does with each write, ftruncate and lseek on the way
// (do it, refuse it, or move fewer bytes than asked, with or without a refusal). After
// every step the pair on disk must be in step, or the pair must have refused and kept
// every record appended so far; once the faults stop, the next append must succeed.
// Broken invariants abort.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"
#include "fuzz/fuzzing.h"
#include "platform/syscalls.h"

namespace {

using fuzzing::Require;
using fuzzing::TestName;

constexpr int kMaxSteps = 64;

// The input, handed out one decision at a time; all zero once used up (no faults).
class Decisions {
 public:
  void Reset(const std::uint8_t* data, std::size_t size) {
    data_ = data;
    size_ = size;
    at_ = 0;
  }
  bool Exhausted() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

Decisions decisions;

ssize_t FaultyWrite(int fd, const void* buffer, size_t size) {
  const std::uint8_t choice = decisions.Next();
  if (choice < 192 || size == 0) return platform::RealSyscalls().write(fd, buffer, size);
  const size_t part = decisions.Next() % size;  // fewer bytes than asked, maybe none
  switch (choice % 4) {
    case 0:
      errno = EIO;
      return -1;
    case 1:
      errno = ENOSPC;
      return -1;
    case 2:
      return platform::RealSyscalls().write(fd, buffer, part);
    default:
      // Bytes landed, and still the call reports a failure.
      platform::RealSyscalls().write(fd, buffer, part);
      errno = EIO;
      return -1;
  }
}

int FaultyTruncate(int fd, off_t length) {
  if (decisions.Next() < 160) return platform::RealSyscalls().ftruncate(fd, length);
  errno = EIO;
  return -1;
}

off_t FaultySeek(int fd, off_t offset, int whence) {
  if (decisions.Next() < 208) return platform::RealSyscalls().lseek(fd, offset, whence);
  errno = EIO;
  return -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename Record>
std::string BytesOf(const Record& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// What both files must hold: every record appended since the test was last created.
struct Model {
  std::string questions;
  std::string keys;
};

struct OnDisk {
  std::string questions;
  std::string keys;

  static OnDisk Read() {
    return {ReadFile(TestName()), ReadFile(testfiles::KeyFileName(TestName()))};
  }
};

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void CheckInStep(const Model& model) {
  const OnDisk disk = OnDisk::Read();
  Require(disk.questions == model.questions, "the questions file holds what was appended");
  Require(disk.keys == model.keys, "the key file holds what was appended");
}

bool IsAppendFailure(std::int32_t code) {
  return code == winerrors::kIoDevice || code == winerrors::kDiskFull ||
         code == testfiles::kDiskFull || code == testfiles::kFilesOutOfStep;
}

// Whether the append succeeded.
bool Append(testfiles::TestFilePair& pair, Model& model, int tag) {
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  question.Question.Store("question " + std::to_string(tag));
  question.Answer1.Store("one " + std::to_string(tag));
  key.CorrectAnswer.Store("one " + std::to_string(tag));
  const OnDisk before = OnDisk::Read();
  try {
    pair.Append(question, key);
  } catch (const testfiles::IoError& error) {
    Require(IsAppendFailure(error.Code()), "a failure an append can have");
    const OnDisk after = OnDisk::Read();
    Require(StartsWith(after.questions, model.questions), "questions appended before are kept");
    Require(StartsWith(after.keys, model.keys), "keys appended before are kept");
    if (error.Code() == testfiles::kFilesOutOfStep) {
      Require(StartsWith(before.questions, after.questions) && StartsWith(before.keys, after.keys),
              "a refusal writes nothing, at most it cuts back");
    }
    return false;
  }
  model.questions += BytesOf(question);
  model.keys += BytesOf(key);
  CheckInStep(model);
  return true;
}

void Create(testfiles::TestFilePair& pair, Model& model) {
  model = Model{};
  try {
    pair.Create(TestName());
  } catch (const testfiles::IoError& error) {
    Require(error.Code() == 1117, "only a refused cut fails a create here");
    return;
  }
  CheckInStep(model);
}

// Routes the three calls through the decisions for the length of one input.
class ScopedFaults {
 public:
  ScopedFaults() {
    platform::SystemCalls& table = platform::Syscalls();
    table.write = FaultyWrite;
    table.ftruncate = FaultyTruncate;
    table.lseek = FaultySeek;
  }
  ~ScopedFaults() { platform::Syscalls() = platform::RealSyscalls(); }
  ScopedFaults(const ScopedFaults&) = delete;
  ScopedFaults& operator=(const ScopedFaults&) = delete;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testfiles::TestFilePair pair;
  Model model;
  pair.Create(TestName());
  int tag = 0;
  {
    decisions.Reset(data, size);
    const ScopedFaults faults;
    for (int step = 0; step < kMaxSteps && !decisions.Exhausted(); ++step) {
      if (decisions.Next() % 8 == 0) {
        Create(pair, model);
      } else {
        Append(pair, model, tag++);
      }
    }
  }
  // With the system well again, the pair appends at the end of its records in step.
  Require(Append(pair, model, tag), "an append with no fault succeeds");
  pair.Close();
  return 0;
}
