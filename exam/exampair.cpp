/*
 * Finds an exam test by name in a list of folders and reads its questions file and key file side
 * by side. Open must succeed before any reading; ReadNext, ReadAt and WholePairs throw
 * kFileNotOpen otherwise. Both files are read in step, one record each per call, and that alone
 * keeps a question with its key. The object owns the two handles, and Close gives them back.
 */
#include "exam/exampair.h"

#include <algorithm>
#include <utility>

#include "platform/beneath.h"
#include "platform/fileservices.h"
#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"

namespace exam {
namespace {

using testfiles::IoError;

// Reads exactly `size` bytes, or throws: the end of the file (or a part record) is 100.
void ReadWhole(int handle, void* buffer, std::uint32_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::uint32_t filled = 0;
  // A read may return fewer bytes than asked, so it goes on until the record is full. An end of
  // file partway through is reported just like one at its start.
  while (filled < size) {
    const platform::TransferResult read = platform::ReadFile(handle, bytes + filled, size - filled);
    if (read.error != platform::kNoError) throw IoError(read.error);
    if (read.bytes == 0) throw IoError(testfiles::kReadBeyondEnd);
    filled += read.bytes;
  }
}

std::uint64_t LengthOf(int handle) {
  const platform::LengthResult length = platform::FileLength(handle);
  if (length.error != platform::kNoError) throw IoError(length.error);
  return length.length;
}

}  // namespace

ExamPair::~ExamPair() { Close(); }

void ExamPair::Open(const std::vector<std::string>& folders, const std::string& name) {
  // Whatever was open goes first, so a failed Open leaves no pair open rather than the previous
  // one.
  Close();
  for (const std::string& folderName : folders) {
    const platform::OpenResult folder = platform::OpenFolder(folderName);
    if (folder.handle == platform::kInvalidHandle) throw IoError(folder.error);
    const platform::OpenResult questions = platform::OpenBeneath(folder.handle, name);
    // The first folder with the questions file settles the search: if its key file is missing
    // there, Open fails and later folders are not tried.
    if (questions.error == platform::kNoError) {
      const platform::OpenResult keys =
          platform::OpenBeneath(folder.handle, testfiles::KeyFileName(name));
      platform::CloseFile(folder.handle);
      // Stored before the key file's result is looked at, so that Close can release it if the key
      // file did not open.
      questions_ = questions.handle;
      if (keys.error != platform::kNoError) {
        Close();
        throw IoError(keys.error);
      }
      keys_ = keys.handle;
      return;
    }
    platform::CloseFile(folder.handle);
    // Only "not found" moves on to the next folder. Any other error ends the search, so a test
    // that can't be opened is not quietly replaced by its namesake in a later folder.
    if (questions.error != winerrors::kFileNotFound) throw IoError(questions.error);
  }
  throw IoError(winerrors::kFileNotFound);
}

void ExamPair::ReadNext(testfiles::QuestionRecord& question, testfiles::AnswerKeyRecord& key) {
  if (questions_ < 0 || keys_ < 0) throw IoError(testfiles::kFileNotOpen);
  ReadWhole(questions_, &question, testfiles::kQuestionRecordSize);
  ReadWhole(keys_, &key, testfiles::kKeyRecordSize);
}

void ExamPair::ReadAt(std::uint64_t index, testfiles::QuestionRecord& question,
                      testfiles::AnswerKeyRecord& key) {
  if (questions_ < 0 || keys_ < 0) throw IoError(testfiles::kFileNotOpen);
  // Each file has its own record size, so the same index gives two offsets: index 2 skips two
  // question records in one file and two key records in the other.
  for (const auto& [handle, size] : {std::pair{questions_, testfiles::kQuestionRecordSize},
                                     std::pair{keys_, testfiles::kKeyRecordSize}}) {
    const platform::WinError error = platform::SeekFile(handle, index * size);
    if (error != platform::kNoError) throw IoError(error);
  }
  ReadNext(question, key);
}

std::uint64_t ExamPair::WholePairs() const {
  if (questions_ < 0 || keys_ < 0) throw IoError(testfiles::kFileNotOpen);
  // The division drops a part record at the end, and the shorter file decides: 5 questions with 4
  // and a half keys make 4 pairs.
  return std::min(LengthOf(questions_) / testfiles::kQuestionRecordSize,
                  LengthOf(keys_) / testfiles::kKeyRecordSize);
}

void ExamPair::Close() noexcept {
  for (int* handle : {&questions_, &keys_}) {
    // Negative marks a handle as not open, so closing twice, or after a half-finished Open, does
    // no harm.
    if (*handle >= 0) platform::CloseFile(*handle);
    *handle = -1;
  }
}

}  // namespace exam
