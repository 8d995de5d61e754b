// Moodle XML read as Moodle reads it, from the shapes Moodle's export, its own test
// fixtures and question generators write; hostile XML read as data, each case under a
// memory limit; and the export's exact text.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "testfiles/cp1251.h"
#include "tests/quizfile/quizfiletesting.h"
#include "quizfile/formats/xmlstream.h"
#include "tests/support/casename.h"
#include "tests/support/tempfolder.h"

namespace {

using quizfile::FormatName;
using quizfiletesting::ImportText;
using quizfiletesting::RawQuestion;
using quizfiletesting::Simple;

// Feeds Moodle XML to the importer and records to the exporter, and compares questions, messages
// and output text exactly. Expected texts are written in UTF-8 and pass through W or Raw, since
// records hold Windows-1251. Ordinary banks are rows of three tables that share one test body.
// Hostile banks go through ReadBounded, which imports them in a child process and gets the outcome
// and the memory growth back through a pipe. The last tests run the export and import commands on
// files in a folder and read the results back.
std::string W(const std::string& utf8) { return testfiles::Cp1251FromUtf8(utf8); }

// The third member is the right option's text, not its number, because a record stores its key
// that way: options {"нет", "да", "*не знаю*"} with right 2 give the key "да". The number counts
// from 1 and must be 1 to 3, as 0 would wrap round to a huge index.
RawQuestion Raw(const std::string& question, const std::array<std::string, 3>& options, int right) {
  return {W(question),
          {W(options[0]), W(options[1]), W(options[2])},
          W(options[static_cast<std::size_t>(right - 1)])};
}

// The messages are the whole output in order, each ending in a line break, so an added, lost or
// reordered note fails the row. In these tables a row with a refused question expects no questions
// at all, even if others in its bank are good.
struct XmlCase {
  const char* name;
  std::string input;
  std::vector<RawQuestion> questions;
  std::string messages;
};

// Without this GoogleTest would print the struct as raw bytes, which says nothing about which bank
// failed.
void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.name; }

class MoodleXmlTable : public ::testing::TestWithParam<XmlCase> {};

TEST_P(MoodleXmlTable, GivesTheQuestionsOrTheMessages) {
  const XmlCase& c = GetParam();
  const auto imported = ImportText(FormatName::MoodleXml, c.input);
  // Both checks are EXPECTs, so a row that goes wrong shows its messages as well as its questions;
  // the messages usually tell why the questions differ.
  EXPECT_EQ(imported.messages, c.messages);
  EXPECT_EQ(imported.questions, c.questions);
}

// A multichoice question as Moodle 4 exports it, the texts HTML in CDATA.
std::string MoodleMultichoice(const std::string& text, const std::array<std::string, 3>& answers,
                              const std::array<int, 3>& fractions,
                              const std::string& single = "true") {
  std::string xml =
      "  <question type=\"multichoice\">\n"
      "    <name>\n      <text>Вопрос</text>\n    </name>\n"
      "    <questiontext format=\"html\">\n      <text><![CDATA[" +
      text +
      "]]></text>\n    </questiontext>\n"
      "    <generalfeedback format=\"html\">\n      <text></text>\n    </generalfeedback>\n"
      "    <defaultgrade>1.0000000</defaultgrade>\n    <penalty>0.3333333</penalty>\n"
      "    <hidden>0</hidden>\n    <idnumber></idnumber>\n"
      "    <single>" +
      single +
      "</single>\n    <shuffleanswers>true</shuffleanswers>\n"
      "    <answernumbering>abc</answernumbering>\n    "
      "<showstandardinstruction>0</showstandardinstruction>\n"
      "    <correctfeedback format=\"html\">\n      <text>Ваш ответ верный.</text>\n    "
      "</correctfeedback>\n";
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // The answer goes into CDATA as it is, so it may hold tags and entities for the HTML step to
    // deal with, but not "]]>", which would end the section early.
    xml += "    <answer fraction=\"" + std::to_string(fractions[i]) +
           "\" format=\"html\">\n"
           "      <text><![CDATA[" +
           answers[i] +
           "]]></text>\n"
           "      <feedback format=\"html\">\n        <text></text>\n      </feedback>\n    "
           "</answer>\n";
  }
  return xml + "  </question>\n\n";
}

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";

