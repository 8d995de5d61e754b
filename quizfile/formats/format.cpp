#include "quizfile/formats/format.h"

#include <array>

#include "quizfile/formats/aiken.h"
#include "quizfile/formats/csv.h"
#include "quizfile/formats/gift.h"
#include "quizfile/formats/json.h"

namespace quizfile {
namespace {

struct FormatEntry {
  FormatName format;
  std::string_view name;       // on the command line
  std::string_view extension;  // of a file that holds it
};

// Every format once, in the order the help names them.
constexpr std::array<FormatEntry, 4> kFormats = {{
    {FormatName::Aiken, "aiken", ".txt"},
    {FormatName::Gift, "gift", ".gift"},
    {FormatName::Csv, "csv", ".csv"},
    {FormatName::Json, "json", ".json"},
}};

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::vector<std::string> FormatNames() {
  std::vector<std::string> names;
  for (const FormatEntry& entry : kFormats) names.emplace_back(entry.name);
  return names;
}

std::optional<FormatName> FormatFromName(const std::string& name) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.name == name) return entry.format;
  }
  return std::nullopt;
}

std::optional<FormatName> FormatFromExtension(const std::string& fileName) {
  for (const FormatEntry& entry : kFormats) {
    if (EndsWith(fileName, entry.extension)) return entry.format;
  }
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
