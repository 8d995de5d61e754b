#include "quizfile/commands/blockoutput.h"

#include <cerrno>

namespace quizfile {
namespace {

// Large enough that the target writes it straight through in one call.
constexpr std::size_t kBlockBytes = 256 * 1024;

}  // namespace

BlockOutput::BlockOutput(std::ostream& target) : target_(target), block_(kBlockBytes) {
  setp(block_.data(), block_.data() + block_.size());
}

BlockOutput::~BlockOutput() { HandOn(); }

int BlockOutput::Finish() {
  if (!HandOn()) target_.setstate(std::ios::badbit);
  return failedErrno_;
}

BlockOutput::int_type BlockOutput::overflow(int_type character) {
  if (!HandOn()) return traits_type::eof();
  if (traits_type::eq_int_type(character, traits_type::eof()))
    return traits_type::not_eof(character);
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

int BlockOutput::sync() { return HandOn() ? 0 : -1; }

// Once the target has failed nothing more is handed on, so that what follows a lost
// block never lands after a gap. The failed write's errno is taken at once, before
// anything else can set it.
bool BlockOutput::HandOn() {
  const std::streamsize gathered = pptr() - pbase();
  setp(block_.data(), block_.data() + block_.size());
  if (!target_) return false;
  if (gathered == 0) return true;
  errno = 0;
  target_.write(block_.data(), gathered);
  if (target_) return true;
  failedErrno_ = errno;
  return false;
}

}  // namespace quizfile
