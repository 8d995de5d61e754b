// Which finish of an exam belongs to which start, when the helper's records carry no mark
// tying them: by time, the latest start not yet taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quizfile/commands/attemptpairs.h"

namespace {

using quizfile::PairAttempts;
using quizfile::SecondsOf;
using results::Attempt;

// "test@time", as the helper's lines would hold them.
std::vector<Attempt> Lines(const std::vector<std::string>& marks) {
  std::vector<Attempt> attempts;
  for (const std::string& mark : marks) {
    Attempt attempt;
    // Both halves hang on the first '@': "a@yesterday" gives the test "a" and the time
    // "yesterday". A mark without one would land whole in both fields, since npos + 1 wraps round
    // to 0, so each mark below carries an '@'.
    attempt.test = mark.substr(0, mark.find('@'));
    attempt.time = mark.substr(mark.find('@') + 1);
    attempts.push_back(attempt);
  }
  return attempts;
}

// Each pair as "start -> finish", "-" for a side that is not there.
std::vector<std::string> Shown(const std::vector<quizfile::PairedAttempt>& pairs) {
  std::vector<std::string> shown;
  for (const auto& pair : pairs) {
    // The conditional gives a std::string even for "-", because its other branch is one, so the +
    // after it joins texts.
    shown.push_back((pair.start ? pair.start->test + "@" + pair.start->time : "-") + " -> " +
                    (pair.finish ? pair.finish->test + "@" + pair.finish->time : "-"));
  }
  return shown;
}

struct PairingCase {
  const char* what;
  std::vector<std::string> starts;
  std::vector<std::string> finishes;
  // Order counts here. The expected pairs run by the instant of the start, or of the finish where
  // there is no start, and a start whose time cannot be read comes last.
  std::vector<std::string> pairs;
};

TEST(AttemptPairs, EachFinishTakesTheLatestStartBeforeIt) {
  // The case of two zones works out in UTC as starts at 23:50 the day before and at 00:10, and a
  // finish at 00:20, so the second start takes the finish. Compared as text, 02:50 would seem
  // later than the finish and the order would turn round.
  const std::vector<PairingCase> cases = {
      {"one attempt",
       {"a@2026-09-01T09:00:00+03:00"},
       {"a@2026-09-01T09:20:00+03:00"},
       {"a@2026-09-01T09:00:00+03:00 -> a@2026-09-01T09:20:00+03:00"}},
      {"quit and began again: the older start stays unfinished",
       {"a@2026-09-01T09:00:00+03:00", "a@2026-09-01T09:05:00+03:00"},
       {"a@2026-09-01T09:20:00+03:00"},
       {"a@2026-09-01T09:00:00+03:00 -> -",
        "a@2026-09-01T09:05:00+03:00 -> a@2026-09-01T09:20:00+03:00"}},
      {"finished, then began again and quit",
       {"a@2026-09-01T09:00:00+03:00", "a@2026-09-01T09:30:00+03:00"},
       {"a@2026-09-01T09:20:00+03:00"},
       {"a@2026-09-01T09:00:00+03:00 -> a@2026-09-01T09:20:00+03:00",
        "a@2026-09-01T09:30:00+03:00 -> -"}},
      {"two attempts in turn",
       {"a@2026-09-01T09:00:00+03:00", "a@2026-09-01T09:30:00+03:00"},
       {"a@2026-09-01T09:20:00+03:00", "a@2026-09-01T09:50:00+03:00"},
       {"a@2026-09-01T09:00:00+03:00 -> a@2026-09-01T09:20:00+03:00",
        "a@2026-09-01T09:30:00+03:00 -> a@2026-09-01T09:50:00+03:00"}},
      {"quit and began again in one second: the later start is the finished one",
       {"a@2026-09-01T09:00:00Z", "a@2026-09-01T09:00:00Z"},
       {"a@2026-09-01T09:00:40Z"},
       {"a@2026-09-01T09:00:00Z -> -", "a@2026-09-01T09:00:00Z -> a@2026-09-01T09:00:40Z"}},
      {"finished in the second it began",
       {"a@2026-09-01T09:00:00Z"},
       {"a@2026-09-01T09:00:00Z"},
       {"a@2026-09-01T09:00:00Z -> a@2026-09-01T09:00:00Z"}},
      {"times in two zones compare as instants (a clock moved back an hour)",
       {"a@2026-10-25T02:50:00+03:00", "a@2026-10-25T02:10:00+02:00"},
       {"a@2026-10-25T02:20:00+02:00"},
       {"a@2026-10-25T02:50:00+03:00 -> -",
        "a@2026-10-25T02:10:00+02:00 -> a@2026-10-25T02:20:00+02:00"}},
      {"tests apart: a start of one test is never another's",
       {"a@2026-09-01T09:00:00Z", "b@2026-09-01T09:10:00Z"},
       {"a@2026-09-01T09:30:00Z"},
       {"a@2026-09-01T09:00:00Z -> a@2026-09-01T09:30:00Z", "b@2026-09-01T09:10:00Z -> -"}},
      {"a finish with no start before it",
       {"a@2026-09-01T10:00:00Z"},
       {"a@2026-09-01T09:30:00Z"},
       {"- -> a@2026-09-01T09:30:00Z", "a@2026-09-01T10:00:00Z -> -"}},
      {"a finish with no start at all",
       {},
       {"a@2026-09-01T09:30:00Z"},
       {"- -> a@2026-09-01T09:30:00Z"}},
      {"a time that is no time pairs with nothing",
       {"a@yesterday"},
       {"a@2026-09-01T09:30:00Z"},
       {"- -> a@2026-09-01T09:30:00Z", "a@yesterday -> -"}},
  };
  for (const PairingCase& c : cases) {
    // The whole list is compared, so a lost, doubled or misplaced pair fails too. EXPECT lets the
    // remaining cases run after a failure, and the case's words tell which one it was.
    EXPECT_EQ(Shown(PairAttempts(Lines(c.starts), Lines(c.finishes))), c.pairs) << c.what;
  }
}

TEST(AttemptPairs, ReadsTheTimesTheProgramsWrite) {
  EXPECT_EQ(SecondsOf("1970-01-01T00:00:00Z"), 0);
  EXPECT_EQ(SecondsOf("2026-09-01T09:15:00+03:00"), SecondsOf("2026-09-01T06:15:00Z"));
  // A fixed number anchors the scale, which comparing two results of SecondsOf cannot do: 20697
  // days make 1788220800 seconds, and 6 hours 15 minutes add 22500.
  EXPECT_EQ(SecondsOf("2026-09-01T06:15:00Z"), 1788243300);
  EXPECT_EQ(SecondsOf("2024-02-29T12:00:00-05:30"), SecondsOf("2024-02-29T17:30:00Z"));
  // Zero is a real time, the epoch checked above, so a text that cannot be read must give nullopt
  // and not 0. Among these are a missing zone, a zone without its colon, a month 13, an hour 25
  // and a character left over after a complete time.
  for (const char* wrong :
       {"", "2026-09-01", "2026-09-01T09:15:00", "2026-13-01T09:15:00Z", "2026-09-01T25:15:00Z",
        "2026-09-01T09:15:00+0300", "2026-09-01 09:15:00Z", "2026-09-01T09:15:00+03:00x",
        "2026-09-01T09:1a:00Z"}) {
    EXPECT_EQ(SecondsOf(wrong), std::nullopt) << wrong;
  }
}

}  // namespace
