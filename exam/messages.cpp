/*
 * Turns messages into frame payloads and back: numbers as four little-endian bytes, texts as a
 * length byte and then that many bytes. Encoders append fields in a fixed order that the decoders
 * read back, so the two must change together. Numeric payloads are checked for their exact size
 * before NumberAt, which checks no bounds, reads them; TextAt checks each text as it goes and
 * moves a shared offset.
 */
#include "exam/messages.h"

#include <string_view>

namespace exam {
namespace {

void PutNumber(std::string& out, std::int32_t value) {
  // Unsigned bits keep the shifts plain for negative codes: -2 goes out as FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

std::int32_t NumberAt(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

void PutText(std::string& out, std::string_view text) {
  // The cut keeps the length within its one byte: 256 would be written as 0, and the text then
  // read as further fields.
  const std::string_view kept = text.substr(0, kMaxText);
  out.push_back(static_cast<char>(kept.size()));
  out.append(kept);
}

// The text at `at`, which moves past it; nothing when the payload ends first.
std::optional<std::string> TextAt(std::string_view bytes, std::size_t& at) {
  if (at >= bytes.size()) return std::nullopt;
  const std::size_t length = static_cast<unsigned char>(bytes[at]);
  // Cannot wrap, since at is below the size here: with size 5 and at 2, two bytes remain and a
  // length of 3 is refused.
  if (bytes.size() - at - 1 < length) return std::nullopt;
  std::string text(bytes.substr(at + 1, length));
  at += 1 + length;
  return text;
}

}  // namespace

Frame ErrorFrame(std::int32_t code) {
  Frame frame{reply::kError, {}};
  PutNumber(frame.payload, code);
  return frame;
}

Frame QuestionFrame(const QuestionTexts& texts) {
  Frame frame{reply::kQuestion, {}};
  PutText(frame.payload, texts.question);
  for (const std::string& option : texts.options) PutText(frame.payload, option);
  return frame;
}

Frame TotalFrame(const Total& total) {
  Frame frame{reply::kTotal, {}};
  for (std::int32_t value : {total.score, total.answered, total.questions, total.notSaved}) {
    PutNumber(frame.payload, value);
  }
  return frame;
}

Frame AnswerFrame(int option) {
  return {request::kAnswer, std::string(1, static_cast<char>(option))};
}

std::optional<std::int32_t> ErrorCode(const Frame& frame) {
  if (frame.type != reply::kError || frame.payload.size() != 4) return std::nullopt;
  return NumberAt(frame.payload, 0);
}

std::optional<QuestionTexts> Question(const Frame& frame) {
  if (frame.type != reply::kQuestion) return std::nullopt;
  QuestionTexts texts;
  std::size_t at = 0;
  std::optional<std::string> question = TextAt(frame.payload, at);
  if (!question) return std::nullopt;
  texts.question = std::move(*question);
  for (std::string& option : texts.options) {
    std::optional<std::string> text = TextAt(frame.payload, at);
    if (!text) return std::nullopt;
    option = std::move(*text);
  }
  if (at != frame.payload.size()) return std::nullopt;
  return texts;
}

std::optional<Total> TotalOf(const Frame& frame) {
  if (frame.type != reply::kTotal || frame.payload.size() != 16) return std::nullopt;
  Total total{NumberAt(frame.payload, 0), NumberAt(frame.payload, 4), NumberAt(frame.payload, 8),
              NumberAt(frame.payload, 12)};
  // notSaved passes with either sign, being a code and not a count.
  if (total.score < 0 || total.answered < 0 || total.questions < 0) return std::nullopt;
  return total;
}

std::optional<int> AnswerOption(const Frame& frame) {
  if (frame.type != request::kAnswer || frame.payload.size() != 1) return std::nullopt;
  // Read as unsigned, byte FF is 255 and fails the bound below; as a signed char it would pass as
  // -1.
  const int option = static_cast<unsigned char>(frame.payload[0]);
  if (option > kOptionCount) return std::nullopt;
  return option;
}

}  // namespace exam