const XmlCase kMoodleCases[] = {
    {"a Moodle export with Russian HTML texts, a category, tags and a hint",
     kHeader +
         "<!-- question: 0  -->\n  <question type=\"category\">\n    <category>\n"
         "      <text>$course$/top/По умолчанию для Физика</text>\n    </category>\n"
         "    <info format=\"moodle_auto_format\">\n      <text></text>\n    </info>\n"
         "    <idnumber></idnumber>\n  </question>\n\n"
         "<!-- question: 12  -->\n" +
         MoodleMultichoice(
             "<p dir=\"ltr\" style=\"text-align: left;\">Единица силы в&nbsp;СИ?<br></p>"
             "<p>Выберите &laquo;один&raquo; ответ.</p>",
             {"<p>ньютон</p>", "<p>джоуль</p>", "<p>ватт &amp; вольт</p>"}, {100, 0, 0}) +
         "  <question type=\"multichoice\">\n    <name>\n      <text>Второй</text>\n    </name>\n"
         "    <questiontext format=\"plain_text\">\n      <text>2 &lt; 3?</text>\n    "
         "</questiontext>\n"
         "    <single>true</single>\n"
         "    <answer fraction=\"0\" format=\"plain_text\">\n      <text>нет</text>\n    "
         "</answer>\n"
         "    <answer fraction=\"100\" format=\"plain_text\">\n      <text>да</text>\n"
         "      <feedback format=\"html\">\n        <text>Верно!</text>\n      </feedback>\n    "
         "</answer>\n"
         "    <answer fraction=\"0\" format=\"markdown\">\n      <text>*не знаю*</text>\n    "
         "</answer>\n"
         "    <hint format=\"html\">\n      <text>Подумайте.</text>\n    </hint>\n"
         "    <tags>\n      <tag><text>механика</text>\n</tag>\n    </tags>\n  "
         "</question>\n\n</quiz>\n",
     {Raw("Единица силы в СИ?\nВыберите «один» ответ.", {"ньютон", "джоуль", "ватт & вольт"}, 1),
      Raw("2 < 3?", {"нет", "да", "*не знаю*"}, 2)},
     "in:4: note: category \"$course$/top/По умолчанию для Физика\" skipped\n"
     "in: note: name dropped: 2 times, at lines 15, 56\n"
     "in:15: note: answer shuffling dropped\nin:15: note: answer numbering dropped\n"
     "in: note: feedback dropped: 2 times, at lines 15, 56\n"
     "in:15: note: texts converted from HTML\n"
     "in:56: note: hints dropped\nin:56: note: tags dropped\n"},
    {"what Moodle cannot put in a record, refused by its line",
     kHeader + MoodleMultichoice("Несколько?", {"a", "b", "c"}, {100, 0, 0}, "false") +
         MoodleMultichoice("Два верных?", {"a", "b", "c"}, {100, 100, 0}) +
         MoodleMultichoice("Веса?", {"a", "b", "c"}, {50, 50, -100}) +
         MoodleMultichoice("Ни одного?", {"a", "b", "c"}, {0, 0, 0}) +
         MoodleMultichoice("<p>Кто это?</p><p><img src=\"@@PLUGINFILE@@/a.png\"></p>",
                           {"a", "b", "c"}, {0, 100, 0}) +
         "  <question type=\"multichoice\">\n    <questiontext format=\"html\">\n"
         "      <text><![CDATA[<p>Что на рисунке?</p>]]></text>\n"
         "      <file name=\"a.png\" path=\"/\" encoding=\"base64\">iVBORw0KGgo=</file>\n"
         "    </questiontext>\n"
         "    <answer fraction=\"100\"><text>a</text></answer>\n"
         "    <answer fraction=\"0\"><text>b</text></answer>\n"
         "    <answer fraction=\"0\"><text>c</text></answer>\n  </question>\n"
         "  <question type=\"shortanswer\">\n    <questiontext><text>Имя?</text></questiontext>\n"
         "    <answer fraction=\"100\"><text>Аня</text></answer>\n  </question>\n</quiz>\n",
     {},
     "in:3: a question that allows several answers: not a single-answer question with three "
     "options\n"
     "in:44: a question with several right answers: not a single-answer question with three "
     "options\n"
     "in:85: a question with weights: not a single-answer question with three options\n"
     "in:126: no answer has the fraction 100\n"
     "in:172: the question holds a picture, which a test cannot show\n"
     "in:208: it embeds a file (a.png), which a test cannot show\n"
     "in:217: a question of Moodle's type \"shortanswer\": not a single-answer question with three "
     "options\n"},
    {"four answers",
     kHeader + "<question type=\"multichoice\"><questiontext "
               "format=\"plain_text\"><text>Q</text></questiontext>"
               "<answer fraction=\"100\"><text>a</text></answer><answer "
               "fraction=\"0\"><text>b</text></answer>"
               "<answer fraction=\"0\"><text>c</text></answer><answer "
               "fraction=\"0\"><text>d</text></answer>"
               "</question></quiz>\n",
     {},
     "in:3: 4 options; a question needs exactly three\n"},
    {"not a question bank",
     "<?xml version=\"1.0\"?>\n<html><body/></html>\n",
     {},
     "in:2: not a Moodle XML question bank: its root is <html>, not <quiz>\n"},
};
// The same test body is instantiated once per table, and the first argument becomes the prefix of
// the test names, so it must differ between the three.
INSTANTIATE_TEST_SUITE_P(MoodleExports, MoodleXmlTable, ::testing::ValuesIn(kMoodleCases),
                         support::CaseName());

