#include <iostream>

#include "quizfile/commands/commands.h"
#include "quizfile/model/keymatch.h"
#include "quizfile/messages/messages.h"
#include "quizfile/model/pairreader.h"
#include "quizfile/messages/trouble.h"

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
    const std::vector<int> matching = MatchingOptions(*question, *key);
    if (matching.size() == 1) {
      out << "   " << Format(Tr("key: {}"), {std::to_string(matching.front())}) << "\n\n";
    } else if (matching.empty()) {
      out << "   " << Format(Tr("key matches no option: {}"), {text.key}) << "\n\n";
    } else {
      out << "   " << Format(Tr("key matches options {}: {}"), {NumberList(matching), text.key})
          << "\n\n";
    }
  }
  const PairTail tail = pair.Finish();
  if (tail.Empty()) return kAllWell;
  std::cerr << Format(Tr("{}: the two files do not end together; quizfile check tells more"),
                      {testName})
            << '\n';
  return kFindings;
}

}  // namespace quizfile
