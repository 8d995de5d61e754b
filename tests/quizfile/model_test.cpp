// Key matching and the records as text: which options a key names, byte for byte, and
// what a question whose key names no single option becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quizfile/model/keymatch.h"
#include "quizfile/model/recordtext.h"

namespace {

// Checks how a stored key is matched to the three options of its question, and what the text form
// of a record says when the match is not a single one. Make builds the pair of records both tests
// start from. The first test goes through matches of none, one and several options, and the second
// follows the result into Stored and ToText.
struct Records {
  testfiles::QuestionRecord question{};
  testfiles::AnswerKeyRecord key{};
};

// Reads options[0] to options[2] unchecked, so callers must pass at least three. The key is stored
// as a text of its own, which lets a test give one that equals no option.
Records Make(const std::vector<std::string>& options, const std::string& key) {
  Records records;
  records.question.Question.Store("Q");
  records.question.Answer1.Store(options[0]);
  records.question.Answer2.Store(options[1]);
  records.question.Answer3.Store(options[2]);
  records.key.CorrectAnswer.Store(key);
  return records;
}

TEST(KeyMatch, NamesTheOptionsEqualToTheKeyByteForByte) {
  struct Case {
    std::vector<std::string> options;
    std::string key;
    std::vector<int> numbers;
    int theOne;
    std::string problem;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, "b", {2}, 2, ""},
      {{"a", "b", "c"}, "c", {3}, 3, ""},
      {{"a", "b", "c"}, "B", {}, 0, "the key matches no option"},
      {{"a", "b", "c"}, "b ", {}, 0, "the key matches no option"},
      {{"a", "a", "c"}, "a", {1, 2}, 0, "the key matches options 1 and 2"},
      {{"x", "x", "x"}, "x", {1, 2, 3}, 0, "the key matches options 1, 2 and 3"},
      {{"", "b", ""}, "", {1, 3}, 0, "the key matches options 1 and 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Records records = Make(c.options, c.key);
    const quizfile::KeyMatch match = quizfile::MatchKey(records.question, records.key);
    EXPECT_EQ(match.Numbers(), c.numbers);
    // TheOne is 0 both when nothing matches and when several options do, so None and Numbers are
    // needed to tell {} from {1, 2}.
    EXPECT_EQ(match.TheOne(), c.theOne);
    EXPECT_EQ(match.None(), c.numbers.empty());
    // Rows with exactly one match have no problem text, and KeyMatchProblem is not called for
    // them.
    if (!c.problem.empty()) {
      EXPECT_EQ(quizfile::KeyMatchProblem(match), c.problem);
    }
    // Texts from the import side match alike.
    EXPECT_EQ(quizfile::KeyMatch::Of(c.key, c.options).Numbers(), c.numbers);
  }
}

TEST(RecordText, TheKeysOwnTextStandsWhereItNamesNoSingleOption) {
  const Records one = Make({"a", "b", "c"}, "c");
  EXPECT_EQ(quizfile::Stored(one.question, one.key).answer, 3);
  const quizfile::TextQuestion text = quizfile::ToText(one.question, one.key);
  EXPECT_EQ(text.answer, 3);
  EXPECT_EQ(text.key, "");
  EXPECT_EQ(text.options, (std::vector<std::string>{"a", "b", "c"}));

  // Options 1 and 2 both equal "a", so the answer number falls to 0 and the key's text is kept in
  // its place; in the record above it, answer 3 leaves the key empty.
  const Records stale = Make({"a", "a", "c"}, "a");
  EXPECT_EQ(quizfile::Stored(stale.question, stale.key).answer, 0);
  EXPECT_EQ(quizfile::Stored(stale.question, stale.key).key, "a");
  EXPECT_EQ(quizfile::ToText(stale.question, stale.key).key, "a");
}

}  // namespace
