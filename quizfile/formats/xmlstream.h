// XML read node by node from a stream, as data and never as a request: no DTD is
// loaded, no entity fetched or expanded, nesting and text sizes are bounded, and a text
// that is not well-formed ends the reading with its line and column. Memory stays
// bounded whatever the size of the file: libxml2's streaming reader keeps only the
// nodes on the way down to the current one.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quizfile {

struct XmlFailure {
  std::string message;  // translated, with libxml2's own words where it found the fault
  std::size_t line = 0;
  std::size_t column = 0;
};

class XmlStream {
 public:
  enum class Kind { Start, End, Text };

  // Deeper than Moodle's banks ever nest, shallow enough to refuse a bomb of nesting.
  static constexpr int kDeepest = 32;
  // A text beyond any question's, HTML and all: the rest of it is not kept.
  static constexpr std::size_t kLongestText = 1 << 20;

  explicit XmlStream(std::istream& in);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Moves to the next element start, element end or text (CDATA too, UTF-8 whatever the
  // file's declared encoding); false at the end, or when Failure says why the reading
  // stopped.
  bool Next();

  Kind Type() const noexcept { return kind_; }
  // The element's name, or the text: its first kLongestText bytes, valid until Next.
  std::string_view Value() const noexcept { return value_; }
  // Whether the text went on past what Value holds.
  bool Cut() const noexcept { return cut_; }
  // An attribute of the element just started.
  std::optional<std::string> Attribute(const char* name) const;
  // The line the element just started or ended stands on.
  std::size_t Line() const noexcept { return line_; }
  const std::optional<XmlFailure>& Failure() const noexcept { return failure_; }

 private:
  struct Parts;
  bool Fail(std::string message, std::size_t line, std::size_t column = 0);
  bool Take(int type);
  bool FailAsParsed();

  struct OpenElement {
    std::string name;
    std::size_t line;
  };

  std::unique_ptr<Parts> parts_;  // libxml2's reader and what it reads from
  Kind kind_ = Kind::Text;
  std::string_view value_;
  bool cut_ = false;
  std::size_t line_ = 0;
  std::vector<OpenElement> open_;  // at most kDeepest
  bool pendingEnd_ = false;        // an empty element's end, told after its start
  std::optional<XmlFailure> failure_;
};

}  // namespace quizfile
