// Export then import gives back every text and key byte for byte, over the sample test
// and over generated tests of random Windows-1251 texts of every length.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "tests/support/casename.h"
#include "quizfile/commands/commands.h"
#include "tests/quizfile/quizfiletesting.h"
#include "tests/support/tempfolder.h"

namespace {

using quizfile::FormatName;
using quizfiletesting::RawQuestion;

// Makes a random text fit what a format can carry; the rest of it stays random.
using Fitting = void (*)(std::string& text, bool isQuestion);

void AsIs(std::string&, bool) {}

void ForAiken(std::string& text, bool isQuestion) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = 'n';
  }
  if (text.size() < (isQuestion ? 2 : 1)) text.resize(isQuestion ? 2 : 1, 'q');
  if (std::string_view(" \t\v").find(text.front()) != std::string_view::npos) text.front() = 'b';
  if (std::string_view(" \t\v").find(text.back()) != std::string_view::npos) text.back() = 'b';
  // A question line that Moodle would take for an option or the ANSWER line.
  if (isQuestion && (text[1] == ')' || text[1] == '.' || text.starts_with("ANSWER:")))
    text[1] = 'q';
}

void ForGift(std::string& text, bool isQuestion) {
  for (char& c : text) {
    if (c == '\r') c = 'r';
    if (c == '>') c = 'g';
  }
  const std::string ends = " \t\n\r";
  if (!text.empty() && ends.find(text.front()) != std::string::npos) text.front() = 'x';
  if (!text.empty() && ends.find(text.back()) != std::string::npos) text.back() = 'x';
  if (!text.empty() && std::string("%/[$").find(text.front()) != std::string::npos)
    text.front() = 'y';
  // A question over two lines, as GIFT carries it.
  if (isQuestion && text.size() > 2) text[text.size() / 2] = '\n';
}

void ForMoodleXml(std::string& text, bool) {
  // XML 1.0 has no other control characters; Moodle trims every text.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = 'c';
  }
  const std::string ends = " \t\n\r";
  if (!text.empty() && ends.find(text.front()) != std::string::npos) text.front() = 'x';
  if (!text.empty() && ends.find(text.back()) != std::string::npos) text.back() = 'x';
}

struct Generator {
  std::mt19937 random;
  bool keysMayMissOrRepeat;
  Fitting fitting;

  std::string Text(bool isQuestion) {
    std::uniform_int_distribution<int> lengths(0, 255);
    std::uniform_int_distribution<int> bytes(0, 255);
    // Both ends of the length range come up often, not by luck.
    const int pick = lengths(random);
    const std::size_t length = pick < 8 ? 0 : pick > 247 ? 255 : static_cast<std::size_t>(pick);
    std::string text;
    while (text.size() < length) {
      const char c = static_cast<char>(bytes(random));
      // Import refuses a NUL, which no text format brings back.
      if (c != '\0') text.push_back(c);
    }
    fitting(text, isQuestion);
    return text;
  }

  RawQuestion Question() {
    RawQuestion raw;
    raw.question = Text(true);
    for (std::string& option : raw.options) option = Text(false);
    const int kind = std::uniform_int_distribution<int>(0, 3)(random);
    if (keysMayMissOrRepeat && kind == 0) {
      raw.key = Text(false);
      return raw;
    }
    if (keysMayMissOrRepeat && kind == 1) {
      raw.options[2] = raw.options[0];
      raw.key = raw.options[0];
      return raw;
    }
    while (raw.options[0] == raw.options[1] || raw.options[1] == raw.options[2] ||
           raw.options[0] == raw.options[2]) {
      raw.options[1] = Text(false);
      raw.options[2] = Text(false);
    }
    raw.key = raw.options[static_cast<std::size_t>(kind % 3)];
    return raw;
  }
};

struct RoundTripCase {
  const char* name;
  FormatName format;
  bool keepUnanswerable;  // keys that match no option, or several, are part of the test
  Fitting fitting;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public support::InTempFolder,
                  public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  // Exports `testName`, imports the text as "copy", and gives the copy back.
  std::vector<RawQuestion> ThroughText(const std::string& testName) {
    const RoundTripCase& c = GetParam();
    std::ostringstream text;
    EXPECT_EQ(quizfile::Export({testName, {c.format, false}, false, ""}, text), 0);
    quizfile::ImportRequest request;
    request.input = "-";
    request.testName = "copy";
    request.format = c.format;
    request.force = true;
    request.fit.keepUnanswerable = c.keepUnanswerable;
    std::istringstream in(text.str());
    EXPECT_EQ(quizfile::Import(request, in), 0);
    EXPECT_TRUE(quizfiletesting::UnusedBytesAreZero("copy"));
    return quizfiletesting::ReadTest("copy");
  }
};

TEST_P(RoundTrip, SampleTestComesBackTextForText) {
  const std::filesystem::path sample =
      std::filesystem::path(QUIZ_SOURCE_DIR) / "examples" / "Образец";
  std::filesystem::copy_file(sample, "sample");
  std::filesystem::copy_file(sample.string() + "_1", "sample_1");
  EXPECT_EQ(ThroughText("sample"), quizfiletesting::ReadTest("sample"));
}

TEST_P(RoundTrip, RandomTestsComeBackByteForByte) {
  const RoundTripCase& c = GetParam();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Generator generator{std::mt19937(seed), c.keepUnanswerable, c.fitting};
    std::vector<RawQuestion> questions;
    for (int i = 0; i < 40; ++i) questions.push_back(generator.Question());
    quizfiletesting::WriteTest("random", questions);
    EXPECT_EQ(ThroughText("random"), questions);
  }
}

const RoundTripCase kRoundTrips[] = {
    {"json with unanswerable keys", FormatName::Json, true, AsIs},
    {"json", FormatName::Json, false, AsIs},
    {"csv", FormatName::Csv, false, AsIs},
    {"aiken", FormatName::Aiken, false, ForAiken},
    {"gift", FormatName::Gift, false, ForGift},
    {"moodle xml", FormatName::MoodleXml, false, ForMoodleXml},
};
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::ValuesIn(kRoundTrips), support::CaseName());

}  // namespace