// Moodle's own fixtures of its XML format, as its tests hold them.
const XmlCase kFixtureCases[] = {
    {"an old file: categories without info, true/false questions",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<!-- question: 0  -->\n"
     "  <question type=\"category\">\n    <category>\n        <text>$course$/Pi</text>\n"
     "    </category>\n  </question>\n\n<!-- question: 103  -->\n  <question type=\"truefalse\">\n"
     "    <name>\n      <text>Pi Question</text>\n    </name>\n    <questiontext format=\"html\">\n"
     "      <text><![CDATA[<p>Testing Pi Question</p>]]></text>\n    </questiontext>\n"
     "    <generalfeedback format=\"html\">\n      <text></text>\n    </generalfeedback>\n"
     "    <defaultgrade>1.0000000</defaultgrade>\n    <penalty>1.0000000</penalty>\n"
     "    <hidden>0</hidden>\n    <answer fraction=\"100\" format=\"moodle_auto_format\">\n"
     "      <text>true</text>\n      <feedback format=\"html\">\n        <text></text>\n"
     "      </feedback>\n    </answer>\n    <answer fraction=\"0\" format=\"moodle_auto_format\">\n"
     "      <text>false</text>\n      <feedback format=\"html\">\n        <text></text>\n"
     "      </feedback>\n    </answer>\n  </question>\n\n<!-- question: 0  -->\n"
     "  <question type=\"category\">\n    <category>\n        <text>$course$/Pi/Rho</text>\n"
     "    </category>\n  </question>\n</quiz>\n",
     {},
     "in:11: a question of Moodle's type \"truefalse\": not a single-answer question with three "
     "options\n"
     "in:4: note: category \"$course$/Pi\" skipped\n"
     "in:39: note: category \"$course$/Pi/Rho\" skipped\n"},
    {"the old image tag: a cloze question and a multichoice one with a picture",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n\n\n<!-- question: 5  -->\n"
     "  <question type=\"cloze\">\n    <name><text>cloze question with image</text>\n</name>\n"
     "    <questiontext>\n<text><![CDATA[The capital of France is "
     "{1:SHORTANSWER:%100%Paris}.]]></text>\n"
     "    </questiontext>\n<image>moodle.png</image>\n    <image_base64>\niVBORw0KGgo=\n    "
     "</image_base64>\n"
     "    <shuffleanswers>0</shuffleanswers>\n</question>\n\n<!-- question: 4  -->\n"
     "  <question type=\"multichoice\">\n    <name><text>mcq with image</text>\n</name>\n"
     "    <questiontext format=\"html\">\n<text><![CDATA[This is a multichoice question with an "
     "image]]></text>\n"
     "    </questiontext>\n    <image>moodle.png</image>\n    <image_base64>\niVBORw0KGgo=\n    "
     "</image_base64>\n"
     "    <generalfeedback>\n<text></text>\n    </generalfeedback>\n    <single>true</single>\n"
     "      <answer fraction=\"0\">\n        <text>\nwrong answer\n        </text>\n      "
     "</answer>\n"
     "      <answer fraction=\"0\">\n        <text>\nanother wrong answer\n        </text>\n      "
     "</answer>\n"
     "      <answer fraction=\"100\">\n        <text>\nright answer\n        </text>\n      "
     "</answer>\n"
     "</question>\n\n\n</quiz>",
     {},
     "in:6: a question of Moodle's type \"cloze\": not a single-answer question with three "
     "options\n"
     "in:20: it embeds a file (<image>), which a test cannot show\n"},
    {"the same multichoice question without its picture: texts trimmed as Moodle trims them",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n  <question type=\"multichoice\">\n"
     "    <name><text>mcq</text>\n</name>\n"
     "    <questiontext format=\"html\">\n<text><![CDATA[This is a multichoice question]]></text>\n"
     "    </questiontext>\n    <image></image>\n    <single>true</single>\n"
     "      <answer fraction=\"0\">\n        <text>\nwrong answer\n        </text>\n      "
     "</answer>\n"
     "      <answer fraction=\"0\">\n        <text>\nanother wrong answer\n        </text>\n      "
     "</answer>\n"
     "      <answer fraction=\"100\">\n        <text>\nright answer\n        </text>\n      "
     "</answer>\n"
     "</question>\n</quiz>",
     {Raw("This is a multichoice question",
          {"wrong answer", "another wrong answer", "right answer"}, 3)},
     "in:3: note: name dropped\nin:3: note: texts converted from HTML\n"},
};
// Rows from files of several lines keep their line breaks, because the numbers in the expected
// messages are counted from them.
INSTANTIATE_TEST_SUITE_P(MoodleFixtures, MoodleXmlTable, ::testing::ValuesIn(kFixtureCases),
                         support::CaseName());

