// Output gathered into large blocks before it reaches the stream's own buffer: a
// question is a few hundred bytes, and handing each one on as it comes costs a system
// call for every few kilobytes written.
#pragma once

#include <ostream>
#include <streambuf>
#include <vector>

namespace quizfile {

class BlockOutput : public std::streambuf {
 public:
  explicit BlockOutput(std::ostream& target);
  ~BlockOutput() override;

  BlockOutput(const BlockOutput&) = delete;
  BlockOutput& operator=(const BlockOutput&) = delete;

  // Hands everything gathered on; a failure of the target shows on the target stream,
  // and this returns the errno its failed write left (0 when none failed, or it left none).
  int Finish();

 protected:
  int_type overflow(int_type character) override;
  int sync() override;

 private:
  bool HandOn();

  std::ostream& target_;
  std::vector<char> block_;
  int failedErrno_ = 0;
};

}  // namespace quizfile
