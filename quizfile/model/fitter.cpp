#include "quizfile/model/fitter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "quizfile/model/codepage.h"
#include "quizfile/model/keymatch.h"
#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

// Where the `column`th character (1-based) of a text that starts at `start` stands in
// the input: a text over several lines goes on at the start of the next one.
TextPlace PlaceWithin(std::string_view text, std::size_t column, TextPlace start) {
  if (start.column == 0) return {start.line, 0};
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) == 0x80U) continue;
    if (++characters == column) return start;
    if (text[i] == '\n') {
      ++start.line;
      start.column = 1;
    } else {
      ++start.column;
    }
  }
  return start;
}

// One text's Windows-1251 bytes, or nothing with the reason reported at `place`.
constexpr int kKeyPart = -1;  // the key's text, beside PartName's question and options

std::string NameOf(int part) { return part == kKeyPart ? Tr("the key") : PartName(part); }

// `part` is named only when something is wrong: nearly every text is right.
std::optional<std::string> Encode(const std::string& text, int part, TextPlace place,
                                  const FitOptions& options, std::vector<TextProblem>& problems) {
  // A record would hold it, but no text format of ours carries it back.
  if (text.find('\0') != std::string::npos) {
    problems.push_back({Format(Tr("{} holds a NUL character (U+0000)"), {NameOf(part)}), place});
    return std::nullopt;
  }
  const Encoded encoded = ToCp1251(text);
  if (encoded.brokenUtf8) {
    problems.push_back({Format(Tr("{} is not valid UTF-8"), {NameOf(part)}), place});
    return std::nullopt;
  }
  if (encoded.firstUnmappable && !options.replaceUnmappable) {
    const Unmappable& first = *encoded.firstUnmappable;
    const TextPlace at = PlaceWithin(text, first.column, place);
    const std::vector<std::string> what = {NameOf(part), first.character,
                                           CodePointName(first.character)};
    problems.push_back({at.column != 0
                            ? Format(Tr("{}: the character {} ({}) is not in Windows-1251"),
                                     {what[0], what[1], what[2]})
                            : Format(Tr("{}: the character {} ({}), character {} of the text, is "
                                        "not in Windows-1251"),
                                     {what[0], what[1], what[2], std::to_string(first.column)}),
                        at});
    return std::nullopt;
  }
  if (encoded.bytes.size() > testfiles::TextSlot::kCapacity) {
    problems.push_back({Format(Tr("{} is {} bytes long in Windows-1251; at most 255 fit"),
                               {NameOf(part), std::to_string(encoded.bytes.size())}),
                        place});
    return std::nullopt;
  }
  return encoded.bytes;
}

// The key's bytes: the chosen option's, or the key text where it may stand alone. The
// runner compares texts, so a right option whose text another option shares makes both
// right: that is no single right option either.
std::optional<std::string> KeyBytes(const TextQuestion& text,
                                    const std::vector<std::string>& encoded,
                                    const FitOptions& options, std::vector<TextProblem>& problems) {
  if (text.answer > static_cast<int>(encoded.size())) {
    problems.push_back(
        {Format(Tr("the answer {} names no option"), {std::to_string(text.answer)}), {}});
    return std::nullopt;
  }
  std::optional<std::string> key = text.answer > 0
                                       ? encoded[static_cast<std::size_t>(text.answer) - 1]
                                       : Encode(text.key, kKeyPart, {}, options, problems);
  if (!key) return std::nullopt;
  const KeyMatch matching = KeyMatch::Of(*key, encoded);
  if (matching.TheOne() != 0 || options.keepUnanswerable) return key;
  const std::string& keyText =
      text.answer > 0 ? text.options[static_cast<std::size_t>(text.answer) - 1] : text.key;
  // One wording of the key's trouble, here with the key's text beside it.
  problems.push_back({Format(Tr("{}: \"{}\""), {KeyMatchProblem(matching), keyText}), {}});
  return std::nullopt;
}

}  // namespace

std::optional<FittedQuestion> Fit(const TextQuestion& text, const FitOptions& options,
                                  Report& report) {
  std::vector<TextProblem> problems = text.problems;
  const bool refused = !problems.empty();
  if (!refused && text.options.size() == 1) {
    problems.push_back({Tr("one option; a question needs exactly three"), {}});
  } else if (!refused && text.options.size() != testfiles::kOptionCount) {
    problems.push_back({Format(Tr("{} options; a question needs exactly three"),
                               {std::to_string(text.options.size())}),
                        {}});
  }
  std::vector<std::string> encoded;
  const std::optional<std::string> question =
      Encode(text.question, 0, text.PlaceOf(0), options, problems);
  for (std::size_t i = 0; i < text.options.size(); ++i) {
    const std::optional<std::string> option =
        Encode(text.options[i], static_cast<int>(i) + 1, text.PlaceOf(i + 1), options, problems);
    encoded.push_back(option.value_or(std::string()));
  }
  const std::optional<std::string> key =
      problems.empty() ? KeyBytes(text, encoded, options, problems) : std::nullopt;
  // The reader's problems come before the fitter's, which may stand on earlier lines.
  std::stable_sort(problems.begin(), problems.end(),
                   [&](const TextProblem& a, const TextProblem& b) {
                     const std::size_t lineA = a.at.line != 0 ? a.at.line : text.line;
                     const std::size_t lineB = b.at.line != 0 ? b.at.line : text.line;
                     return lineA != lineB ? lineA < lineB : a.at.column < b.at.column;
                   });
  for (const TextProblem& problem : problems) {
    const bool placed = problem.at.line != 0;
    report.Problem(placed ? problem.at.line : text.line, placed ? problem.at.column : 0,
                   problem.message);
  }
  if (!problems.empty() || !question || !key) return std::nullopt;

  FittedQuestion fitted;
  fitted.line = text.line;
  fitted.notes = text.notes;
  if (text.question.empty()) fitted.notes.emplace_back(Tr("the question is empty"));
  for (std::size_t i = 0; i < text.options.size(); ++i) {
    if (text.options[i].empty())
      fitted.notes.push_back(Format(Tr("option {} is empty"), {std::to_string(i + 1)}));
  }
  fitted.question.Question.Store(*question);
  fitted.question.Answer1.Store(encoded[0]);
  fitted.question.Answer2.Store(encoded[1]);
  fitted.question.Answer3.Store(encoded[2]);
  fitted.key.CorrectAnswer.Store(*key);
  return fitted;
}

void TellNotes(const FittedQuestion& fitted, Report& report) {
  for (const std::string& note : fitted.notes) report.Note(fitted.line, note);
}

}  // namespace quizfile