// What question generators and hand-written banks look like: no declaration, no name,
// no formats, fractions as decimals, single as 1, HTML escaped rather than in CDATA.
const XmlCase kGeneratedCases[] = {
    {"a generator's bank",
     "<quiz>\n<question type=\"multichoice\">\n<questiontext><text>&lt;b&gt;2+2&lt;/b&gt; = "
     "?</text></questiontext>\n"
     "<single>1</single>\n<answer fraction=\"0.0\"><text>3</text></answer>\n"
     "<answer fraction=\"100.0\"><text>4</text></answer>\n<answer "
     "fraction=\"0.0\"><text>5</text></answer>\n"
     "</question>\n<question type=\"multichoice\">\n<questiontext "
     "format=\"plain_text\"><text>Tab\there</text>"
     "</questiontext>\n<answer fraction=\"100\" "
     "format=\"plain_text\"><text>&#1044;&#x430;</text></answer>\n"
     "<answer fraction=\"0\" format=\"plain_text\"><text><![CDATA[<нет>]]></text></answer>\n"
     "<answer fraction=\"0\" format=\"plain_text\"><text/></answer>\n</question>\n</quiz>\n",
     {Raw("2+2 = ?", {"3", "4", "5"}, 2), Raw("Tab\there", {"Да", "<нет>", ""}, 1)},
     "in:2: note: texts converted from HTML\nin:9: note: option 3 is empty\n"},
    {"a document type that names a DTD, which is never loaded",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz SYSTEM \"quiz.dtd\">\n<quiz><question "
     "type=\"multichoice\">"
     "<questiontext format=\"markdown\"><text>**Q**</text></questiontext><answer fraction=\"100\" "
     "format=\"plain_text\">"
     "<text>a</text></answer><answer fraction=\"0\" format=\"plain_text\"><text>b</text></answer>"
     "<answer fraction=\"0\" format=\"plain_text\"><text>c</text></answer></question></quiz>\n",
     {Raw("**Q**", {"a", "b", "c"}, 1)},
     ""},
};
INSTANTIATE_TEST_SUITE_P(Generators, MoodleXmlTable, ::testing::ValuesIn(kGeneratedCases),
                         support::CaseName());

// The reader run in a child under a memory limit: what it made of the text, and how
// much the child's memory grew at most while it read. The limit is on address space,
// which AddressSanitizer's shadow would exceed at once; under it the growth alone says
// whether memory was bounded.
struct Bounded {
  std::string outcome;  // the questions' count, then the messages
  // Stays 0 if the child sent nothing back; the outcome is empty then, which matches no expected
  // one, so such a run cannot pass.
  long growthKiB = 0;
};

// One gibibyte, 1073741824 bytes. It covers all the address space of the child, what the test
// program has already mapped included, and not just what the reader asks for.
constexpr rlim_t kAddressLimit = rlim_t{1} << 30;
#if defined(__SANITIZE_ADDRESS__)
constexpr long kGrowthLimitKiB = 512 * 1024;  // its redzones and the quarantine of what was freed
#else
// 128 MiB, in the KiB that /proc reports. That leaves room for the largest row, a text of 20 MiB,
// and is far below the gigabyte that an expanded entity would take.
constexpr long kGrowthLimitKiB = 128 * 1024;
#endif

// A line of /proc/self/status, in KiB.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // Finding the name at position 0 is a prefix test, and the colon keeps a longer name with the
    // same start from matching. stol skips the blanks and stops at the unit, so "VmHWM:   5120 kB"
    // gives 5120.
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  // No real size is negative, so -1 marks a field the system does not list.
  return -1;
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A pipe may take only part of a long text, so the loop goes on from the byte where the last
    // write ended. On an error it gives up, and the parent then finds a cut-off outcome that fails
    // the comparison.
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The child inherits the text through fork, so only the result has to travel. It sends the growth,
// a line break and then the outcome; the parent reads until the pipe closes, collects the exit
// status and splits the two at the first line break. A process of its own keeps the limit and the
// peak of one case away from the next.
Bounded ReadBounded(const std::string& text) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
#if !defined(__SANITIZE_ADDRESS__)
    // Set after the fork, so that only the child is limited. Soft and hard limit are equal, which
    // keeps the child from raising it again.
    const rlimit limit{kAddressLimit, kAddressLimit};
    setrlimit(RLIMIT_AS, &limit);
