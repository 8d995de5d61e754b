// Writes a test of N questions for the benchmarks, fast: whole blocks of records, not
// one write per record. Every question differs; every key matches one option.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "testfiles/records.h"
#include "testfiles/testfilepair.h"

namespace {

constexpr std::size_t kBlock = 4096;

void Append(std::ofstream& out, const void* bytes, std::size_t size) {
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s QUESTIONS TEST\n", argv[0]);
    return 2;
  }
  const std::size_t count = std::strtoull(argv[1], nullptr, 10);
  std::ofstream questions(argv[2], std::ios::binary | std::ios::trunc);
  std::ofstream keys(testfiles::KeyFileName(argv[2]), std::ios::binary | std::ios::trunc);
  std::vector<testfiles::QuestionRecord> questionBlock(kBlock);
  std::vector<testfiles::AnswerKeyRecord> keyBlock(kBlock);
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(kBlock, count - done);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string number = std::to_string(done + i + 1);
      // Windows-1251 Cyrillic, as a Russian test holds: "Вопрос", "один", "два", "три".
      questionBlock[i].Question.Store("\xC2\xEE\xEF\xF0\xEE\xF1 " + number + ": " +
                                      std::string(60, '\xE0'));
      questionBlock[i].Answer1.Store("\xEE\xE4\xE8\xED " + number);
      questionBlock[i].Answer2.Store("\xE4\xE2\xE0 " + number);
      questionBlock[i].Answer3.Store("\xF2\xF0\xE8 " + number);
      keyBlock[i].CorrectAnswer = questionBlock[i].Answer2;
    }
    Append(questions, questionBlock.data(), n * sizeof(testfiles::QuestionRecord));
    Append(keys, keyBlock.data(), n * sizeof(testfiles::AnswerKeyRecord));
    done += n;
  }
  questions.close();
  keys.close();
  return questions && keys ? 0 : 1;
}
