// The exam's attempts of one student, each start beside the finish it led to. The exam
// helper records a start when an attempt begins and the finished attempt when it ends,
// with no mark tying the two: they are paired by time, which the helper takes from one
// clock for both.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "results/attempt.h"

namespace quizfile {

struct PairedAttempt {
  std::optional<results::Attempt> start;   // none: a finish with no start recorded
  std::optional<results::Attempt> finish;  // none: started and never finished
};

// A finish belongs to the latest start of its test not later than it and not yet taken
// by another finish: one window does one attempt at a time, so a student who quit an
// attempt and began again finishes the newer one, and the older stays unfinished. Both
// lists are of one student, each in the order its file holds them. The pairs come by
// test in the order tests first appear, then by the time each attempt began.
std::vector<PairedAttempt> PairAttempts(const std::vector<results::Attempt>& starts,
                                        const std::vector<results::Attempt>& finishes);

// Seconds since 1970 (UTC) of an ISO 8601 time with its zone, "2026-09-01T09:15:00+03:00"
// or "...Z"; none when `time` is not one.
std::optional<std::int64_t> SecondsOf(std::string_view time);

}  // namespace quizfile
