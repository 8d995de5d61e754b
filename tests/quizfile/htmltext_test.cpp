// The HTML of a question bank's editor flattened to what a reader sees, one rule a row.
#include <gtest/gtest.h>

#include <string>

#include "quizfile/formats/htmltext.h"
#include "tests/support/casename.h"

namespace {

struct HtmlCase {
  const char* name;
  std::string html;
  std::string text;
  std::string unshowable;  // empty where the text can be shown
};

void PrintTo(const HtmlCase& c, std::ostream* os) { *os << c.name; }

class HtmlText : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlText, IsWhatAReaderSees) {
  const HtmlCase& c = GetParam();
  const quizfile::FlatText flat = quizfile::FlattenHtml(c.html);
  EXPECT_EQ(flat.unshowable == nullptr ? std::string() : std::string(flat.unshowable), c.unshowable);
  if (c.unshowable.empty()) {
    EXPECT_EQ(flat.text, c.text);
  }
}

const HtmlCase kCases[] = {
    {"paragraphs and line breaks, blanks collapsed, ends trimmed", "  <p>Один   два</p>\n<P>три<br/>четыре</p> ",
     "Один два\nтри\nчетыре", ""},
    {"list items and rows of one column", "<ul><li>a</li><li>b</li></ul><table><tr><td>1</td></tr><tr><th>2</th></tr></table>",
     "a\nb\n1\n2", ""},
    {"named and numeric entities", "&lt;&gt;&amp;&quot;&#39;&apos;&nbsp;&laquo;x&raquo; &#1052;&#x41c;", "<>&\"'' «x» ММ", ""},
    {"what is no entity stays as written", "a &unknown; &#0; &#xD800; & b", "a &unknown; &#0; &#xD800; & b", ""},
    {"a less-than sign that opens no tag", "1 < 2 <3", "1 < 2 <3", ""},
    {"comments, scripts and styles are no text", "a<!-- note --><script>x()</script><style>p{}</style>b", "ab", ""},
    {"inline tags leave their text", "<b>bold</b> <i>it</i><span class=\"x\">s</span>", "bold its", ""},
    {"a picture", "see <img src=\"a.png\">", "", "a picture"},
    {"a formula, as TeX or MathML", "$$x^2$$", "", "a formula"},
    {"a formula in MathML", "<math><mi>x</mi></math>", "", "a formula"},
    {"a table of two columns", "<table><tr><td>1</td><td>2</td></tr></table>", "", "a table of several columns"},
    {"an embedded recording", "<video src=\"v.mp4\"></video>", "", "a recording or an embedded page"},
};
INSTANTIATE_TEST_SUITE_P(Rules, HtmlText, ::testing::ValuesIn(kCases), support::CaseName());

}  // namespace
