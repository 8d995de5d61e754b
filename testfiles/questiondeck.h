// The questions of a shuffled attempt, read whole at its start and dealt out in its order,
// each question's options in theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "testfiles/ioerror.h"
#include "testfiles/records.h"

namespace testfiles {

class QuestionDeck {
 public:
  // Reads every question with its key from `pair` (a TestFilePair, or any pair read the
  // same way), from where it stands to the first read that fails (the end, a key file that
  // ends first), and orders them by `seed`. Throws the failure of the first read, as the
  // unshuffled run would meet it.
  template <class Pair>
  void Deal(Pair& pair, std::uint64_t seed) {
    std::vector<std::pair<QuestionRecord, AnswerKeyRecord>> read;
    for (;;) {
      QuestionRecord question{};
      AnswerKeyRecord key{};
      try {
        pair.ReadNext(question, key);
      } catch (const IoError&) {
        if (read.empty()) throw;
        break;
      }
      read.emplace_back(question, key);
    }
    DealInOrder(std::move(read), seed);
  }
  // The next question with its options in their order, and its key. Past the last one:
  // IoError 100, like a read beyond the end of the file.
  void Next(QuestionRecord& question, AnswerKeyRecord& key);
  // How many questions were dealt.
  std::size_t Size() const noexcept { return dealt_.size(); }

 private:
  void DealInOrder(std::vector<std::pair<QuestionRecord, AnswerKeyRecord>> read,
                   std::uint64_t seed);

  std::vector<std::pair<QuestionRecord, AnswerKeyRecord>> dealt_;
  std::size_t next_ = 0;
};

}  // namespace testfiles
