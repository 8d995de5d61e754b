// The order of one shuffled attempt: which question comes when, and where each of its
// options stands. The same seed gives the same order on every build and system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testfiles {

struct QuestionOrder {
  std::vector<std::size_t> questions;              // the file's question numbers, from 0
  std::vector<std::array<std::size_t, 3>> options;  // per place, the option shown 1st, 2nd, 3rd
};

// A random order of `count` questions, each exactly once, and of each one's options.
QuestionOrder ShuffledOrder(std::size_t count, std::uint64_t seed);

// A fresh seed for one attempt, from the system's source of randomness.
std::uint64_t FreshSeed();

}  // namespace testfiles
