#include "quizfile/commands/attemptpairs.h"

#include <algorithm>
#include <limits>
#include <string>

namespace quizfile {
namespace {

// The number of `count` digits at `at`, none if any is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct Timed {
  const results::Attempt* attempt;
  std::optional<std::int64_t> seconds;
  std::size_t order = 0;  // its place in its file
  bool taken = false;
};

// When an attempt is placed among the others: by when it began, or after every time when
// that cannot be read; of two begun in one second, the one written first. A finish with no
// start comes after the starts of its second.
using SortKey = std::pair<std::int64_t, std::size_t>;
SortKey KeyOf(const Timed& timed, std::size_t order) {
  return {timed.seconds.value_or(std::numeric_limits<std::int64_t>::max()), order};
}

std::vector<Timed> TimedOf(const std::vector<results::Attempt>& attempts, std::string_view test) {
  std::vector<Timed> timed;
  for (const results::Attempt& attempt : attempts) {
    if (attempt.test == test) timed.push_back({&attempt, SecondsOf(attempt.time), timed.size()});
  }
  return timed;
}

// The latest untaken start not later than `finish`; of starts at one second, the one
// written last.
Timed* StartOf(std::vector<Timed>& starts, const Timed& finish) {
  if (!finish.seconds) return nullptr;
  Timed* found = nullptr;
  for (Timed& start : starts) {
    if (start.taken || !start.seconds || *start.seconds > *finish.seconds) continue;
    if (found == nullptr || *start.seconds >= *found->seconds) found = &start;
  }
  return found;
}

std::vector<PairedAttempt> PairsOfTest(const std::vector<results::Attempt>& startList,
                                       const std::vector<results::Attempt>& finishList,
                                       std::string_view test) {
  std::vector<Timed> starts = TimedOf(startList, test);
  std::vector<std::pair<SortKey, PairedAttempt>> keyed;
  for (const Timed& finish : TimedOf(finishList, test)) {
    Timed* start = StartOf(starts, finish);
    if (start == nullptr) {
      keyed.push_back({KeyOf(finish, starts.size()), {std::nullopt, *finish.attempt}});
      continue;
    }
    start->taken = true;
    keyed.push_back({KeyOf(*start, start->order), {*start->attempt, *finish.attempt}});
  }
  for (const Timed& start : starts) {
    if (!start.taken) keyed.push_back({KeyOf(start, start.order), {*start.attempt, std::nullopt}});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PairedAttempt> pairs;
  for (auto& [key, pair] : keyed) pairs.push_back(std::move(pair));
  return pairs;
}

}  // namespace

std::optional<std::int64_t> SecondsOf(std::string_view time) {
  // "YYYY-MM-DDTHH:MM:SS", then "Z" or "+HH:MM" / "-HH:MM".
  if (time.size() < 20 || time[4] != '-' || time[7] != '-' || time[10] != 'T' || time[13] != ':' ||
      time[16] != ':') {
    return std::nullopt;
  }
  const auto year = Digits(time, 0, 4), month = Digits(time, 5, 2), day = Digits(time, 8, 2);
  const auto hour = Digits(time, 11, 2), minute = Digits(time, 14, 2), second = Digits(time, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
      *second > 60) {
    return std::nullopt;
  }
  std::int64_t offset = 0;
  const std::string_view zone = time.substr(19);
  if (zone != "Z") {
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':')
      return std::nullopt;
    const auto zoneHours = Digits(zone, 1, 2), zoneMinutes = Digits(zone, 4, 2);
    if (!zoneHours || !zoneMinutes || *zoneHours > 23 || *zoneMinutes > 59) return std::nullopt;
    offset = (*zoneHours * 60 + *zoneMinutes) * 60 * (zone[0] == '-' ? -1 : 1);
  }
  return DaysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second -
         offset;
}

std::vector<PairedAttempt> PairAttempts(const std::vector<results::Attempt>& starts,
                                        const std::vector<results::Attempt>& finishes) {
  std::vector<std::string> tests;
  for (const auto* list : {&starts, &finishes}) {
    for (const results::Attempt& attempt : *list) {
      if (std::find(tests.begin(), tests.end(), attempt.test) == tests.end())
        tests.push_back(attempt.test);
    }
  }
  std::vector<PairedAttempt> pairs;
  for (const std::string& test : tests) {
    for (PairedAttempt& pair : PairsOfTest(starts, finishes, test))
      pairs.push_back(std::move(pair));
  }
  return pairs;
}

}  // namespace quizfile