#endif
    // The unnamed stream is closed at the end of this statement, so the kernel has the value
    // before the starting size is taken below.
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = StatusKiB("VmRSS");
    const auto imported = ImportText(FormatName::MoodleXml, text);
    // The peak is compared with the size before reading, and not the size afterwards, so memory
    // that the reader took and gave back still counts.
    const long growth = StatusKiB("VmHWM") - before;
    // The growth comes first because it is a single line, while the messages may hold many. A
    // refused bank is sent as "5300\n0\nin:1: ...", and the part after the first line break is
    // exactly what the rows expect.
    WriteAll(pipeEnds[1], std::to_string(growth) + "\n" +
                              std::to_string(imported.questions.size()) + "\n" + imported.messages);
    // Leaves at once, without the exit handlers and buffered output copied from the parent, and
    // without returning into the test, which would make the child run the remaining tests too.
    _exit(0);
  }
  // The parent has to drop its own copy of the writing end, or the loop below would never see the
  // end of the pipe and would wait forever.
  close(pipeEnds[1]);
  std::string said;
  char buffer[4096];
  // The pipe is emptied before waitpid. A child with more to say than the pipe can hold blocks in
  // write until someone reads, so waiting for it first would lock up both processes.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has not exited normally, so a crash in the reader fails here. The
  // number printed is the raw wait status, not the exit code.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader died: " << status;
  Bounded bounded;
  const std::size_t firstLine = said.find('\n');
  // Without a line break there is no growth to parse, and stol would throw on an empty text.
  if (firstLine == std::string::npos) return bounded;
  bounded.growthKiB = std::stol(said.substr(0, firstLine));
  bounded.outcome = said.substr(firstLine + 1);
  return bounded;
}

// The <quiz> element counts as a level too, so a depth of kDeepest goes just one level past that
// limit. All of it is on one line, hence "in:1" in the messages.
std::string Nested(std::size_t depth) {
  std::string xml = "<quiz>";
  for (std::size_t i = 0; i < depth; ++i) xml += "<a>";
  for (std::size_t i = 0; i < depth; ++i) xml += "</a>";
  return xml + "</quiz>\n";
}

// Closes the question and the bank, so it has to be the last piece. The answers carry no format
// and are therefore read as HTML, which causes a note even where the question's text is plain. It
// also has to be defined above the table of hostile rows, whose set-up uses it.
const std::string kAnswers =
    "<answer fraction=\"100\"><text>a</text></answer><answer fraction=\"0\"><text>b</text></answer>"
    "<answer fraction=\"0\"><text>c</text></answer></question></quiz>\n";

std::string Laughs() {
  std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n <!ENTITY lol0 \"lol\">\n";
  // Each level refers ten times to the one below: &lol1; stands for 30 bytes, &lol2; for 300 and
  // &lol9; for 3 × 10^9, all from about a kilobyte of XML.
  for (int level = 1; level <= 9; ++level) {
    xml += " <!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) xml += "&lol" + std::to_string(level - 1) + ";";
    xml += "\">\n";
  }
  return xml +
         "]>\n<quiz><question "
         "type=\"multichoice\"><questiontext><text>&lol9;</text></questiontext>" +
         kAnswers;
}

// One entity of a hundred kilobytes, referred to ten thousand times: a gigabyte that
// no loop detection sees.
std::string QuadraticBlowup() {
  std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n <!ENTITY a \"" +
                    std::string(100000, 'a') +
                    "\">\n]>\n"
                    "<quiz><question type=\"multichoice\"><questiontext><text>";
  // A reference takes three bytes, so the input stays near 130 kilobytes while its expansion is
  // 100000 × 10000 bytes. The entity is only one level deep, unlike the nested ones above.
  for (int i = 0; i < 10000; ++i) xml += "&a;";
  return xml + "</text></questiontext>" + kAnswers;
}

// The text goes in unescaped, so a row can pass references or broken bytes. It follows 75 bytes of
// markup on the same line and so begins at column 76: the bytes FF FE are reported at 1:76, and
// the undefined &nbsp; right after its six characters, at 1:82.
std::string WithText(const std::string& text) {
  return "<quiz><question type=\"multichoice\"><questiontext format=\"plain_text\"><text>" + text +
         "</text></questiontext>" + kAnswers;
}

struct HostileCase {
  const char* name;
  std::string input;
  std::string outcome;  // the questions' count, then the messages
};

