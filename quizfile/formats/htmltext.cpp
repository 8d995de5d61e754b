/*
 * Turns HTML into the plain text a reader would see, or names something in it that such text
 * cannot show. Gumbo parses the markup into a tree, TreeReader walks it depth first, and a
 * Flattener collects the words, holding blanks and line breaks back until more text follows. Each
 * step of the walk returns null to go on, or a label that ends the walk and passes straight up to
 * the result. The walk also carries list numbers and marks superscripts and subscripts in the
 * text.
 */
#include "quizfile/formats/htmltext.h"

#include <gumbo.h>

#include <memory>
#include <string>

#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The text being built: blanks and line breaks wait until something visible follows,
// so that none stands at either end or two in a row.
class Flattener {
 public:
  void Blank() { blank_ = true; }
  void LineBreak() { lineBreak_ = true; }
  // A waiting line break outranks a waiting blank: "a", Blank, LineBreak, "b" gives "a\nb". Both
  // are cleared even when nothing has been written yet, which is how leading ones vanish; trailing
  // ones are simply never written.
  void Visible(std::string_view text) {
    if (!out_.empty()) {
      if (lineBreak_) {
        out_.push_back('\n');
      } else if (blank_) {
        out_.push_back(' ');
      }
    }
    blank_ = lineBreak_ = false;
    out_ += text;
  }
  // A text node's characters: its blanks (a no-break space among them) as blanks.
  void Text(std::string_view text) {
    std::size_t start = 0;
    // Runs one step past the end so that the last word is handed over too: in "ab c", "ab" goes
    // out at 2 and "c" at 4, the size.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      // Both bytes are compared, as 0xC2 alone also begins other UTF-8 characters; the second byte
      // is skipped below.
      const bool noBreak = text.substr(i, 2) == "\xC2\xA0";
      if (i < text.size() && !noBreak && !IsBlank(text[i])) continue;
      if (i > start) Visible(text.substr(start, i - start));
      if (i < text.size()) Blank();
      if (noBreak) ++i;
      start = i + 1;
    }
  }
  bool Empty() const noexcept { return out_.empty(); }
  // Moves the text out, so it must be the last call on this object.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  bool blank_ = false;
  bool lineBreak_ = false;
};

// TeX as a formula filter would show it.
bool HoldsFormula(std::string_view text) {
  return text.find("$$") != std::string_view::npos || text.find("\\(") != std::string_view::npos ||
         text.find("\\[") != std::string_view::npos;
}

// What a record cannot show of an element, or nothing.
const char* Unshowable(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_CANVAS:
      return Marked("a picture");
    case GUMBO_TAG_MATH:
      return Marked("a formula");
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
      return Marked("a recording or an embedded page");
    default:
      return nullptr;
  }
}

// Elements whose text nobody sees.
bool IsHidden(GumboTag tag) {
  // Nothing below such an element is visited, so a picture inside a noscript does not make the
  // text unshowable.
  return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE ||
         tag == GUMBO_TAG_NOSCRIPT || tag == GUMBO_TAG_TITLE || tag == GUMBO_TAG_HEAD;
}

// Elements whose start and end begin a new line of what the reader sees.
bool StartsLine(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_ADDRESS:
      return true;
    default:
      return false;
  }
}

bool IsCell(const GumboNode* node) {
  return node->type == GUMBO_NODE_ELEMENT &&
         (node->v.element.tag == GUMBO_TAG_TD || node->v.element.tag == GUMBO_TAG_TH);
}

// The number an ordered list starts at: its start attribute, where that is a number.
int FirstNumber(const GumboElement& list) {
  const GumboAttribute* start = gumbo_get_attribute(&list.attributes, "start");
  if (start == nullptr) return 1;
  try {
    // A number with other characters after it still counts, "3a" as 3; no digits or a value too
    // large for int throws, and the list starts at 1.
    return std::stoi(start->value);
  } catch (const std::exception&) {
    return 1;
  }
}

