#include "quizfile/formats/format.h"

#include <array>

#include "quizfile/formats/aiken.h"
#include "quizfile/formats/csv.h"
#include "quizfile/formats/gift.h"
#include "quizfile/formats/json.h"
#include "quizfile/formats/moodlexml.h"

namespace quizfile {
namespace {

struct FormatEntry {
  FormatName format;
  std::string_view name;       // on the command line
  std::string_view extension;  // of a file that holds it
};

// Every format once, in the order the help names them.
constexpr std::array<FormatEntry, 5> kFormats = {{
    {FormatName::Aiken, "aiken", ".txt"},
    {FormatName::Gift, "gift", ".gift"},
    {FormatName::Csv, "csv", ".csv"},
    {FormatName::Json, "json", ".json"},
    {FormatName::MoodleXml, "xml", ".xml"},
}};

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
    if (fileName.ends_with(entry.extension)) return entry.format;
  }
  return std::nullopt;
}

std::unique_ptr<FormatReader> MakeReader(FormatName name, const ReadingOptions& options) {
  switch (name) {
    case FormatName::Aiken:
      return std::make_unique<AikenReader>();
    case FormatName::Gift:
      return std::make_unique<GiftReader>();
    case FormatName::Csv:
      return std::make_unique<CsvReader>(options);
    case FormatName::Json:
      return std::make_unique<JsonReader>();
    case FormatName::MoodleXml:
      return std::make_unique<MoodleXmlReader>();
  }
  return nullptr;
}

std::unique_ptr<FormatWriter> MakeWriter(const FormatChoice& choice) {
  switch (choice.name) {
    case FormatName::Aiken:
      return std::make_unique<AikenWriter>();
    case FormatName::Gift:
      return std::make_unique<GiftWriter>();
    case FormatName::Csv:
      return std::make_unique<CsvWriter>(choice.excel);
    case FormatName::Json:
      return std::make_unique<JsonWriter>();
    case FormatName::MoodleXml:
      return std::make_unique<MoodleXmlWriter>();
  }
  return nullptr;
}

// Two plain searches: one that looks a word at a time saved 2 ms of an export of 100 000
// questions (0.047 s against 0.049 s), which no one waits for.
bool HasLineBreak(std::string_view text) {
  return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

}  // namespace quizfile
