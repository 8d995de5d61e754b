// Each format's reader and the checker together, over a table of inputs: the questions
// that come out, or the messages with their line numbers.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/casename.h"
#include "testfiles/cp1251.h"
#include "quizfile/model/fitter.h"
#include "quizfile/formats/aiken.h"
#include "quizfile/formats/format.h"
#include "tests/quizfile/quizfiletesting.h"

namespace {

using quizfile::AnswerReading;
using quizfile::FitOptions;
using quizfile::FormatName;
using quizfile::ReadingOptions;
using quizfiletesting::Imported;
using quizfiletesting::ImportText;
using quizfiletesting::RawQuestion;

// The tables spell their texts in UTF-8, but imported questions come out as Windows-1251 bytes, so
// an expected text has to pass through here before it is compared. The two CSV tables also use it
// on the input side, to build rows that arrive in Windows-1251. It runs while the tables are
// initialized, before main, so the conversion must not depend on another file's dynamically
// initialized globals.
std::string W(const std::string& utf8) { return testfiles::Cp1251FromUtf8(utf8); }

// Builds an expected question from UTF-8 texts. `right` counts from 1 and must be 1, 2 or 3: it is
// turned into an index with no check, and 0 would wrap to a huge one. Rows whose key matches no
// option, such as the stale key "d", cannot be written this way and spell out the braces instead.
RawQuestion Raw(const std::string& question, const std::array<std::string, 3>& options, int right) {
  // The key is stored as the text of the right option, not as its number: options {"a", "b", "c"}
  // with right 3 give the key "c". That is why two options with the same text make a key ambiguous
  // in the CSV rows further down.
  return {W(question),
          {W(options[0]), W(options[1]), W(options[2])},
          W(options[static_cast<std::size_t>(right - 1)])};
}

// One row of a table. Rows are filled by position, so a field added anywhere but at the end shifts
// the existing rows. The two option structs come last and have defaults, so that most rows can
// stop after the messages; a row that sets only `reading` writes {} in the place of `fit`.
struct FormatCase {
  const char* name;
  FormatName format;
  // A std::string rather than a literal pointer, because some inputs are joined from pieces and
  // one holds a NUL byte, at which a C string would end.
  std::string input;
  // Compared in order and as a whole: a refused question is simply absent, and an input with
  // nothing usable expects an empty list.
  std::vector<RawQuestion> questions;
  // The whole report as one string, each message ending in a newline, so order and wording both
  // count. Empty means that not even a note is expected. A prefix reads "in:line:" or
  // "in:line:column:", both counted from 1, or plain "in:" where a message belongs to no single
  // line.
  std::string messages;
  // Left at its default, a character outside Windows-1251 or a key that matches no option refuses
  // the question; the rows that set it show the question being kept instead.
  FitOptions fit{};
  ReadingOptions reading{};
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of FormatCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The fixture holds no state; it exists so that each table can be attached to the same test body
// by an instantiation of its own.
class FormatTable : public ::testing::TestWithParam<FormatCase> {};

// Runs once for each row of each table instantiated on FormatTable. A new format or rule therefore
// needs only rows, not another test body.
TEST_P(FormatTable, GivesTheQuestionsOrTheMessages) {
  const FormatCase& c = GetParam();
  const Imported imported = ImportText(c.format, c.input, c.fit, c.reading);
  // Both checks are EXPECT, not ASSERT, so a failing row shows the messages and the questions
  // together; an unexpected message usually explains why a question is absent.
  EXPECT_EQ(imported.messages, c.messages);
  EXPECT_EQ(imported.questions, c.questions);
}

// One byte over the limit of 255. The letter is ASCII, so it takes one byte in UTF-8 and in
// Windows-1251 alike, and the length reported is exactly 256. It must stay above the tables that
// use it, since globals of one file are initialized in the order they are written.
const std::string kLong(256, 'x');

const FormatCase kAikenCases[] = {
    {"two questions, a byte-order mark, Windows line ends, both option styles",
     FormatName::Aiken,
     "\xEF\xBB\xBF"
     "Сколько будет 2+2?\r\nA) 3\r\nB) 4\r\nC) 5\r\nANSWER: B\r\n\r\n"
     "Столица?\nA. Москва\nB. Тверь\nC. Псков\nANSWER: A\n",
     {Raw("Сколько будет 2+2?", {"3", "4", "5"}, 2),
      Raw("Столица?", {"Москва", "Тверь", "Псков"}, 1)},
     ""},
    {"two options",
     FormatName::Aiken,
     "Q\nA) a\nB) b\nANSWER: A\n\nR\nA) a\nB) b\nC) c\nANSWER: C\n",
     {Raw("R", {"a", "b", "c"}, 3)},
     "in:1: 2 options; a question needs exactly three\n"},
    {"four options",
     FormatName::Aiken,
     "\n\nQ\nA) a\nB) b\nC) c\nD) d\nANSWER: D\n",
     {},
     "in:3: 4 options; a question needs exactly three\n"},
    {"no answer line",
     FormatName::Aiken,
     "Q\nA) a\nB) b\nC) c\n\nR\nA) a\nB) b\nC) c\nANSWER: B\n",
     {Raw("R", {"a", "b", "c"}, 2)},
     "in:1: no ANSWER line\n"},
    {"answer naming no option",
     FormatName::Aiken,
     "Q\nA) a\nB) b\nC) c\nANSWER: D\n",
     {},
     "in:5:9: \"ANSWER: D\" names no option\n"},
    {"a stray line",
     FormatName::Aiken,
     "Q\nA) a\nmore text\nB) b\nC) c\nANSWER: A\n",
     {},
     "in:3:1: \"more text\" is neither an option nor the ANSWER line\n"},
    {"a text too long",
     FormatName::Aiken,
     kLong + "\nA) a\nB) b\nC) c\nANSWER: A\n",
     {},
     "in:1:1: the question is 256 bytes long in Windows-1251; at most 255 fit\n"},
    {"a character Windows-1251 lacks",
     FormatName::Aiken,
     "Q\nA) a\nB) да ✓\nC) c\nANSWER: A\n",
     {},
     "in:3:7: option 2: the character ✓ (U+2713) is not in Windows-1251\n"},
    {"a character Windows-1251 lacks, replaced",
     FormatName::Aiken,
     "Q\nA) a\nB) да ✓\nC) c\nANSWER: B\n",
     {Raw("Q", {"a", "да ?", "c"}, 2)},
     "",
     {.keepUnanswerable = false, .replaceUnmappable = true}},
    {"an empty option is a note",
     FormatName::Aiken,
     "Q\nA) a\nB)\nC) c\nANSWER: A\n",
     {Raw("Q", {"a", "", "c"}, 1)},
     "in:1: note: option 2 is empty\n"},
};
// The first argument becomes the prefix of the test names, so it must differ between the
// instantiations of FormatTable. The same word may serve another fixture, as it does for
// AikenCarries at the end.
INSTANTIATE_TEST_SUITE_P(Aiken, FormatTable, ::testing::ValuesIn(kAikenCases), support::CaseName());

// Aiken as Moodle reads it: each line trimmed, the options counted by their place.
const FormatCase kAikenLineCases[] = {
    {"trailing blanks, indentation, labels without a blank, the answer with its text",
     FormatName::Aiken,
     "  Сколько будет 2+2?\t\n\tA)3 \n  B.  4\t\nC) 5\nANSWER: B) 4\n\nQ\nA) x\nB) y\t\nC) z\n   "
     "ANSWER:C  \n",
     {Raw("Сколько будет 2+2?", {"3", "4", "5"}, 2), Raw("Q", {"x", "y", "z"}, 3)},
     ""},
    {"carriage returns alone end the lines",
     FormatName::Aiken,
     "Q\rA) a\rB) b\rC) c\rANSWER: C\r\rR\rA) a\rB) b\rC) c\rANSWER: A\r",
     {Raw("Q", {"a", "b", "c"}, 3), Raw("R", {"a", "b", "c"}, 1)},
     ""},
    {"letters out of order or skipped",
     FormatName::Aiken,
     "Q\nB) x\nA) y\nC) z\nANSWER: A\n\nR\nA) x\nB) y\nD) z\nANSWER: D\n",
     {},
     "in:2:1: option 1 is labelled B where A was expected\n"
     "in:10:1: option 3 is labelled D where C was expected\n"},
    {"Cyrillic look-alike labels",
     FormatName::Aiken,
     "Q\nА) x\nБ) y\nВ) z\nANSWER: А\n\nR\nA) x\nB) y\nC) z\nANSWER: В\n",
     {},
     "in:2:1: \"А) x\" starts with a Cyrillic letter; Aiken's labels are the Latin letters A, B, "
     "C\n"
     "in:11:9: \"ANSWER: В\" names no option; Aiken's labels are the Latin letters A, B, C\n"},
};
INSTANTIATE_TEST_SUITE_P(AikenLines, FormatTable, ::testing::ValuesIn(kAikenLineCases),
                         support::CaseName());

// The line rules as Moodle applies them, each from the smallest text that shows it.
const FormatCase kMoodleLineRules[] = {
    {"a text's continuation lines trimmed",
     FormatName::Gift,
     "Q {\n=строка 1  \n    строка 2\t\n~b\n~c}\n",
     {Raw("Q", {"строка 1\nстрока 2", "b", "c"}, 1)},
     ""},
    {"an escaped colon inside a title",
     FormatName::Gift,
     "::Отношение 1\\::2::Что это?{=a ~b ~c}\n",
     {Raw("Что это?", {"a", "b", "c"}, 1)},
     "in:1: note: title dropped\n"},
    {"[moodle] keeps its line breaks",
     FormatName::Gift,
     "[moodle]Строка 1\\nСтрока 2{=a ~b ~c}\n",
     {Raw("Строка 1\nСтрока 2", {"a", "b", "c"}, 1)},
     "in:1: note: texts converted from HTML\n"},
    {"a ~ makes multiple choice before -> is looked at",
     FormatName::Gift,
     "Какое уравнение верно?{=2H2 + O2 -> 2H2O ~H2 + O2 -> H2O ~2H2 + O2 -> H2O}\n",
     {Raw("Какое уравнение верно?", {"2H2 + O2 -> 2H2O", "H2 + O2 -> H2O", "2H2 + O2 -> H2O"}, 1)},
     ""},
    {"-> without a ~ is still matching",
     FormatName::Gift,
     "Q {=a -> 1 =b -> 2 =c -> 3}\n",
     {},
     "in:1: a matching question: not a single-answer question with three options\n"},
    {"Aiken skips blank lines inside a question",
     FormatName::Aiken,
     "Q\n\nA) a\n\nB) b\n\nC) c\n\nANSWER: B\n\nR\nA) x\nB) y\nC) z\nANSWER: A\n",
     {Raw("Q", {"a", "b", "c"}, 2), Raw("R", {"x", "y", "z"}, 1)},
     ""},
    {"questions parted by $CATEGORY lines alone",
     FormatName::Gift,
     "A {=a ~b ~c}\n$CATEGORY: x\nB {=a ~b ~c}\n\n$CATEGORY: y\nC {=a ~b ~c}\n\nD {=a ~b ~c}\n",
     {Raw("D", {"a", "b", "c"}, 1)},
     "in:1: no blank line parts this question from the $CATEGORY line 2\n"
     "in:6: no blank line parts this question from the $CATEGORY line 5\n"
     "in: note: category dropped: 2 times, at lines 2, 5\n"},
    {"a question's line is where its text starts, after a title on its own line",
     FormatName::Gift,
     "::T::\nQ {=a ~b}\n",
     {},
     "in:2: 2 options; a question needs exactly three\n"},
    {"problems in line order",
     FormatName::Gift,
     "[html]Q ✓ {=a\n~b\n~<img src\\=\"x\">}\n",
     {},
     "in:1: the question: the character ✓ (U+2713), character 3 of the text, is not in "
     "Windows-1251\n"
     "in:3: option 3 holds a picture, which a test cannot show\n"},
};
INSTANTIATE_TEST_SUITE_P(MoodleLines, FormatTable, ::testing::ValuesIn(kMoodleLineRules),
                         support::CaseName());

const FormatCase kGiftCases[] = {
    {"multiple choice with title, comment, feedback, format tag and escapes",
     FormatName::Gift,
     "// a comment\n::Q1::[plain]Сколько \\= 2\\{x\\}? {\n  ~3 # no\n  =4\n  "
     "~a\\~b\\:c\\\\d\\nz\n}\n",
     {Raw("Сколько = 2{x}?", {"3", "4", "a~b:c\\d\nz"}, 2)},
     "in:2: note: title dropped\nin:2: note: feedback after # dropped\n"},
    {"on one line, two questions",
     FormatName::Gift,
     "A? {=a ~b ~c}\n\n\nB? {~a ~b =c}\n",
     {Raw("A?", {"a", "b", "c"}, 1), Raw("B?", {"a", "b", "c"}, 3)},
     ""},
    {"true false",
     FormatName::Gift,
     "Sky is blue {T}\n\nGrass is red {FALSE}\n",
     {},
     "in:1:14: a true/false question: not a single-answer question with three options\n"
     "in:3:15: a true/false question: not a single-answer question with three options\n"},
    {"short answer",
     FormatName::Gift,
     "Name? {=Ann =Anna}\n",
     {},
     "in:1: a short-answer question: not a single-answer question with three options\n"},
    {"numeric",
     FormatName::Gift,
     "How much? {#3:1}\n",
     {},
     "in:1:12: a numeric question: not a single-answer question with three options\n"},
    {"matching",
     FormatName::Gift,
     "Match {\n=a -> 1\n=b -> 2\n=c -> 3\n}\n",
     {},
     "in:1: a matching question: not a single-answer question with three options\n"},
    {"essay",
     FormatName::Gift,
     "Write about summer {}\n",
     {},
     "in:1: an essay: not a single-answer question with three options\n"},
    {"several right answers",
     FormatName::Gift,
     "Pick {=a =b ~c}\n",
     {},
     "in:1: a question with several right answers: not a single-answer question with three "
     "options\n"},
    {"weights",
     FormatName::Gift,
     "Pick {~%50%a ~%50%b ~%-100%c}\n",
     {},
     "in:1: a question with weights: not a single-answer question with three options\n"},
    {"missing word",
     FormatName::Gift,
     "Moscow is {=the capital ~a town ~a river} of Russia\n",
     {Raw("Moscow is _____ of Russia", {"the capital", "a town", "a river"}, 1)},
     "in:1: note: a missing-word question: its blank stored as _____\n"},
    {"no right answer", FormatName::Gift, "Pick {~a ~b ~c}\n", {}, "in:1: no right answer (=)\n"},
    {"every kind in one file",
     FormatName::Gift,
     "// a bank\n$CATEGORY: geography\n\n::MC::Capital? {=Moscow ~Tver ~Pskov}\n\n"
     "::TF::Sky is blue {T}\n\n::SA::Name? {=Ann =Anna}\n\n::Num::How much? {#3:1}\n\n"
     "::Match::Match {\n=a -> 1\n=b -> 2\n=c -> 3\n}\n\n::Essay::Write {}\n\n"
     "::Several::Pick {=a =b ~c}\n\n::Weights::Pick {~%50%a ~%50%b ~%-100%c}\n\n"
     "::Word::Moscow is {=the capital ~a town ~a river} of Russia\n",
     {Raw("Capital?", {"Moscow", "Tver", "Pskov"}, 1),
      Raw("Moscow is _____ of Russia", {"the capital", "a town", "a river"}, 1)},
     "in:6:20: a true/false question: not a single-answer question with three options\n"
     "in:8: a short-answer question: not a single-answer question with three options\n"
     "in:10:19: a numeric question: not a single-answer question with three options\n"
     "in:12: a matching question: not a single-answer question with three options\n"
     "in:18: an essay: not a single-answer question with three options\n"
     "in:20: a question with several right answers: not a single-answer question with three "
     "options\n"
     "in:22: a question with weights: not a single-answer question with three options\n"
     "in:2: note: category dropped\n"
     "in: note: title dropped: 2 times, at lines 4, 24\n"
     "in:24: note: a missing-word question: its blank stored as _____\n"},
    {"two options",
     FormatName::Gift,
     "Pick {=a ~b}\n",
     {},
     "in:1: 2 options; a question needs exactly three\n"},
};
INSTANTIATE_TEST_SUITE_P(Gift, FormatTable, ::testing::ValuesIn(kGiftCases), support::CaseName());

// GIFT's texts as Moodle reads them: format markers, HTML as a reader sees it, line
// breaks, weights that only say right or wrong, missing-word questions.
const FormatCase kGiftTextCases[] = {
    {"as Moodle's export writes it: category, titles, HTML with paragraphs and entities, "
     "options marked [plain]",
     FormatName::Gift,
     "// question: 0  name: Switch category to $course$/top/Default for Тест\n"
     "$CATEGORY: $course$/top/Default for Тест\n\n\n"
     "// question: 41  name: Столица\n"
     "::Столица::[html]<p>Столица России?</p>\n<p>Выберите &laquo;один&raquo;&nbsp;ответ "
     "&amp; только\\: &#1086;&#x434;&#1080;&#1085;.</p>{\n"
     "\t=<p>Москва</p>\n\t~<p>Тверь</p>\n\t~%0%<p>Неправильный   ответ</p>\n}\n\n"
     "// question: 42  name: Цвет\n"
     "::Цвет::[html]<p>Цвет неба?</p>{\n\t=[plain]blue\n\t~[plain]red &amp; "
     "green\n\t~[plain]grey\n}\n",
     {Raw("Столица России?\nВыберите «один» ответ & только: один.",
          {"Москва", "Тверь", "Неправильный ответ"}, 1),
      Raw("Цвет неба?", {"blue", "red &amp; green", "grey"}, 1)},
     "in:2: note: category dropped\nin: note: title dropped: 2 times, at lines 6, 14\n"
     "in: note: texts converted from HTML: 2 times, at lines 6, 14\n"},
    {"Moodle's export of an Atto editor's text: dir and style attributes escaped, a superscript",
     FormatName::Gift,
     "// question: 7  name: Ток\n"
     "::Ток::[html]<p dir\\=\"ltr\" style\\=\"text-align\\: left;\">Ток 10<sup>-3</sup>&nbsp;А, "
     "площадь 5 м<sup>2</sup>?<br></p>{\n"
     "\t=<p dir\\=\"ltr\" style\\=\"text-align\\: left;\">1 мА<br></p>\n"
     "\t~<p dir\\=\"ltr\" style\\=\"text-align\\: left;\">1 А<br></p>\n"
     "\t~<p dir\\=\"ltr\" style\\=\"text-align\\: left;\">3 А<br></p>\n"
     "}\n",
     {Raw("Ток 10^-3 А, площадь 5 м^2?", {"1 мА", "1 А", "3 А"}, 1)},
     "in:2: note: title dropped\nin:2: note: texts converted from HTML\n"
     "in:2: note: superscripts and subscripts written after ^ and _\n"},
    {"HTML line breaks, list items, one-column table rows, a less-than sign",
     FormatName::Gift,
     "[html]Что<br>верно?<ol><li>x &lt; y</li><li>y <b>и</b> z</li></ol>"
     "<table><tr><td>1</td></tr><tr><td>2 < 3</td></tr></table>{=a ~b ~c}\n",
     {Raw("Что\nверно?\n1. x < y\n2. y и z\n1\n2 < 3", {"a", "b", "c"}, 1)},
     "in:1: note: texts converted from HTML\n"},
    {"what a record cannot show",
     FormatName::Gift,
     "[html]<p>Кто это?</p><img src\\=\"@@PLUGINFILE@@/a.png\">{=a ~b ~c}\n\n"
     "[html]Q{=a ~<img src\\=\"b.png\"> ~c}\n\n"
     "[html]<table><tr><td>1</td><td>2</td></tr></table>{=a ~b ~c}\n\n"
     "[moodle]Сколько будет $$x^2$$?{=a ~b ~c}\n",
     {},
     "in:1: the question holds a picture, which a test cannot show\n"
     "in:3: option 2 holds a picture, which a test cannot show\n"
     "in:5: the question holds a table of several columns, which a test cannot show\n"
     "in:7: the question holds a formula, which a test cannot show\n"},
    {"markers after weights; an option's own marker before its question's",
     FormatName::Gift,
     "[html]<i>Q</i>{=%100%[plain]<a> ~%0%[markdown]*b* ~c &amp; d}\n",
     {Raw("Q", {"<a>", "*b*", "c & d"}, 1)},
     "in:1: note: texts converted from HTML\n"},
    {"unmarked texts kept as written",
     FormatName::Gift,
     "<b>Q</b> {=<i>a</i> ~b &amp; c ~c}\n",
     {Raw("<b>Q</b>", {"<i>a</i>", "b &amp; c", "c"}, 1)},
     ""},
    {"a question over several lines keeps its line breaks",
     FormatName::Gift,
     "::T::Line one\nline two? {\n=a ~b ~c}\n",
     {Raw("Line one\nline two?", {"a", "b", "c"}, 1)},
     "in:1: note: title dropped\n"},
    {"a single right answer written with weights",
     FormatName::Gift,
     "A {=%100%a ~%0%b ~%0%c}\n\nB {~%0%a ~%100%b ~%0%c}\n\nC {~a ~%100.0%b ~c}\n",
     {Raw("A", {"a", "b", "c"}, 1), Raw("B", {"a", "b", "c"}, 2), Raw("C", {"a", "b", "c"}, 2)},
     ""},
    {"other weights stay refused",
     FormatName::Gift,
     "A {~%100%a ~%100%b ~c}\n\nB {=%50%a ~b ~c}\n\nC {=%0%a ~b ~c}\n\nD {~%x%a =b ~c}\n",
     {},
     "in:1: a question with several right answers: not a single-answer question with three "
     "options\n"
     "in:3: a question with weights: not a single-answer question with three options\n"
     "in:5: a question with weights: not a single-answer question with three options\n"
     "in:7: a question with weights: not a single-answer question with three options\n"},
    {"a missing-word question with three options",
     FormatName::Gift,
     "Москва — столица {=России ~Франции ~Китая}.\n\n{=Два ~Три ~Пять} плюс два — четыре\n",
     {Raw("Москва — столица _____.", {"России", "Франции", "Китая"}, 1),
      Raw("_____ плюс два — четыре", {"Два", "Три", "Пять"}, 1)},
     "in: note: a missing-word question: its blank stored as _____: 2 times, at lines 1, 3\n"},
    {"a missing-word question of another size",
     FormatName::Gift,
     "Москва {=город ~река} России\n\nA {=a} B {=b ~c ~d}\n",
     {},
     "in:1: 2 options; a question needs exactly three\n"
     "in:3:10: a question with several sets of answers: not a single-answer question with three "
     "options\n"},
    {"the real reason: true/false with feedback, unclosed, stray, one option",
     FormatName::Gift,
     "Sky is red {FALSE#It is blue}\n\nQ {=a ~b ~c\n\nR {=a ~b ~c}}\n\nS {=a}\n\nT {=a # x}\n",
     {},
     "in:1:13: a true/false question: not a single-answer question with three options\n"
     "in:3:3: the { of the answers is never closed\n"
     "in:5:13: a } that no { opens\n"
     "in:7: a short-answer question: not a single-answer question with three options\n"
     "in:9: a short-answer question: not a single-answer question with three options\n"},
    {"each problem at the line and column of its text",
     FormatName::Gift,
     "Q {\n  =a\n  ~b ✓\n  ~c\n}\n\nR {\n=a\n~\\=b ✓\n~c}\n\nS {=a\n~" + kLong +
         "\n~c}\n\n"
         "[html]T {\n=a\n~<img src\\=\"x\">\n~c}\n",
     {},
     "in:3:6: option 2: the character ✓ (U+2713) is not in Windows-1251\n"
     "in:9: option 2: the character ✓ (U+2713), character 4 of the text, is not in Windows-1251\n"
     "in:13:2: option 2 is 256 bytes long in Windows-1251; at most 255 fit\n"
     "in:18: option 2 holds a picture, which a test cannot show\n"},
    {"a missing-word question's problem on its own line",
     FormatName::Gift,
     "::T::\n  Москва ✓ {=a ~b ~c} город\n",
     {},
     "in:2: the question: the character ✓ (U+2713), character 8 of the text, is not in "
     "Windows-1251\n"},
};
// An option without a marker takes its question's: under [html] "c &amp; d" becomes "c & d", while
// [plain]<a> beside it stays as written. Weights pass only if they say plainly right or wrong, so
// ~%100% is right and ~%0% wrong, but =%50% and =%0% are refused. A blank line ends a question
// even inside an open brace, which lets R be read after the unclosed Q. Where a text was decoded
// or joined, the message counts characters in the result instead of giving a column: "\=b ✓"
// becomes "=b ✓", with the check mark as character 4.
INSTANTIATE_TEST_SUITE_P(GiftTexts, FormatTable, ::testing::ValuesIn(kGiftTextCases),
                         support::CaseName());

// An answer may be an option's number or its text: 2 picks "b,c" in the first data row, and z
// picks the third option in the second. Either way the text is what gets stored.
const FormatCase kCsvCases[] = {
    {"commas, quotes, a line break in quotes, a typed answer",
     FormatName::Csv,
     "question,option1,option2,option3,answer\n"
     "\"Say \"\"hi\"\"\",a,\"b,c\",d,2\n"
     "\"two\nlines\",x,y,z,z\n",
     {Raw("Say \"hi\"", {"a", "b,c", "d"}, 2), Raw("two\nlines", {"x", "y", "z"}, 3)},
     ""},
    {"a spreadsheet: semicolons and a byte-order mark",
     FormatName::Csv,
     "\xEF\xBB\xBFquestion;option1;option2;option3;answer\r\nСтолица?;Москва;Тверь;Псков;1\r\n",
     {Raw("Столица?", {"Москва", "Тверь", "Псков"}, 1)},
     ""},
    {"tabs",
     FormatName::Csv,
     "question\toption1\toption2\toption3\tanswer\nQ\ta\tb\tc\t3\n",
     {Raw("Q", {"a", "b", "c"}, 3)},
     ""},
    {"Windows-1251 from a Russian spreadsheet",
     FormatName::Csv,
     "question;option1;option2;option3;answer\r\n" + W("Столица?;Москва;Тверь;Псков;Тверь") +
         "\r\n",
     {Raw("Столица?", {"Москва", "Тверь", "Псков"}, 2)},
     "in: note: not UTF-8; read as Windows-1251\n"},
    {"a typed answer with a typo",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,b,c,d\nR,a,b,c,1\n",
     {Raw("R", {"a", "b", "c"}, 1)},
     "in:2: the key matches no option: \"d\"\n"},
    {"a stale key kept",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,b,c,d\n",
     {{"Q", {"a", "b", "c"}, "d"}},
     "",
     {.keepUnanswerable = true, .replaceUnmappable = false}},
    {"a numbered answer whose text another option shares",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,a,c,2\n",
     {},
     "in:2: the key matches options 1 and 2: \"a\"\n"},
    {"a numbered answer shared, kept",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,a,c,2\n",
     {{"Q", {"a", "a", "c"}, "a"}},
     "",
     {.keepUnanswerable = true, .replaceUnmappable = false}},
    {"an answer matching two options",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,a,c,a\n",
     {},
     "in:2: the key matches options 1 and 2: \"a\"\n"},
    {"too few fields and no answer",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,b,c\nR,a,b,c,\n",
     {},
     "in:2: 4 fields; a line needs five\nin:3: no answer\n"},
    {"no header",
     FormatName::Csv,
     "Q,a,b,c,1\n",
     {Raw("Q", {"a", "b", "c"}, 1)},
     "in:1: the first line is no header; the headers understood are "
     "question,option1,option2,option3,answer; Вопрос,Вариант 1,Вариант 2,Вариант 3,Ответ "
     "(--no-header reads it as a question)\n"},
};
// Since a key is kept as text, the number 2 for the options a, a, c turns into "a", which fits
// options 1 and 2, and the question is refused even though the number was exact. With
// keepUnanswerable both this key and the stale "d" are stored as they are, with no message. A file
// without a header still has its first line read as a question, but earns a note; a file read as
// Windows-1251 gets a note with no line, as it concerns the whole text.
INSTANTIATE_TEST_SUITE_P(Csv, FormatTable, ::testing::ValuesIn(kCsvCases), support::CaseName());

// Spreadsheets as teachers save them: headers in Russian or none, answers that are
// numbers and texts at once.
const FormatCase kCsvSheetCases[] = {
    {"a Russian header",
     FormatName::Csv,
     "Вопрос;Вариант 1;Вариант 2;Вариант 3;Ответ\nQ;a;b;c;2\n",
     {Raw("Q", {"a", "b", "c"}, 2)},
     ""},
    {"a Russian header in capitals, with «ё», without blanks",
     FormatName::Csv,
     "ВОПРОС;вариант1;ВАРИАНТ 2;Вариант 3;ОТВЁТ\nR;a;b;c;1\n",
     {Raw("R", {"a", "b", "c"}, 1)},
     ""},
    {"a NUL byte in a text",
     FormatName::Csv,
     std::string("question,option1,option2,option3,answer\nQ,a,b\0,c,1\n", 51),
     {},
     "in:2:5: option 2 holds a NUL character (U+0000)\n"},
    {"problems at the line and column of their field",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,\"x ✓\",c,1\nR,a,\"two\nlines ✓\",c,1\n",
     {},
     "in:2:8: option 2: the character ✓ (U+2713) is not in Windows-1251\n"
     "in:4:7: option 2: the character ✓ (U+2713) is not in Windows-1251\n"},
    {"a line longer than any question can be",
     FormatName::Csv,
     "question,option1,option2,option3,answer\n" + std::string(6000, 'x') + ",a,b,c,1\n" +
         std::string(100000, ',') + "\nQ,a,b,c,2\n",
     {Raw("Q", {"a", "b", "c"}, 2)},
     "in:2: the line is longer than any question can be (over 5115 bytes)\n"
     "in:3: 100001 fields; a line needs five\n"},
    {"Windows-1251 told by the first line that is not ASCII, «п» first",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nQ,a,b,c,1\n" + W("пора?,да,нет,может быть,1") + "\n",
     {Raw("Q", {"a", "b", "c"}, 1), Raw("пора?", {"да", "нет", "может быть"}, 1)},
     "in: note: not UTF-8; read as Windows-1251\n"},
    {"a line in the other encoding",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nДа?,а,б,в,1\n" + W("Нет?,а,б,в,1") + "\n",
     {Raw("Да?", {"а", "б", "в"}, 1)},
     "in:3: the line is not UTF-8, though the lines before it are\n"},
    {"Question in any case",
     FormatName::Csv,
     "Question,Option 1,OPTION2,option3,Answer\nQ,a,b,c,3\n",
     {Raw("Q", {"a", "b", "c"}, 3)},
     ""},
    {"no header, said so",
     FormatName::Csv,
     "Q,a,b,c,1\nR,a,b,c,c\n",
     {Raw("Q", {"a", "b", "c"}, 1), Raw("R", {"a", "b", "c"}, 3)},
     "",
     {},
     {.header = false, .answers = AnswerReading::Either}},
    {"a number that is another option's text is ambiguous",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nСколько будет 1+1?,3,1,2,2\nQ,1,2,3,2\nR,x,1,y,1\n",
     {Raw("Q", {"1", "2", "3"}, 2)},
     "in:2: the answer 2 is option 2 (\"1\") by its number and option 3 by its text; --answers "
     "numbers or --answers texts says which\n"
     "in:4: the answer 1 is option 1 (\"x\") by its number and option 2 by its text; --answers "
     "numbers or --answers texts says which\n"},
    {"the ambiguous numbers read as numbers",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nСколько будет 1+1?,3,1,2,2\n",
     {Raw("Сколько будет 1+1?", {"3", "1", "2"}, 2)},
     "",
     {},
     {.header = true, .answers = AnswerReading::Numbers}},
    {"the answers read as texts",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nСколько будет 1+1?,3,1,2,2\nQ,a,b,c,1\n",
     {Raw("Сколько будет 1+1?", {"3", "1", "2"}, 3)},
     "in:3: the key matches no option: \"1\"\n",
     {},
     {.header = true, .answers = AnswerReading::Texts}},
    {"a quoted answer that is an option's text is that text",
     FormatName::Csv,
     "question,option1,option2,option3,answer\nСколько будет 1+1?,3,1,2,\"2\"\nQ,a,b,c,\"2\"\n",
     {Raw("Сколько будет 1+1?", {"3", "1", "2"}, 3), Raw("Q", {"a", "b", "c"}, 2)},
     ""},
};
// The NUL row passes its length, 40 bytes of header and 11 of data, because a string built from
// the bare literal would stop at the NUL. In the encoding rows the first line that is not ASCII
// decides for the file; «п» is the byte EF in Windows-1251, which is also how a UTF-8 byte-order
// mark begins. For the options 3, 1, 2 the answer 2 means "1" by number and "2" by text, so it is
// refused until the options say which; for 1, 2, 3 both readings agree. Quoting the 2 makes the
// text win, but where no option has that text it is a number again.
INSTANTIATE_TEST_SUITE_P(CsvSheets, FormatTable, ::testing::ValuesIn(kCsvSheetCases),
                         support::CaseName());

const FormatCase kJsonCases[] = {
    {"an answer and a key",
     FormatName::Json,
     "[\n  {\"question\": \"Столица?\", \"options\": [\"Москва\", \"Тверь\", \"Псков\"], "
     "\"answer\": 1},\n"
     "  {\"question\": \"Q\", \"options\": [\"a\", \"b\", \"c\"], \"key\": \"c\"}\n]\n",
     {Raw("Столица?", {"Москва", "Тверь", "Псков"}, 1), Raw("Q", {"a", "b", "c"}, 3)},
     ""},
    {"an answer out of range, on its line",
     FormatName::Json,
     "[\n  {\"question\": \"Q\", \"options\": [\"a\", \"b\", \"c\"], \"answer\": 1},\n\n"
     "  {\"question\": \"R\", \"options\": [\"a\", \"b\", \"c\"], \"answer\": 4}\n]\n",
     {Raw("Q", {"a", "b", "c"}, 1)},
     "in:4: the answer must be 1, 2 or 3\n"},
    {"a missing field and an unknown one",
     FormatName::Json,
     "[{\"question\": \"Q\", \"choices\": [\"a\"], \"answer\": 1}]",
     {},
     "in:1: unknown field \"choices\"\nin:1: no \"options\"\n"},
    {"two options",
     FormatName::Json,
     "[{\"question\": \"Q\", \"options\": [\"a\", \"b\"], \"answer\": 1}]",
     {},
     "in:1: 2 options; a question needs exactly three\n"},
    {"both an answer and a key",
     FormatName::Json,
     "[{\"question\": \"Q\", \"options\": [\"a\", \"b\", \"c\"], \"answer\": 1, \"key\": \"b\"}]",
     {},
     "in:1: both \"answer\" and \"key\" are given; one of them is needed\n"},
    {"a field given twice",
     FormatName::Json,
     "[\n{\"question\": \"Q\", \"options\": [\"a\", \"b\", \"c\"], \"answer\": 1,\n \"answer\": "
     "2}]",
     {},
     "in:2: the field \"answer\" is given twice\n"},
    {"a NUL character in a text",
     FormatName::Json,
     "[{\"question\": \"Q\\u0000\", \"options\": [\"a\", \"b\", \"c\"], \"answer\": 1}]",
     {},
     "in:1: the question holds a NUL character (U+0000)\n"},
    {"not an array",
     FormatName::Json,
     "{\"question\": \"Q\"}",
     {},
     "in:1: the text is not an array of questions\n"},
};
INSTANTIATE_TEST_SUITE_P(Json, FormatTable, ::testing::ValuesIn(kJsonCases), support::CaseName());

// Kept out of the table because the table compares whole messages, and here only the beginning is
// fixed: what follows the prefix is the detail of the syntax error, which this test leaves open.
TEST(JsonFormat, BrokenTextIsReportedWithItsLine) {
  const Imported imported = ImportText(FormatName::Json,
                                       "[\n{\"question\": \"Q\", \"options\": [\"a\", \"b\", "
                                       "\"c\"], \"answer\": 1},\n{\"question\": ]\n",
                                       {});
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // messages begin with the prefix, without scanning the rest. The full text is printed on
  // failure, since the comparison alone would show just two numbers.
  EXPECT_EQ(imported.messages.rfind("in:3: not valid JSON: ", 0), 0u) << imported.messages;
}

// Every byte at every place of texts both shorter and longer than a machine word: only
// '\n' and '\r' are line breaks, wherever they stand.
TEST(LineBreak, IsNewlineOrCarriageReturnAtAnyPlace) {
  // Lengths up to 40 take in several whole 8-byte words and every possible remainder, so both a
  // word-wise loop and its handling of the last bytes are reached. Length 0 has no place to put a
  // byte and is checked after the loops.
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      // An int, because a char could not count to 256; it also keeps the comparison with '\n' and
      // '\r' free of the sign that bytes from 128 up take on where char is signed.
      for (int b = 0; b < 256; ++b) {
        // The filler has its top bit set, as Cyrillic letters do in Windows-1251, which is a
        // harder background for bit tricks on whole words than ASCII would be. The string is built
        // anew for each byte, so no earlier value is left behind.
        std::string text(length, '\xE0');
        text[at] = static_cast<char>(b);
        // ASSERT, so that the first wrong byte ends the test; the loops make 209,920 checks, and a
        // broken search could otherwise fail in thousands of them. The numbers printed are the
        // length, the place and the byte.
        ASSERT_EQ(quizfile::HasLineBreak(text), b == '\n' || b == '\r')
            << length << " " << at << " " << b;
      }
    }
  }
  EXPECT_FALSE(quizfile::HasLineBreak(""));
  // The direct neighbours of the two line breaks: 09 and 0B around '\n', 0C and 0E around '\r'. A
  // range test or a comparison off by one would accept one of them.
  EXPECT_FALSE(quizfile::HasLineBreak("\t\x0B\x0C\x0E\x01 \x80\xFF"));
}

