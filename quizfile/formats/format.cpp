#include "quizfile/formats/format.h"

#include "quizfile/formats/aiken.h"
#include "quizfile/formats/csv.h"
#include "quizfile/formats/gift.h"
#include "quizfile/formats/json.h"

namespace quizfile {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::optional<FormatName> FormatFromName(const std::string& name) {
  if (name == "aiken") return FormatName::Aiken;
  if (name == "gift") return FormatName::Gift;
  if (name == "csv") return FormatName::Csv;
  if (name == "json") return FormatName::Json;
  return std::nullopt;
}

std::optional<FormatName> FormatFromExtension(const std::string& fileName) {
  if (EndsWith(fileName, ".txt")) return FormatName::Aiken;
  if (EndsWith(fileName, ".gift")) return FormatName::Gift;
  if (EndsWith(fileName, ".csv")) return FormatName::Csv;
  if (EndsWith(fileName, ".json")) return FormatName::Json;
  return std::nullopt;
}

std::unique_ptr<FormatReader> MakeReader(FormatName name, const ReadingOptions& options) {
  switch (name) {
    case FormatName::Aiken: return std::make_unique<AikenReader>();
    case FormatName::Gift: return std::make_unique<GiftReader>();
    case FormatName::Csv: return std::make_unique<CsvReader>(options);
    case FormatName::Json: return std::make_unique<JsonReader>();
  }
  return nullptr;
}

std::unique_ptr<FormatWriter> MakeWriter(const FormatChoice& choice) {
  switch (choice.name) {
    case FormatName::Aiken: return std::make_unique<AikenWriter>();
    case FormatName::Gift: return std::make_unique<GiftWriter>();
    case FormatName::Csv: return std::make_unique<CsvWriter>(choice.excel);
    case FormatName::Json: return std::make_unique<JsonWriter>();
  }
  return nullptr;
}

// Two searches for one character each: find_first_of would search the set once for
// every character of the text.
bool HasLineBreak(std::string_view text) {
  return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

}  // namespace quizfile
