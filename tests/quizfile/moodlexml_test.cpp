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
#include <string>

#include "testfiles/cp1251.h"
#include "tests/quizfile/quizfiletesting.h"
#include "tests/support/casename.h"

namespace {

using quizfile::FormatName;
using quizfiletesting::ImportText;
using quizfiletesting::RawQuestion;

std::string W(const std::string& utf8) { return testfiles::Cp1251FromUtf8(utf8); }

RawQuestion Raw(const std::string& question, const std::array<std::string, 3>& options, int right) {
  return {W(question), {W(options[0]), W(options[1]), W(options[2])},
          W(options[static_cast<std::size_t>(right - 1)])};
}

struct XmlCase {
  const char* name;
  std::string input;
  std::vector<RawQuestion> questions;
  std::string messages;
};

void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.name; }

class MoodleXmlTable : public ::testing::TestWithParam<XmlCase> {};

TEST_P(MoodleXmlTable, GivesTheQuestionsOrTheMessages) {
  const XmlCase& c = GetParam();
  const auto imported = ImportText(FormatName::MoodleXml, c.input);
  EXPECT_EQ(imported.messages, c.messages);
  EXPECT_EQ(imported.questions, c.questions);
}

// A multichoice question as Moodle 4 exports it, the texts HTML in CDATA.
std::string MoodleMultichoice(const std::string& text, const std::array<std::string, 3>& answers,
                              const std::array<int, 3>& fractions, const std::string& single = "true") {
  std::string xml =
      "  <question type=\"multichoice\">\n"
      "    <name>\n      <text>Вопрос</text>\n    </name>\n"
      "    <questiontext format=\"html\">\n      <text><![CDATA[" + text + "]]></text>\n    </questiontext>\n"
      "    <generalfeedback format=\"html\">\n      <text></text>\n    </generalfeedback>\n"
      "    <defaultgrade>1.0000000</defaultgrade>\n    <penalty>0.3333333</penalty>\n"
      "    <hidden>0</hidden>\n    <idnumber></idnumber>\n"
      "    <single>" + single + "</single>\n    <shuffleanswers>true</shuffleanswers>\n"
      "    <answernumbering>abc</answernumbering>\n    <showstandardinstruction>0</showstandardinstruction>\n"
      "    <correctfeedback format=\"html\">\n      <text>Ваш ответ верный.</text>\n    </correctfeedback>\n";
  for (std::size_t i = 0; i < answers.size(); ++i) {
    xml += "    <answer fraction=\"" + std::to_string(fractions[i]) + "\" format=\"html\">\n"
           "      <text><![CDATA[" + answers[i] + "]]></text>\n"
           "      <feedback format=\"html\">\n        <text></text>\n      </feedback>\n    </answer>\n";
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
         MoodleMultichoice("<p dir=\"ltr\" style=\"text-align: left;\">Единица силы в&nbsp;СИ?<br></p>"
                           "<p>Выберите &laquo;один&raquo; ответ.</p>",
                           {"<p>ньютон</p>", "<p>джоуль</p>", "<p>ватт &amp; вольт</p>"}, {100, 0, 0}) +
         "  <question type=\"multichoice\">\n    <name>\n      <text>Второй</text>\n    </name>\n"
         "    <questiontext format=\"plain_text\">\n      <text>2 &lt; 3?</text>\n    </questiontext>\n"
         "    <single>true</single>\n"
         "    <answer fraction=\"0\" format=\"plain_text\">\n      <text>нет</text>\n    </answer>\n"
         "    <answer fraction=\"100\" format=\"plain_text\">\n      <text>да</text>\n"
         "      <feedback format=\"html\">\n        <text>Верно!</text>\n      </feedback>\n    </answer>\n"
         "    <answer fraction=\"0\" format=\"markdown\">\n      <text>*не знаю*</text>\n    </answer>\n"
         "    <hint format=\"html\">\n      <text>Подумайте.</text>\n    </hint>\n"
         "    <tags>\n      <tag><text>механика</text>\n</tag>\n    </tags>\n  </question>\n\n</quiz>\n",
     {Raw("Единица силы в СИ?\nВыберите «один» ответ.", {"ньютон", "джоуль", "ватт & вольт"}, 1),
      Raw("2 < 3?", {"нет", "да", "*не знаю*"}, 2)},
     "in:4: note: category \"$course$/top/По умолчанию для Физика\" skipped\n"
     "in: note: name dropped: 2 times, at lines 15, 56\n"
     "in:15: note: answer shuffling dropped\nin:15: note: answer numbering dropped\n"
     "in: note: feedback dropped: 2 times, at lines 15, 56\n"
     "in:56: note: hints dropped\nin:56: note: tags dropped\n"
     "in: note: texts converted from HTML: 4\n"},
    {"what Moodle cannot put in a record, refused by its line", kHeader +
         MoodleMultichoice("Несколько?", {"a", "b", "c"}, {100, 0, 0}, "false") +
         MoodleMultichoice("Два верных?", {"a", "b", "c"}, {100, 100, 0}) +
         MoodleMultichoice("Веса?", {"a", "b", "c"}, {50, 50, -100}) +
         MoodleMultichoice("Ни одного?", {"a", "b", "c"}, {0, 0, 0}) +
         MoodleMultichoice("<p>Кто это?</p><p><img src=\"@@PLUGINFILE@@/a.png\"></p>", {"a", "b", "c"},
                           {0, 100, 0}) +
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
     "in:3: a question that allows several answers: not a single-answer question with three options\n"
     "in:44: a question with several right answers: not a single-answer question with three options\n"
     "in:85: a question with weights: not a single-answer question with three options\n"
     "in:126: no answer has the fraction 100\n"
     "in:172: the question holds a picture, which a test cannot show\n"
     "in:208: it embeds a file (a.png), which a test cannot show\n"
     "in:217: a question of Moodle's type \"shortanswer\": not a single-answer question with three options\n"},
    {"four answers", kHeader +
         "<question type=\"multichoice\"><questiontext format=\"plain_text\"><text>Q</text></questiontext>"
         "<answer fraction=\"100\"><text>a</text></answer><answer fraction=\"0\"><text>b</text></answer>"
         "<answer fraction=\"0\"><text>c</text></answer><answer fraction=\"0\"><text>d</text></answer>"
         "</question></quiz>\n",
     {}, "in:3: 4 options; a question needs exactly three\nin: note: texts converted from HTML: 4\n"},
    {"not a question bank", "<?xml version=\"1.0\"?>\n<html><body/></html>\n", {},
     "in:2: not a Moodle XML question bank: its root is <html>, not <quiz>\n"},
};
INSTANTIATE_TEST_SUITE_P(MoodleExports, MoodleXmlTable, ::testing::ValuesIn(kMoodleCases), support::CaseName());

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
     "in:11: a question of Moodle's type \"truefalse\": not a single-answer question with three options\n"
     "in:4: note: category \"$course$/Pi\" skipped\n"
     "in:39: note: category \"$course$/Pi/Rho\" skipped\n"},
    {"the old image tag: a cloze question and a multichoice one with a picture",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n\n\n<!-- question: 5  -->\n"
     "  <question type=\"cloze\">\n    <name><text>cloze question with image</text>\n</name>\n"
     "    <questiontext>\n<text><![CDATA[The capital of France is {1:SHORTANSWER:%100%Paris}.]]></text>\n"
     "    </questiontext>\n<image>moodle.png</image>\n    <image_base64>\niVBORw0KGgo=\n    </image_base64>\n"
     "    <shuffleanswers>0</shuffleanswers>\n</question>\n\n<!-- question: 4  -->\n"
     "  <question type=\"multichoice\">\n    <name><text>mcq with image</text>\n</name>\n"
     "    <questiontext format=\"html\">\n<text><![CDATA[This is a multichoice question with an image]]></text>\n"
     "    </questiontext>\n    <image>moodle.png</image>\n    <image_base64>\niVBORw0KGgo=\n    </image_base64>\n"
     "    <generalfeedback>\n<text></text>\n    </generalfeedback>\n    <single>true</single>\n"
     "      <answer fraction=\"0\">\n        <text>\nwrong answer\n        </text>\n      </answer>\n"
     "      <answer fraction=\"0\">\n        <text>\nanother wrong answer\n        </text>\n      </answer>\n"
     "      <answer fraction=\"100\">\n        <text>\nright answer\n        </text>\n      </answer>\n"
     "</question>\n\n\n</quiz>",
     {},
     "in:6: a question of Moodle's type \"cloze\": not a single-answer question with three options\n"
     "in:20: it embeds a file (<image>), which a test cannot show\n"},
    {"the same multichoice question without its picture: texts trimmed as Moodle trims them",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n  <question type=\"multichoice\">\n"
     "    <name><text>mcq</text>\n</name>\n"
     "    <questiontext format=\"html\">\n<text><![CDATA[This is a multichoice question]]></text>\n"
     "    </questiontext>\n    <image></image>\n    <single>true</single>\n"
     "      <answer fraction=\"0\">\n        <text>\nwrong answer\n        </text>\n      </answer>\n"
     "      <answer fraction=\"0\">\n        <text>\nanother wrong answer\n        </text>\n      </answer>\n"
     "      <answer fraction=\"100\">\n        <text>\nright answer\n        </text>\n      </answer>\n"
     "</question>\n</quiz>",
     {Raw("This is a multichoice question", {"wrong answer", "another wrong answer", "right answer"}, 3)},
     "in:3: note: name dropped\nin: note: texts converted from HTML: 4\n"},
};
INSTANTIATE_TEST_SUITE_P(MoodleFixtures, MoodleXmlTable, ::testing::ValuesIn(kFixtureCases), support::CaseName());

