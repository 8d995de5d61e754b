// The HTML of a question bank's editor flattened to what a reader sees, one rule a row.
#include <gtest/gtest.h>

#include <string>

#include "quizfile/formats/htmltext.h"
#include "tests/support/casename.h"

namespace {

// Runs FlattenHtml over a table of HTML snippets and checks that each gives the plain text a
// reader would see, or the reason it cannot be shown. A row fills either text or unshowable, and
// the one test body tells the two kinds apart by whether unshowable is empty. A new rule needs
// only a new row.
struct HtmlCase {
  const char* name;
  std::string html;
  std::string text;
  std::string unshowable;  // empty where the text can be shown
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is reported by its name and
// not as a dump of the struct's bytes.
void PrintTo(const HtmlCase& c, std::ostream* os) { *os << c.name; }

class HtmlText : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlText, IsWhatAReaderSees) {
  const HtmlCase& c = GetParam();
  const quizfile::FlatText flat = quizfile::FlattenHtml(c.html);
  // FlattenHtml reports a showable text by a null pointer, and building a std::string from null is
  // undefined, so null is turned into the empty string the rows use.
  EXPECT_EQ(flat.unshowable == nullptr ? std::string() : std::string(flat.unshowable),
            c.unshowable);
  // Rows with a reason leave text empty as a filler, so what FlattenHtml put in its text is not
  // compared for them.
  if (c.unshowable.empty()) {
    EXPECT_EQ(flat.text, c.text);
    // The expected flag is derived from the expected text: "5 м^2" wants scripts set, "bold its"
    // wants it clear. A row whose source holds a literal ^ or _ would therefore need a field of
    // its own.
    EXPECT_EQ(flat.scripts, c.text.find_first_of("^_") != std::string::npos);
  }
}

const HtmlCase kCases[] = {
    {"paragraphs and line breaks, blanks collapsed, ends trimmed",
     "  <p>Один   два</p>\n<P>три<br/>четыре</p> ", "Один два\nтри\nчетыре", ""},
    {"list items and rows of one column",
     "<ul><li>a</li><li>b</li></ul><table><tr><td>1</td></tr><tr><th>2</th></tr></table>",
     "a\nb\n1\n2", ""},
    {"an ordered list keeps its numbers", "Порядок:<ol><li>вдох</li><li>выдох</li></ol>",
     "Порядок:\n1. вдох\n2. выдох", ""},
    {"an ordered list from its start, a list inside it unnumbered",
     "<ol start=\"3\"><li>c<ul><li>x</li></ul></li><li>d</li></ol>", "3. c\nx\n4. d", ""},
    {"named and numeric entities",
     "&lt;&gt;&amp;&quot;&#39;&apos;&nbsp;&laquo;x&raquo; &#1052;&#x41c;", "<>&\"'' «x» ММ", ""},
    {"every named entity, not a chosen few", "&bdquo;Цитата&ldquo;, don&rsquo;t, &plusmn;5",
     "„Цитата“, don’t, ±5", ""},
    {"what is no entity stays as written", "a &unknown; & b", "a &unknown; & b", ""},
    {"a less-than sign that opens no tag", "1 < 2 <3; 3<5 и 7>6", "1 < 2 <3; 3<5 и 7>6", ""},
    {"a > inside a quoted attribute ends no tag", "<span title=\"2>1\">Текст</span> вопроса?",
     "Текст вопроса?", ""},
    {"comments, scripts and styles are no text",
     "a<!-- <b>x</b> --><script>x()</script><style>p{}</style>b", "ab", ""},
    {"inline tags leave their text", "<b>bold</b> <i>it</i><span class=\"x\">s</span>", "bold its",
     ""},
    {"superscripts and subscripts after ^ and _",
     "Ток 10<sup>-3</sup> А, 5 м<sup>2</sup>, H<sub>2</sub>O", "Ток 10^-3 А, 5 м^2, H_2O", ""},
    {"a superscript of several words in brackets", "e<sup>i &pi; t</sup>", "e^(i π t)", ""},
    {"nested blocks make one line break", "<div><p><b>a</b></p></div><div><div>b</div></div>",
     "a\nb", ""},
    {"a picture", "see <img src=\"a.png\">", "", "a picture"},
    {"a formula, as TeX or MathML", "$$x^2$$", "", "a formula"},
    {"a formula in MathML", "<math><mi>x</mi></math>", "", "a formula"},
    {"a picture inside a superscript", "x<sup><img src=\"2.png\"></sup>", "", "a picture"},
    {"a table of two columns", "<table><tr><td>1</td><td>2</td></tr></table>", "",
     "a table of several columns"},
    {"an embedded recording", "<video src=\"v.mp4\"></video>", "",
     "a recording or an embedded page"},
};
// ValuesIn copies the rows while the program's globals are set up, so the table has to stay above
// this line.
INSTANTIATE_TEST_SUITE_P(Rules, HtmlText, ::testing::ValuesIn(kCases), support::CaseName());

}  // namespace