// Some rows hold megabytes of XML; the name is enough to find them.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileXml : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileXml, EndsWithAMessageInBoundedMemory) {
  const Bounded bounded = ReadBounded(GetParam().input);
  EXPECT_EQ(bounded.outcome, GetParam().outcome);
  // Checked besides the outcome, because a reader could expand everything first and still end with
  // the right message.
  EXPECT_LT(bounded.growthKiB, kGrowthLimitKiB);
}

// Each row expects the count 0. Messages with a column report XML that is not well-formed; the
// others are refusals of XML that could be parsed so far. The two long texts meet different
// limits: 2 << 20 is 2097152 bytes, over the reader's 1048576, while in 20 << 20 the parser itself
// gives up after about ten million bytes. The inputs are built when the program starts, even if
// none of these tests is selected.
const HostileCase kHostileCases[] = {
    {"a billion laughs", Laughs(),
     "0\nin:1:7: not well-formed XML: Detected an entity reference loop\n"},
    {"one large entity many times", QuadraticBlowup(),
     "0\nin: a document type that declares entities is refused: a question bank needs none\n"},
    {"an entity declared in a document type",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY e \"x\">]>\n" + WithText("&e;"),
     "0\nin: a document type that declares entities is refused: a question bank needs none\n"},
    {"an entity no document type declares", WithText("&nbsp;"),
     "0\nin:1:82: not well-formed XML: Entity 'nbsp' not defined\n"},
    {"nesting deeper than a bank needs", Nested(quizfile::XmlStream::kDeepest),
     "0\nin:1: elements nested deeper than 32\n"},
    {"nesting a million deep", Nested(1000000), "0\nin:1: elements nested deeper than 32\n"},
    {"a text of two megabytes", WithText(std::string(2 << 20, 'x')),
     "0\nin:1: a text is longer than 1048576 bytes\n"},
    {"a text of twenty megabytes", WithText(std::string(20 << 20, 'x')),
     "0\nin:1:10000389: not well-formed XML: xmlSAX2Characters: huge text node\n"},
    {"not well-formed",
     "<?xml version=\"1.0\"?>\n<quiz>\n  <question type=\"multichoice\">\n"
     "    <questiontext><text>a & b</text></questiontext>\n</quiz>\n",
     "0\nin:4:28: not well-formed XML: xmlParseEntityRef: no name\n"},
    {"an element left open", "<quiz>\n<question type=\"multichoice\">\n",
     "0\nin:2:30: not well-formed XML: "
     "the text ends before <question> of line 2 is closed\n"},
    {"empty", "", "0\nin:1:1: not well-formed XML: the text holds no element\n"},
    {"bytes that are not the declared encoding's", WithText("\xFF\xFE"),
     "0\nin:1:76: not well-formed XML: Input is not proper UTF-8, indicate encoding ! Bytes: 0xFF "
     "0xFE 0x3C 0x2F\n"},
    {"an encoding nobody knows", "<?xml version=\"1.0\" encoding=\"x-unknown\"?><quiz/>",
     "0\nin:1:41: not well-formed XML: Unsupported encoding x-unknown\n"},
};
INSTANTIATE_TEST_SUITE_P(Reading, HostileXml, ::testing::ValuesIn(kHostileCases),
                         support::CaseName());

// A file entity names a file of the test's own: its text never comes in, whatever is
// made of the entity.
TEST(HostileXmlFiles, AFileEntityIsNeverRead) {
  support::TempFolder folder;
  const std::string secret = folder.Path("secret");
  // The stream closes at the end of the statement, so the text is on disk before the reader runs
  // and could be found if the entity were followed.
  std::ofstream(secret) << "SECRET-TEXT";
  const std::string bank = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY x SYSTEM \"file://" +
                           secret + "\">]>\n" + WithText("&x;");
  const Bounded bounded = ReadBounded(bank);
  EXPECT_EQ(
      bounded.outcome,
      "0\nin: a document type that declares entities is refused: a question bank needs none\n");
  // Kept apart from the comparison above, so that a change of the expected wording does not weaken
  // the check that matters here.
  EXPECT_EQ(bounded.outcome.find("SECRET"), std::string::npos);
}

