#include "quizfile/formats/json.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <vector>
#include <nlohmann/json.hpp>

#include "quizfile/model/utf8converter.h"
#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

using Json = nlohmann::json;

// The input a block at a time for the parser, counting the lines it passes, so that each
// question is reported by the line its object starts on: a character at a time through
// the stream cost more than the parsing.
class BlockSource {
 public:
  explicit BlockSource(std::istream& in) : in_(in) {}

  bool AtEnd() { return at_ == end_ && !Fill(); }
  char Current() const { return *at_; }
  void Advance() {
    if (*at_ == '\n') ++line_;
    ++at_;
  }
  const std::size_t& Line() const noexcept { return line_; }

 private:
  // A read error leaves the stream bad, for the caller to tell.
  bool Fill() {
    in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
    at_ = block_.data();
    end_ = at_ + in_.gcount();
    return at_ != end_;
  }

  std::istream& in_;
  std::array<char, 1 << 16> block_{};
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  std::size_t line_ = 1;
};

class LineCountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  LineCountingIterator() = default;
  explicit LineCountingIterator(BlockSource& source) : source_(&source) {}

  char operator*() const { return source_->Current(); }
  LineCountingIterator& operator++() {
    source_->Advance();
    return *this;
  }
  LineCountingIterator operator++(int) {
    LineCountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const LineCountingIterator& other) const { return AtEnd() == other.AtEnd(); }
  bool operator!=(const LineCountingIterator& other) const { return !(*this == other); }

 private:
  bool AtEnd() const { return source_ == nullptr || source_->AtEnd(); }

  BlockSource* source_ = nullptr;
};

// Builds one question per object of the top array from the parser's events, without
// holding the document.
class QuestionEvents : public nlohmann::json_sax<Json> {
 public:
  QuestionEvents(const std::size_t& line, Report& report, const QuestionTaker& take)
      : line_(line), report_(report), take_(take) {}

  bool null() override { return Other(); }
  bool boolean(bool) override { return Other(); }
  bool number_integer(std::int64_t value) override { return Number(value); }
  bool number_unsigned(std::uint64_t value) override {
    return Number(value > 3 ? 4 : static_cast<std::int64_t>(value));
  }
  bool number_float(double, const std::string&) override { return Other(); }
  bool binary(binary_t&) override { return Other(); }

  bool string(std::string& value) override {
    if (depth_ == 3 && field_ == "options") {
      current_.options.push_back(std::move(value));
    } else if (depth_ == 2 && field_ == "question") {
      current_.question = std::move(value);
      hasQuestion_ = true;
    } else if (depth_ == 2 && field_ == "key") {
      current_.key = std::move(value);
      hasKey_ = true;
    } else {
      return Other();
    }
    return true;
  }

  bool start_object(std::size_t) override {
    if (depth_ == 0) return Other();
    ++depth_;
    if (depth_ != 2) return Other();
    current_ = TextQuestion{};
    unknownField_ = false;
    fieldsGiven_.clear();
    current_.line = line_;
    hasQuestion_ = hasKey_ = hasAnswer_ = hasOptions_ = false;
    return true;
  }
  bool key(std::string& name) override {
    if (depth_ != 2) return true;
    field_ = name;
    unknownField_ = name != "question" && name != "options" && name != "answer" && name != "key";
    if (unknownField_) Problem(Format(Tr("unknown field \"{}\""), {name}));
    // The parser would keep the last of two values silently; which one was meant is a guess.
    if (std::find(fieldsGiven_.begin(), fieldsGiven_.end(), name) != fieldsGiven_.end()) {
      Problem(Format(Tr("the field \"{}\" is given twice"), {name}));
    }
    fieldsGiven_.push_back(name);
    return true;
  }
  bool end_object() override {
    if (depth_-- == 2) Finish();
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    if (depth_ == 1) return true;
    if (depth_ == 3 && field_ == "options") {
      hasOptions_ = true;
      return true;
    }
    return Other();
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    report_.Problem(line_, Format(Tr("not valid JSON: {}"), {error.what()}));
    return false;
  }

