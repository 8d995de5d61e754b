#include <CLI/CLI.hpp>

#include <iostream>

#include "quizfile/commands/commands.h"
#include "quizfile/commands/printedoutput.h"
#include "quizfile/messages/messages.h"
#include "quizfile/messages/messagesink.h"
#include "quizfile/messages/trouble.h"
#include "quizfile/model/keymatch.h"
#include "quizfile/model/pairreader.h"
#include "quizfile/model/recordtext.h"

namespace quizfile {

// Texts are printed as they stand, so that what is shown is what the runner shows.
int Show(const std::string& testName, std::ostream& out) {
  PairReader pair(testName);
  const testfiles::QuestionRecord* question = nullptr;
  const testfiles::AnswerKeyRecord* key = nullptr;
  for (std::size_t number = 1; pair.Next(question, key); ++number) {
    const TextQuestion text = ToText(*question, *key);
    out << number << ". " << text.question << '\n';
    for (std::size_t i = 0; i < text.options.size(); ++i) {
      out << "   " << i + 1 << ") " << text.options[i] << '\n';
    }
    if (text.answer != 0) {
      out << "   " << Format(Tr("key: {}"), {std::to_string(text.answer)}) << "\n\n";
    } else {
      out << "   " << Format("{}: {}", {KeyMatchProblem(MatchKey(*question, *key)), text.key}) << "\n\n";
    }
  }
  const PairTail tail = pair.Finish();
  if (tail.Empty()) return kAllWell;
  Messages().Say(Format(Tr("{}: the two files do not end together; quizfile check tells more"), {testName}));
  return kFindings;
}

namespace {

CommandRun ShowOptions(CLI::App& command) {
  auto test = std::make_shared<std::vector<std::string>>();
  command.add_option("TEST", *test, Tr("The test (its questions file)"))->required()->expected(1);
  return [test] { return PrintingTo(std::cout, [&] { return Show(test->front(), std::cout); }); };
}

}  // namespace

Command ShowCommand() { return {"show", Marked("Print every question, its options and its key"), ShowOptions}; }

}  // namespace quizfile