// A network entity and an external document type on a port of this machine that
// listens: nothing connects to it.
TEST(HostileXmlFiles, NothingIsFetchedFromTheNetwork) {
  // Non-blocking, so that the accept at the end returns at once when nobody has connected, where a
  // blocking one would hang the test just when the reader behaves well.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Only the loopback address is used, and the port stays 0 from the initialisation, which lets
  // the system choose a free one. getsockname below finds out which.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // From here on the kernel completes connections by itself and queues them, so an attempt made
  // while ReadBounded runs is still there for accept to find later.
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  const std::string external =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz SYSTEM \"" + url + "quiz.dtd\">\n" + WithText("x");
  const std::string entity = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY x SYSTEM \"" + url +
                             "x\">]>\n" + WithText("&x;");
  // The document type is skipped and the question comes in. The note comes from the answers, which
  // have no format; the question's own text is plain.
  EXPECT_EQ(ReadBounded(external).outcome, "1\nin:3: note: texts converted from HTML\n");
  EXPECT_EQ(
      ReadBounded(entity).outcome,
      "0\nin: a document type that declares entities is refused: a question bank needs none\n");
  // One look is enough for both banks, as ReadBounded returns only after its child has ended. A
  // negative result means the queue is empty.
  EXPECT_LT(accept(listener, nullptr, nullptr), 0) << "the reader connected";
  close(listener);
}

