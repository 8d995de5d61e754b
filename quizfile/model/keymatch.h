// Which options a key names, compared byte for byte as the runner compares.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testfiles/records.h"

namespace quizfile {

// The options equal to a key, found by one walk over them; kept as bits, since every
// question exported is matched and most match once.
class KeyMatch {
 public:
  // `options` holds texts (strings or views) in the order of their numbers.
  template <typename Options>
  static KeyMatch Of(std::string_view key, const Options& options) {
    KeyMatch match;
    std::uint32_t bit = 1;
    for (const auto& option : options) {
      if (std::string_view(option) == key) match.matched_ |= bit;
      bit <<= 1;
    }
    return match;
  }

  // The number of the one option equal to the key; 0 when none or several are. Bit
  // tricks rather than std::has_single_bit, which without POPCNT costs a library call
  // for every question checked or exported.
  int TheOne() const noexcept {
    if (matched_ == 0 || (matched_ & (matched_ - 1)) != 0) return 0;
    return std::countr_zero(matched_) + 1;
  }
  bool None() const noexcept { return matched_ == 0; }
  // The 1-based numbers of the options equal to the key.
  std::vector<int> Numbers() const;

 private:
  std::uint32_t matched_ = 0;  // bit n-1 for option n
};

KeyMatch MatchKey(const testfiles::QuestionRecord& question, const testfiles::AnswerKeyRecord& key);

// Why the key names no single right option: "the key matches no option", "the key
// matches options 1 and 2". Where it names one, nothing is wrong and this is not asked.
std::string KeyMatchProblem(const KeyMatch& match);

}  // namespace quizfile