 private:
  bool Number(std::int64_t value) {
    if (depth_ != 2 || field_ != "answer") return Other();
    hasAnswer_ = true;
    if (value < 1 || value > 3) {
      Problem(Tr("the answer must be 1, 2 or 3"));
    } else {
      current_.answer = static_cast<int>(value);
    }
    return true;
  }

  // A value where none belongs: the top must be an array of objects.
  bool Other() {
    if (depth_ == 0) {
      report_.Problem(line_, Tr("the text is not an array of questions"));
      return false;
    }
    if (depth_ == 1) Problem(Tr("an array element that is not a question object"));
    if (depth_ >= 2 && !unknownField_) {
      Problem(Format(Tr("the field \"{}\" has the wrong type"), {field_}));
    }
    return true;
  }

  void Problem(const std::string& message) {
    if (depth_ <= 1) {
      report_.Problem(line_, message);
      return;
    }
    current_.Refuse(message);
  }

  void Finish() {
    if (!hasQuestion_) current_.Refuse(Tr("no \"question\""));
    if (!hasOptions_) current_.Refuse(Tr("no \"options\""));
    if (hasAnswer_ && hasKey_) {
      current_.Refuse(Tr("both \"answer\" and \"key\" are given; one of them is needed"));
    } else if (!hasAnswer_ && !hasKey_) {
      current_.Refuse(Tr("one of \"answer\" and \"key\" is needed"));
    }
    take_(std::move(current_));
  }

  const std::size_t& line_;
  Report& report_;
  const QuestionTaker& take_;
  int depth_ = 0;
  std::string field_;
  bool unknownField_ = false;             // its value, whatever it is, was reported once already
  std::vector<std::string> fieldsGiven_;  // in the question object being read
  TextQuestion current_;
  bool hasQuestion_ = false, hasKey_ = false, hasAnswer_ = false, hasOptions_ = false;
};

// Windows-1251 bytes as the UTF-8 of a JSON string: the quote, the backslash and the
// control characters escaped as JSON requires, in the one walk that converts them.
const Utf8Converter& JsonText() {
  static const Utf8Converter converter = [] {
    static constexpr char kHex[] = "0123456789abcdef";
    std::vector<std::string> texts;
    std::vector<Utf8Converter::Escape> escapes;
    for (unsigned b = 0; b < 0x20; ++b) {
      texts.push_back(std::string("\\u00") + kHex[b >> 4] + kHex[b & 0xFU]);
    }
    texts[static_cast<unsigned char>('\n')] = "\\n";
    texts[static_cast<unsigned char>('\r')] = "\\r";
    texts[static_cast<unsigned char>('\t')] = "\\t";
    for (unsigned b = 0; b < 0x20; ++b) escapes.push_back({static_cast<char>(b), texts[b]});
    escapes.push_back({'"', "\\\""});
    escapes.push_back({'\\', "\\\\"});
    return Utf8Converter(escapes);
  }();
  return converter;
}

// Converts and escapes in one step: a million questions would otherwise cost a
// conversion and a library value per text.
void AppendQuoted(std::string& out, std::string_view cp1251) {
  out.push_back('"');
  JsonText().Append(out, cp1251);
  out.push_back('"');
}

}  // namespace

void JsonReader::ReadAll(std::istream& in, Report& report, const QuestionTaker& take) {
  BlockSource source(in);
  QuestionEvents events(source.Line(), report, take);
  Json::sax_parse(LineCountingIterator(source), LineCountingIterator(), &events);
}

void JsonWriter::Begin(std::ostream& out) { out << '['; }

void JsonWriter::Write(std::ostream& out, const StoredQuestion& question) {
  line_.assign(first_ ? "\n  " : ",\n  ");
  first_ = false;
  line_ += "{\"question\": ";
  AppendQuoted(line_, question.question);
  line_ += ", \"options\": [";
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    if (i > 0) line_ += ", ";
    AppendQuoted(line_, question.options[i]);
  }
  line_ += "], ";
  if (question.answer > 0) {
    line_ += "\"answer\": ";
    line_.push_back(static_cast<char>('0' + question.answer));
  } else {
    line_ += "\"key\": ";
    AppendQuoted(line_, question.key);
  }
  line_.push_back('}');
  out.write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

void JsonWriter::End(std::ostream& out) { out << "\n]\n"; }

}  // namespace quizfile
