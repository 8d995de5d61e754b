#include "testfiles/questionorder.h"

#include <numeric>
#include <random>
#include <utility>

namespace testfiles {
namespace {

// mt19937_64's numbers are fixed by the language, unlike the standard distributions' use
// of them, so the draws below are made here: a number below `bound` without bias.
std::size_t Below(std::mt19937_64& random, std::size_t bound) {
  const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % bound;
  for (;;) {
    const std::uint64_t drawn = random();
    if (drawn < limit) return static_cast<std::size_t>(drawn % bound);
  }
}

// Fisher and Yates: every order equally likely.
template <class Sequence>
void Shuffle(Sequence& items, std::mt19937_64& random) {
  for (std::size_t left = items.size(); left > 1; --left) {
    std::swap(items[left - 1], items[Below(random, left)]);
  }
}

}  // namespace

QuestionOrder ShuffledOrder(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  QuestionOrder order;
  order.questions.resize(count);
  std::iota(order.questions.begin(), order.questions.end(), std::uint32_t{0});
  Shuffle(order.questions, random);
  order.options.resize(count);
  for (std::array<std::uint8_t, 3>& options : order.options) {
    options = {0, 1, 2};
    Shuffle(options, random);
  }
  return order;
}

std::uint64_t FreshSeed() {
  std::random_device device;
  return (std::uint64_t{device()} << 32) | device();
}

}  // namespace testfiles