struct GumboOutputDeleter {
  void operator()(GumboOutput* output) const {
    // The options must be those the tree was parsed with, as they hold the deallocator.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

class TreeReader {
 public:
  FlatText Read(const GumboNode* root) {
    FlatText flat;
    flat.unshowable = Node(root, text_);
    if (flat.unshowable != nullptr) return flat;
    flat.text = text_.Take();
    flat.scripts = scripts_;
    // Looked for in the joined text, so marks split between elements, as in "$<b>$</b>", are found
    // too.
    if (HoldsFormula(flat.text)) flat.unshowable = Marked("a formula");
    return flat;
  }

 private:
  // Reads a node into `out`; what cannot be shown, if that is what it holds.
  const char* Node(const GumboNode* node, Flattener& out) {
    switch (node->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_CDATA:
      case GUMBO_NODE_WHITESPACE:
        out.Text(node->v.text.text);
        return nullptr;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE:
      case GUMBO_NODE_DOCUMENT:
        return Element(node, out);
      default:
        return nullptr;  // a comment
    }
  }

  const char* Children(const GumboNode* node, Flattener& out, bool numbered = false) {
    // The node's data is a union, so its type decides which member may be read.
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    // Wider than int, so counting on from the largest start an int holds cannot overflow.
    long long number = numbered ? FirstNumber(node->v.element) : 0;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (numbered && child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_LI) {
        itemNumber_ = std::to_string(number++) + ".";
      }
      if (const char* unshowable = Node(child, out)) return unshowable;
    }
    return nullptr;
  }

  const char* Element(const GumboNode* node, Flattener& out) {
    if (node->type == GUMBO_NODE_DOCUMENT) return Children(node, out);
    const GumboTag tag = node->v.element.tag;
    if (const char* unshowable = Unshowable(tag)) return unshowable;
    if (IsHidden(tag)) return nullptr;
    // A row with a single cell passes and becomes a line of its own.
    if (tag == GUMBO_TAG_TR && SeveralCells(node)) return Marked("a table of several columns");
    if (tag == GUMBO_TAG_SUP || tag == GUMBO_TAG_SUB)
      return Script(node, tag == GUMBO_TAG_SUP ? "^" : "_", out);
    const bool line = StartsLine(tag);
    if (line) out.LineBreak();
    if (IsCell(node)) out.Blank();
    if (tag == GUMBO_TAG_LI && !itemNumber_.empty()) {
      out.Visible(itemNumber_);
      out.Blank();
      // Cleared before the children are read, or the items of a bulleted list nested in this one
      // would repeat the number.
      itemNumber_.clear();
    }
    const char* unshowable = Children(node, out, tag == GUMBO_TAG_OL);
    if (line) out.LineBreak();
    return unshowable;
  }

  static bool SeveralCells(const GumboNode* row) {
    const GumboVector& children = row->v.element.children;
    int cells = 0;
    for (unsigned i = 0; i < children.length; ++i)
      cells += IsCell(static_cast<const GumboNode*>(children.data[i]));
    return cells > 1;
  }

  // Its own text after the mark, in brackets where it is more than one word.
  const char* Script(const GumboNode* node, std::string_view mark, Flattener& out) {
    // Collected apart, because the brackets depend on the whole text: "2" becomes "^2", but "n +
    // 1" becomes "^(n + 1)". An empty script leaves no mark.
    Flattener inside;
    if (const char* unshowable = Children(node, inside)) return unshowable;
    if (inside.Empty()) return nullptr;
    std::string text = inside.Take();
    const bool words = text.find_first_of(" \n") != std::string::npos;
    out.Visible(std::string(mark) + (words ? "(" + text + ")" : text));
    scripts_ = true;
    return nullptr;
  }

  Flattener text_;
  bool scripts_ = false;
  std::string itemNumber_;  // "2." before the ordered list's item being read
};

}  // namespace

FlatText FlattenHtml(std::string_view html) {
  // Owns the tree for as long as the walk below follows its nodes.
  const std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
  if (!output) return FlatText{};
  return TreeReader().Read(output->document);
}

}  // namespace quizfile
