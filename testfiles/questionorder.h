// The order of one shuffled attempt: which question comes when, and where each of its
// options stands; a few bytes a question, so that a large test costs little to shuffle.
// The same seed gives the same order on every build and system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testfiles {

struct QuestionOrder {
  std::vector<std::uint32_t> questions;              // the file's question numbers, from 0
  std::vector<std::array<std::uint8_t, 3>> options;  // per place, the option shown 1st, 2nd, 3rd
};

// The most questions an order holds: far more than anyone answers in one sitting.
inline constexpr std::size_t kMostShuffledQuestions = std::size_t{1} << 20;

// A random order of `count` (at most kMostShuffledQuestions) questions, each exactly
// once, and of each one's options.
QuestionOrder ShuffledOrder(std::size_t count, std::uint64_t seed);

// A fresh seed for one attempt, from the system's source of randomness.
std::uint64_t FreshSeed();

}  // namespace testfiles
