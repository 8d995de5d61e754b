// Appends records to a test or reads them all back, for bench/syscalls to watch the
// system calls under strace.
//   syscall_bench append NAME COUNT   creates the test NAME with COUNT records
//   syscall_bench read NAME           reads the test NAME to its end, prints the count
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "testfiles/ioerror.h"
#include "testfiles/testfilepair.h"

namespace {

int Append(const std::string& name, long count) {
  testfiles::TestFilePair pair;
  pair.Create(name);
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  for (long i = 0; i < count; ++i) {
    const std::string tag = std::to_string(i);
    question.Question.Store("Question " + tag);
    question.Answer1.Store("one " + tag);
    question.Answer2.Store("two " + tag);
    question.Answer3.Store("three " + tag);
    key.CorrectAnswer.Store("two " + tag);
    pair.Append(question, key);
  }
  pair.Close();
  std::printf("appended %ld\n", count);
  return 0;
}

int Read(const std::string& name) {
  testfiles::TestFilePair pair;
  pair.Open(name);
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
  long count = 0;
  try {
    for (;;) {
      pair.ReadNext(question, key);
      if (key.CorrectAnswer.Text() != question.Answer2.Text()) {
        std::fprintf(stderr, "record %ld: key and question out of step\n", count);
        return 1;
      }
      ++count;
    }
  } catch (const testfiles::IoError& e) {
    if (e.Code() != testfiles::kReadBeyondEnd) throw;
  }
  pair.Close();
  std::printf("read %ld\n", count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "append" && argc == 4) return Append(argv[2], std::strtol(argv[3], nullptr, 10));
    if (mode == "read" && argc == 3) return Read(argv[2]);
  } catch (const testfiles::IoError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: %s append NAME COUNT | read NAME\n", argv[0]);
  return 2;
}
