/*
 * Compares two tests place by place and prints what changed, was added or was removed. Diff turns
 * each record into text and leaves two questions at one place to CompareQuestion; once one test
 * ends, the rest of the other is told as added or removed. Questions are never realigned, so one
 * inserted at the front can make every later place show as changed.
 */
#include <CLI/CLI.hpp>

#include <iostream>

#include "quizfile/commands/commands.h"
#include "quizfile/commands/printedoutput.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/model/pairreader.h"
#include "quizfile/model/recordtext.h"

namespace quizfile {
namespace {

void ShowChange(std::ostream& out, const std::string& before, const std::string& after) {
  out << "  < " << before << "\n  > " << after << '\n';
}

// What differs between two questions at the same place; false when nothing does.
bool CompareQuestion(std::uint64_t number, const TextQuestion& before, const TextQuestion& after,
                     const std::string& beforeKey, const std::string& afterKey, std::ostream& out) {
  bool differ = false;
  // Notes a difference and goes on, so one question can have several parts printed.
  auto part = [&](const std::string& name, const std::string& a, const std::string& b) {
    if (a == b) return;
    differ = true;
    out << Format(Tr("changed {}: {}"), {std::to_string(number), name}) << '\n';
    ShowChange(out, a, b);
  };
  part(PartName(0), before.question, after.question);
  // The count comes from `before`, so `after` must have at least as many options.
  for (std::size_t i = 0; i < before.options.size(); ++i) {
    part(PartName(static_cast<int>(i) + 1), before.options[i], after.options[i]);
  }
  part(Tr("the key"), beforeKey, afterKey);
  return differ;
}

// `answer` counts from 1, so 2 gives options[1], and 0 falls back to the key's own text. Comparing
// texts means that moving the right option elsewhere does not show as a changed key.
std::string KeyOf(const TextQuestion& text) {
  return text.answer > 0 ? text.options[static_cast<std::size_t>(text.answer) - 1] : text.key;
}

}  // namespace

// Both pairs are walked side by side, one question of each at a time.
int Diff(const std::string& before, const std::string& after, std::ostream& out) {
  PairReader first(before);
  PairReader second(after);
  const testfiles::QuestionRecord* question = nullptr;
  const testfiles::AnswerKeyRecord* key = nullptr;
  bool differ = false;
  std::uint64_t number = 0;
  for (;;) {
    const bool inFirst = first.Next(question, key);
    const TextQuestion a = inFirst ? ToText(*question, *key) : TextQuestion{};
    // Both readers set the same two pointers, so the first test's record has to be turned into
    // text before this call.
    const bool inSecond = second.Next(question, key);
    const TextQuestion b = inSecond ? ToText(*question, *key) : TextQuestion{};
    if (!inFirst && !inSecond) break;
    ++number;
    if (inFirst && inSecond) {
      // The call stands left of || so that it always runs; after `differ ||` it would be skipped,
      // and its changes not printed, once anything differed.
      differ = CompareQuestion(number, a, b, KeyOf(a), KeyOf(b), out) || differ;
    } else if (inSecond) {
      differ = true;
      out << Format(Tr("added {}: {}"), {std::to_string(number), b.question}) << '\n';
    } else {
      differ = true;
      out << Format(Tr("removed {}: {}"), {std::to_string(number), a.question}) << '\n';
    }
  }
  return differ ? kFindings : kAllWell;
}

namespace {

CommandRun DiffOptions(CLI::App& command) {
  auto tests = std::make_shared<std::vector<std::string>>();
  // Exactly two names are required, which is what lets the run index 0 and 1 unchecked.
  command.add_option("TEST", *tests, Tr("The two tests"))->required()->expected(2);
  return [tests] {
    return PrintingTo(std::cout, [&] { return Diff((*tests)[0], (*tests)[1], std::cout); });
  };
}

}  // namespace

Command DiffCommand() {
  return {"diff", Marked("Compare two tests question by question"), DiffOptions};
}

}  // namespace quizfile
