// The questions of a shuffled attempt, read whole at its start and dealt out in its order,
// each question's options in theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "testfiles/records.h"
#include "testfiles/testfilepair.h"

namespace runner {

class QuestionDeck {
 public:
  // Reads every question with its key from `pair`, from where it stands to the first read
  // that fails (the end, a key file that ends first), and orders them by `seed`. Throws
  // the failure of the first read, as the unshuffled run would meet it.
  void Deal(testfiles::TestFilePair& pair, std::uint64_t seed);
  // The next question with its options in their order, and its key. Past the last one:
  // IoError 100, like a read beyond the end of the file.
  void Next(testfiles::QuestionRecord& question, testfiles::AnswerKeyRecord& key);
  // How many questions were dealt.
  std::size_t Size() const noexcept { return dealt_.size(); }

 private:
  std::vector<std::pair<testfiles::QuestionRecord, testfiles::AnswerKeyRecord>> dealt_;
  std::size_t next_ = 0;
};

}  // namespace runner