// Texts at fixed places in a buffer longer than each, so that a search reading past a
// text's end would find the line break beyond it.
TEST(LineBreak, LooksAtTheTextOnly) {
  // 64 newlines, then 40 letters, then 64 carriage returns. A text starting at 64 thus has a line
  // break directly before it, and one after it at a distance that shrinks as the text grows, down
  // to none at length 40. Different breaks on the two sides keep the layout easy to tell apart in
  // a debugger.
  const std::string around = std::string(64, '\n') + std::string(40, 'x') + std::string(64, '\r');
  for (std::size_t length = 0; length <= 40; ++length) {
    // The substr is taken on a string_view so that the text stays inside the buffer. On the
    // std::string it would make a copy, and the line breaks around the text would be gone. At
    // length 35, for example, five letters follow and then '\r', so an 8-byte read at the end that
    // is not masked would find it.
    EXPECT_FALSE(quizfile::HasLineBreak(std::string_view(around).substr(64, length))) << length;
  }
}

// One question for the Aiken writer and the reason it must give. The texts go in without W, so
// they are stored bytes already: "\xDF" is one Cyrillic letter in Windows-1251.
struct CarryCase {
  const char* name;
  std::string question;
  std::array<std::string, 3> options;
  // No value means that the question can be written. The test compares the whole optional, so a
  // reason given for a good question fails just as a wrong or absent one does.
  std::optional<std::string> why;
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class AikenCarries : public ::testing::TestWithParam<CarryCase> {};

TEST_P(AikenCarries, SaysWhyItCannotOrNothing) {
  const CarryCase& c = GetParam();
  // The first option doubles as the key, so the key matches in every row and only the texts decide
  // the result.
  const quizfile::StoredQuestion stored{
      c.question, {c.options[0], c.options[1], c.options[2]}, c.options[0], 1};
  EXPECT_EQ(quizfile::AikenWriter().CannotCarry(stored), c.why);
}

// This reason comes before the others: a question of blanks alone counts as empty, not as one with
// blanks at its ends, and it is reported even if an option holds a line break.
const std::string kNoEmpty = "Aiken cannot carry an empty question";
// Looked for in the question and all options before blanks are considered: " Q" with an option
// "b\r" gives this reason, although the question's leading blank comes first in reading order.
const std::string kNoBreak = "Aiken cannot carry a line break";
// Blanks here are the space, the tab and the vertical tab. A form feed or another control byte at
// an end is accepted, since Moodle's trimming leaves those in place. An option that is a single
// tab gets this reason and not the one for an empty option.
const std::string kNoBlanks = "Aiken cannot carry blanks at either end of a text";
// Reading and writing differ here: the reader accepts "B)" with a note, while the writer refuses
// to produce it, since Moodle would not take the line as an option.
const std::string kNoEmptyOption =
    "Aiken cannot carry an empty option: Moodle reads a label alone as no option";
// The length that counts is that of the UTF-8 text, in bytes. "Q" is one byte and refused, but a
// lone Cyrillic letter, one byte as stored, becomes two in UTF-8 and passes.
const std::string kNoOneCharacter =
    "Aiken cannot carry a question of one character: Moodle skips such a line";
// The blank after the mark is not needed for a clash, so "A)x" is refused as well. A letter
// without its mark is harmless, and so is ANSWER: further on, as "B ANSWER: x" shows.
const std::string kNoLabel =
    "Aiken cannot carry a question that starts like an option (\"A) \", \"B. \") or with ANSWER:";

// The question first, then a line break anywhere, then blanks anywhere.
const CarryCase kAikenCarryCases[] = {
    {"plain texts", "Question text", {"one", "two", "three"}, std::nullopt},
    {"blanks inside", "a b\tc", {"d", "x y", "e f"}, std::nullopt},
    {"two bytes of a question, one of each option", "Q?", {"a", "b", "c"}, std::nullopt},
    {"a question of one Cyrillic letter, two bytes of UTF-8",
     "\xDF",
     {"a", "b", "c"},
     std::nullopt},
    {"a label's letter without its mark, ANSWER not at the start",
     "B ANSWER: x",
     {"a", "b", "c"},
     std::nullopt},
    {"long texts",
     std::string(255, 'q'),
     {std::string(255, 'a'), std::string(254, 'b'), "c"},
     std::nullopt},
    {"an empty question", "", {"a", "b", "c"}, kNoEmpty},
    {"a question of blanks", " \t ", {"a", "b", "c"}, kNoEmpty},
    {"a question of blanks beside a broken option", "\t", {"a\nb", "b", "c"}, kNoEmpty},
    {"a newline in the question", "Q\nR", {"a", "b", "c"}, kNoBreak},
    {"a carriage return at the question's end", "Question text\r", {"a", "b", "c"}, kNoBreak},
    {"a newline late in a long question", std::string(100, 'q') + "\nq", {"a", "b", "c"}, kNoBreak},
    {"a newline in the last option", "Q", {"a", "b", "long option\n text"}, kNoBreak},
    {"a break after blanks", " Q", {"a", "b\r", "c"}, kNoBreak},
    {"a blank before the question", " Q", {"a", "b", "c"}, kNoBlanks},
    {"a tab after the question", "Q\t", {"a", "b", "c"}, kNoBlanks},
    {"a blank before an option", "Q", {" a", "b", "c"}, kNoBlanks},
    {"a blank after the last option", "Q", {"a", "b", "c "}, kNoBlanks},
    {"an option of one blank", "Q", {"a", "\t", "c"}, kNoBlanks},
    {"other control bytes at the ends", "\x0CQ\x0C", {"\x01", "b\x0E", "\x1F"}, std::nullopt},
    {"a vertical tab at an end, which Moodle trims", "Q?", {"a", "b\x0B", "c"}, kNoBlanks},
    {"an empty option", "Q?", {"a", "", "c"}, kNoEmptyOption},
    {"a question of one character", "Q", {"a", "b", "c"}, kNoOneCharacter},
    {"a question that starts like an option", "B. Text", {"a", "b", "c"}, kNoLabel},
    {"a question that starts like an option without its blank", "A)x", {"a", "b", "c"}, kNoLabel},
    {"a question that starts with ANSWER:", "ANSWER: yes?", {"a", "b", "c"}, kNoLabel},
};
// Several rows break two rules at once to fix which reason wins: "Q" with the option " a" is also
// a one-character question, yet the blanks are reported. The rows for an empty option and for a
// vertical tab use "Q?" so that the one-character rule stays out of them. A new row should
// likewise break a single rule unless the order is what it tests.
INSTANTIATE_TEST_SUITE_P(Aiken, AikenCarries, ::testing::ValuesIn(kAikenCarryCases),
                         support::CaseName());

}  // namespace