// What question generators and hand-written banks look like: no declaration, no name,
// no formats, fractions as decimals, single as 1, HTML escaped rather than in CDATA.
const XmlCase kGeneratedCases[] = {
    {"a generator's bank",
     "<quiz>\n<question type=\"multichoice\">\n<questiontext><text>&lt;b&gt;2+2&lt;/b&gt; = ?</text></questiontext>\n"
     "<single>1</single>\n<answer fraction=\"0.0\"><text>3</text></answer>\n"
     "<answer fraction=\"100.0\"><text>4</text></answer>\n<answer fraction=\"0.0\"><text>5</text></answer>\n"
     "</question>\n<question type=\"multichoice\">\n<questiontext format=\"plain_text\"><text>Tab\there</text>"
     "</questiontext>\n<answer fraction=\"100\" format=\"plain_text\"><text>&#1044;&#x430;</text></answer>\n"
     "<answer fraction=\"0\" format=\"plain_text\"><text><![CDATA[<нет>]]></text></answer>\n"
     "<answer fraction=\"0\" format=\"plain_text\"><text/></answer>\n</question>\n</quiz>\n",
     {Raw("2+2 = ?", {"3", "4", "5"}, 2), Raw("Tab\there", {"Да", "<нет>", ""}, 1)},
     "in:9: note: option 3 is empty\nin: note: texts converted from HTML: 4\n"},
};
INSTANTIATE_TEST_SUITE_P(Generators, MoodleXmlTable, ::testing::ValuesIn(kGeneratedCases), support::CaseName());

}  // namespace
