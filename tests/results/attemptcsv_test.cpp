// The results file as text: each attempt one line that reads back as it was written,
// whatever its names hold, and the lines that are no attempt named by their numbers.
#include "results/attemptcsv.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace {

using results::Attempt;
using results::AttemptLine;
using results::kHeaderLine;
using results::ReadResultsText;

// The login is always "ivanov", and the tests below hand the same login to ReadResultsText,
// because a line with another login is counted as damaged. The numbers are fixed at score 7,
// answered 9, questions 10.
Attempt Sample(std::string fullName, std::string test) {
  return {"2026-09-01T09:15:00+03:00",
          "ivanov",
          std::move(fullName),
          "class-3",
          std::move(test),
          7,
          9,
          10};
}

// Compared field by field with EXPECT, so one failure names the field that differs and the rest
// are still checked.
void ExpectSame(const Attempt& read, const Attempt& written) {
  EXPECT_EQ(read.time, written.time);
  EXPECT_EQ(read.login, written.login);
  EXPECT_EQ(read.fullName, written.fullName);
  EXPECT_EQ(read.computer, written.computer);
  EXPECT_EQ(read.test, written.test);
  EXPECT_EQ(read.score, written.score);
  EXPECT_EQ(read.answered, written.answered);
  EXPECT_EQ(read.questions, written.questions);
}

TEST(AttemptCsv, ALineHoldsEveryFieldQuotedAndTheNumbersBare) {
  EXPECT_EQ(AttemptLine(Sample("Иванов Иван", "Алгебра")),
            "\"2026-09-01T09:15:00+03:00\",\"ivanov\",\"Иванов Иван\",\"class-3\","
            "\"Алгебра\",7,9,10\n");
  EXPECT_EQ(kHeaderLine, "time,login,full_name,computer,test,score,answered,questions\n");
}

TEST(AttemptCsv, NamesWithCommasQuotesAndLineBreaksCannotMakeALineOfTheirOwn) {
  // If the break inside the name ended the record, what follows it would read as eight well-formed
  // fields for ivanov with a score of 99. The quotes inside the name have to be escaped as well,
  // or the first of them would close the field early.
  const Attempt forged =
      Sample("Иванов, \"Ваня\"\n\"x\",\"ivanov\",\"\",\"\",\"\",99,99,99", "тест,\r\n10");
  const Attempt plain = Sample("Петров", "Алгебра");
  const std::string text = std::string(kHeaderLine) + AttemptLine(forged) + AttemptLine(plain);
  const results::ResultsFileContent content = ReadResultsText(text, "ivanov");
  ASSERT_EQ(content.attempts.size(), 2u);
  EXPECT_TRUE(content.damagedLines.empty());
  ExpectSame(content.attempts[0].attempt, forged);
  EXPECT_EQ(content.attempts[0].line, 2u);
  ExpectSame(content.attempts[1].attempt, plain);
  EXPECT_EQ(content.attempts[1].line, 5u) << "the line after the two breaks inside the first";
}

struct DamagedCase {
  const char* what;
  const char* line;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.what; }

class DamagedLine : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedLine, IsNamedAndTheLinesAroundItStillRead) {
  const std::string good = AttemptLine(Sample("Иванов", "Алгебра"));
  const std::string text = std::string(kHeaderLine) + good + GetParam().line + "\n" + good;
  const results::ResultsFileContent content = ReadResultsText(text, "ivanov");
  EXPECT_EQ(content.damagedLines, std::vector<std::size_t>{3});
  ASSERT_EQ(content.attempts.size(), 2u);
  EXPECT_EQ(content.attempts[1].line, 4u);
}

// The rows are variations on one good line, "t","ivanov","И","pc","тест",7,9,10, so a failure
// points at the rule its row breaks. The petrov row is well formed and fails by its login alone.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedLine,
    testing::Values(
        DamagedCase{"TooFewFields", "\"t\",\"ivanov\",\"И\",\"pc\",\"тест\",7,9"},
        DamagedCase{"TooManyFields", "\"t\",\"ivanov\",\"И\",\"pc\",\"тест\",7,9,10,1"},
        DamagedCase{"ScoreNotANumber", "\"t\",\"ivanov\",\"И\",\"pc\",\"тест\",семь,9,10"},
        DamagedCase{"NegativeCount", "\"t\",\"ivanov\",\"И\",\"pc\",\"тест\",-7,9,10"},
        DamagedCase{"TextAfterAClosingQuote", "\"t\"x,\"ivanov\",\"И\",\"pc\",\"тест\",7,9,10"},
        DamagedCase{"AnotherAccountsLogin", "\"t\",\"petrov\",\"П\",\"pc\",\"тест\",10,10,10"},
        DamagedCase{"NoTime", "\"\",\"ivanov\",\"И\",\"pc\",\"тест\",7,9,10"},
        DamagedCase{"HalfALine", "\"2026-09-01T09:15:00+03:00\",\"iva"}),
    support::CaseName());

TEST(AttemptCsv, AQuoteLeftOpenIsReadAsLinesOfTheirOwn) {
  const std::string good = AttemptLine(Sample("Иванов", "Алгебра"));
  const results::ResultsFileContent content =
      ReadResultsText(good + "\"2026\",\"ivanov\",\"Ива\nнов\n" + good, "ivanov");
  EXPECT_EQ(content.attempts.size(), 2u);
  EXPECT_EQ(content.damagedLines, (std::vector<std::size_t>{2, 3}));
}

TEST(AttemptCsv, BlankLinesAndAFileWithoutItsHeaderAreNoDamage) {
  const std::string good = AttemptLine(Sample("Иванов", "Алгебра"));
  const results::ResultsFileContent content = ReadResultsText(good + "\n" + good, "ivanov");
  EXPECT_EQ(content.attempts.size(), 2u);
  EXPECT_TRUE(content.damagedLines.empty());
  EXPECT_EQ(content.attempts[1].line, 3u);
}

}  // namespace
