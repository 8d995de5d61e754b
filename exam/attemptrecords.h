// What the exam helper keeps of each attempt in the results folder: its start, in the
// folder "started" (one file per student, in the results' own line), counted against the
// attempts allowed; and the finished attempt, in the results themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "results/attempt.h"
#include "results/resultslog.h"

namespace exam {

using results::kStartsFolder;

// Records the start of an attempt at `test` of `questions` questions for the account
// running, unless `allowed` starts of that test are recorded already (then false). The
// count and the record are made under a lock, so two windows of one student cannot both
// take the last attempt. Throws results::NotSaved.
bool RecordStart(const std::string& resultsFolder, const std::string& test, std::int64_t questions,
                 std::optional<int> allowed);

// Records the finished attempt; 0, or the code it was not kept with.
std::int32_t RecordFinish(const std::string& resultsFolder, results::Attempt attempt);

// The time now, ISO 8601 with the zone's offset, as "2026-09-01T09:15:00+03:00".
std::string TimeNow();

}  // namespace exam