// Encodings other than UTF-8 are read as the declaration says.
TEST(MoodleXmlEncodings, ADeclaredEncodingIsReadAsDeclared) {
  const std::string body =
      "<quiz><question type=\"multichoice\"><questiontext format=\"plain_text\"><text>";
  const std::string rest =
      "</text></questiontext><answer fraction=\"100\" format=\"plain_text\"><text>b</text></answer>"
      "<answer fraction=\"0\" format=\"plain_text\"><text>c</text></answer>"
      "<answer fraction=\"0\" format=\"plain_text\"><text>d</text></answer></question></quiz>\n";
  // One expected record serves all the encodings, because texts are stored in Windows-1251
  // whatever they came in. The bytes of the windows-1251 bank thus end up in the record unchanged.
  const RawQuestion expected = Raw("Столица?", {"b", "c", "d"}, 1);
  // "Столица?" in Windows-1251 and in KOI8-R.
  for (const auto& [encoding, text] :
       {std::pair<std::string, std::string>{"windows-1251", "\xD1\xF2\xEE\xEB\xE8\xF6\xE0?"},
        {"KOI8-R", "\xF3\xD4\xCF\xCC\xC9\xC3\xC1?"}}) {
    SCOPED_TRACE(encoding);
    const auto imported =
        ImportText(FormatName::MoodleXml,
                   "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + body + text + rest);
    EXPECT_EQ(imported.messages, "");
    EXPECT_EQ(imported.questions, std::vector<RawQuestion>{expected});
  }
  std::string utf16 = "\xFF\xFE";  // little-endian, with its byte-order mark
  // Widens each character with a zero high byte, which is right only while the declaration and
  // body are ASCII. Adding the literal to body gives a std::string, so the literal's terminating
  // null is not looped over.
  for (const char c : "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body) {
    utf16 += c;
    utf16 += '\0';
  }
  // The question is the one part outside ASCII, so it starts as UTF-16 and is split low byte
  // first, to agree with the mark above: "С" is U+0421 and becomes 21 04.
  for (char16_t c : std::u16string(u"Столица?") + std::u16string(rest.begin(), rest.end())) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  const auto imported = ImportText(FormatName::MoodleXml, utf16);
  // No note on HTML here, since the question and all three answers name plain_text as their
  // format.
  EXPECT_EQ(imported.messages, "");
  EXPECT_EQ(imported.questions, std::vector<RawQuestion>{expected});
}

// Tests write their files through At and then name them to the commands by their bare names,
// relative to the same folder.
class MoodleXmlCommands : public quizfiletesting::InQuizfileFolder {};

// The export as Moodle's XML import takes it: a name from the question's start, texts
// as plain text with XML's markup characters escaped, a carriage return as a reference.
TEST_F(MoodleXmlCommands, ExportWritesOneMultichoiceQuestionPerRecord) {
  quizfiletesting::WriteTest(
      At("t"),
      {{W("Сколько будет <2 & 2>?\r\nВыберите   один   ответ, который верен для всех целых чисел"),
        {W("три"), W("четыре"), W("\"пять\"")},
        W("четыре")}});
  const auto result = Run({"export", "t", "--format", "xml"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // The name is the question's start with the line break and runs of blanks made single spaces,
  // ending after a whole word. The question text keeps its blanks. Its carriage return is written
  // as &#13; because an XML parser turns a literal CR LF into LF, which would change the stored
  // bytes. "четыре" gets fraction 100 as the option equal to the key.
  EXPECT_EQ(
      result.out,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
      "  <question type=\"multichoice\">\n    <name>\n"
      "      <text>Сколько будет &lt;2 &amp; 2&gt;? Выберите один ответ, который верен</text>\n"
      "    </name>\n    <questiontext format=\"plain_text\">\n"
      "      <text>Сколько будет &lt;2 &amp; 2&gt;?&#13;\nВыберите   один   ответ, который верен "
      "для всех целых чисел</text>\n"
      "    </questiontext>\n    <single>true</single>\n"
      "    <answer fraction=\"0\" format=\"plain_text\">\n      <text>три</text>\n    </answer>\n"
      "    <answer fraction=\"100\" format=\"plain_text\">\n      <text>четыре</text>\n    "
      "</answer>\n"
      "    <answer fraction=\"0\" format=\"plain_text\">\n      <text>\"пять\"</text>\n    "
      "</answer>\n"
      "  </question>\n</quiz>\n");
}

TEST_F(MoodleXmlCommands, ExportRefusesAStaleKeyAndWhatXmlCannotCarry) {
  // Only the first record can be exported. The others fail in turn for a key equal to no option, a
  // leading space, and the character U+0001, which XML 1.0 does not allow even as a reference.
  quizfiletesting::WriteTest(At("t"), {Simple("1"),
                                       {"Q2", {"a", "b", "c"}, "x"},
                                       {" Q3", {"a", "b", "c"}, "a"},
                                       {"Q\x01", {"a", "b", "c"}, "a"}});
  const auto refused = Run({"export", "t", "--format", "xml", "--output", "t.xml"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(
      refused.err,
      "t: question 2: the key matches no option\n"
      "t: question 3: Moodle XML cannot carry spaces or line breaks at either end of a text\n"
      "t: question 4: XML cannot carry a control character other than a tab or a line break\n");
  // One bad record is enough to refuse the export, and then no output file is left behind,
  // although question 1 was good.
  EXPECT_FALSE(std::filesystem::exists(At("t.xml")));
  const auto skipped = Run({"export", "t", "--format", "xml", "--skip-bad"});
  // Leaving questions out still counts as a failure in the exit status, so a script can tell a
  // partial export from a full one.
  EXPECT_EQ(skipped.status, 1);
  EXPECT_NE(skipped.out.find("<text>Q1</text>"), std::string::npos);
  EXPECT_EQ(skipped.out.find("Q2"), std::string::npos);
}

// A bank comes in by its extension, the questions that fit written with --skip-bad.
TEST_F(MoodleXmlCommands, ImportTakesAnXmlFileByItsExtension) {
  std::ofstream(At("bank.xml")) << kHeader
                                << MoodleMultichoice("<p>Столица?</p>",
                                                     {"Москва", "Тверь", "Псков"}, {100, 0, 0})
                                << "<question type=\"essay\"><questiontext><text>О "
                                   "лете</text></questiontext></question>\n</quiz>\n";
  const auto refused = Run({"import", "bank.xml", "--name", "t"});
  EXPECT_EQ(refused.status, 1);
  // Without --skip-bad the essay question stops the whole import, and the good question beside it
  // is not written either.
  EXPECT_FALSE(std::filesystem::exists(At("t")));
  const auto result = Run({"import", "bank.xml", "--name", "t", "--skip-bad"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("bank.xml:44: a question of Moodle's type \"essay\""),
            std::string::npos)
      << result.err;
  EXPECT_EQ(quizfiletesting::ReadTest(At("t")),
            (std::vector<RawQuestion>{Raw("Столица?", {"Москва", "Тверь", "Псков"}, 1)}));
}

// A bank saved as UTF-16, as Windows tools save "Unicode", comes in by its declaration
// and byte-order mark, which the XML reader follows itself.
TEST_F(MoodleXmlCommands, ImportReadsAUtf16BankAsItDeclares) {
  // The declaration says UTF-16 without a byte order, so the same text serves both passes and only
  // the mark in front tells them apart.
  const std::u16string bank =
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<quiz><question type=\"multichoice\">"
      u"<questiontext format=\"plain_text\"><text>Столица?</text></questiontext>"
      u"<answer fraction=\"100\"><text>Москва</text></answer><answer "
      u"fraction=\"0\"><text>Тверь</text></answer>"
      u"<answer fraction=\"0\"><text>Псков</text></answer></question></quiz>\n";
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    // The mark is U+FEFF written in the order of the units that follow: FE FF with the high byte
    // first, FF FE with the low byte first.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : bank) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      // "С", U+0421, becomes 04 21 in the big-endian bank and 21 04 in the little-endian one.
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    std::ofstream(At("bank.xml"), std::ios::binary) << bytes;
    // Both passes import under the name "t", so the second finds the test that the first one
    // wrote; --force lets it be replaced.
    const auto result = Run({"import", "bank.xml", "--name", "t", "--force"});
    // The answers have no format and are converted from HTML, but a note of that kind leaves the
    // status at 0, unlike a skipped question.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(quizfiletesting::ReadTest(At("t")),
              (std::vector<RawQuestion>{Raw("Столица?", {"Москва", "Тверь", "Псков"}, 1)}));
  }
}

}  // namespace
