#include "quizfile/formats/htmltext.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

struct NamedEntity {
  std::string_view name;
  std::string_view utf8;
};

// The entities editors write in ordinary texts; any other is left as it stands.
constexpr std::array<NamedEntity, 14> kEntities = {{
    {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
    {"laquo", "«"}, {"raquo", "»"}, {"ndash", "–"}, {"mdash", "—"}, {"hellip", "…"},
    {"copy", "©"}, {"deg", "°"}, {"times", "×"},
}};

// Elements whose start or end begins a new line of what the reader sees.
constexpr std::array<std::string_view, 15> kLineElements = {
    "p", "br", "div", "li", "tr", "ul", "ol", "table", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void AppendCodePoint(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// "#1052" or "#x41C": the code point, where it is one UTF-8 can carry.
std::optional<std::string> NumericEntity(std::string_view body) {
  const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
  const std::string_view digits = body.substr(hex ? 2 : 1);
  std::uint32_t code = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  std::string out;
  AppendCodePoint(out, code);
  return out;
}

// What `&name;` stands for, or nothing when it is no entity we know.
std::optional<std::string> Entity(std::string_view body) {
  if (!body.empty() && body[0] == '#') return NumericEntity(body);
  for (const NamedEntity& entity : kEntities) {
    if (entity.name == body) return std::string(entity.utf8);
  }
  return std::nullopt;
}

std::string LowerName(std::string_view tag) {
  std::string name;
  for (char c : tag) {
    if (!std::isalnum(static_cast<unsigned char>(c))) break;
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return name;
}

// The text being built: blanks and line breaks wait until something visible follows,
// so that none stands at either end or two in a row.
class Flattener {
 public:
  void Blank() { blank_ = true; }
  void LineBreak() { lineBreak_ = true; }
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

class HtmlReader {
 public:
  explicit HtmlReader(std::string_view html) : html_(html) {}

  FlatText Read() {
    FlatText flat;
    while (at_ < html_.size() && flat.unshowable == nullptr) flat.unshowable = Step();
    if (flat.unshowable != nullptr) return flat;
    flat.text = text_.Take();
    if (HoldsFormula(flat.text)) flat.unshowable = Marked("a formula");
    return flat;
  }

 private:
  // Reads one tag, entity or character; what cannot be shown, if that is what it was.
  const char* Step() {
    const char c = html_[at_];
    if (c == '<') return Tag();
    if (c == '&') {
      Reference();
    } else if (c == static_cast<char>(0xC2) && html_.substr(at_, 2) == "\xC2\xA0") {
      text_.Blank();  // a no-break space typed as itself
      at_ += 2;
    } else if (IsBlank(c)) {
      text_.Blank();
      ++at_;
    } else {
      text_.Visible(html_.substr(at_, 1));
      ++at_;
    }
    return nullptr;
  }

  void Reference() {
    const std::size_t end = html_.find(';', at_);
    const std::optional<std::string> decoded =
        end == std::string_view::npos || end - at_ > 10 ? std::nullopt : Entity(html_.substr(at_ + 1, end - at_ - 1));
    if (!decoded) {
      text_.Visible("&");
      ++at_;
      return;
    }
    if (*decoded == " ") {
      text_.Blank();
    } else {
      text_.Visible(*decoded);
    }
    at_ = end + 1;
  }

  const char* Tag() {
    if (html_.substr(at_, 4) == "<!--") {
      const std::size_t end = html_.find("-->", at_);
      at_ = end == std::string_view::npos ? html_.size() : end + 3;
      return nullptr;
    }
    const std::size_t end = html_.find('>', at_);
    const std::string_view inside = html_.substr(at_ + 1, end == std::string_view::npos ? 0 : end - at_ - 1);
    const bool closing = !inside.empty() && inside[0] == '/';
    const std::string name = LowerName(inside.substr(closing ? 1 : 0));
    if (end == std::string_view::npos || name.empty()) {
      text_.Visible("<");  // a less-than sign of the text, not a tag
      ++at_;
      return nullptr;
    }
    at_ = end + 1;
    return Element(name, closing);
  }

  const char* Element(const std::string& name, bool closing) {
    if (name == "img" || name == "svg" || name == "canvas") return Marked("a picture");
    if (name == "math") return Marked("a formula");
    if (name == "audio" || name == "video" || name == "iframe" || name == "object" || name == "embed") {
      return Marked("a recording or an embedded page");
    }
    if (name == "script" || name == "style") {
      SkipPast("</" + name);
      return nullptr;
    }
    if (!closing && name == "tr") cells_ = 0;
    if (!closing && (name == "td" || name == "th") && ++cells_ > 1) return Marked("a table of several columns");
    if (std::find(kLineElements.begin(), kLineElements.end(), name) != kLineElements.end()) {
      text_.LineBreak();
    } else if (name == "td" || name == "th") {
      text_.Blank();
    }
    return nullptr;
  }

  void SkipPast(const std::string& end) {
    const std::size_t found = html_.find(end, at_);
    at_ = found == std::string_view::npos ? html_.size() : html_.find('>', found);
    at_ = at_ == std::string_view::npos ? html_.size() : at_ + 1;
  }

  std::string_view html_;
  std::size_t at_ = 0;
  int cells_ = 0;  // in the table row being read
  Flattener text_;
};

}  // namespace

FlatText FlattenHtml(std::string_view html) { return HtmlReader(html).Read(); }

}  // namespace quizfile
