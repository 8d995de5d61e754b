#include "quizfile/formats/format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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
    case FormatName::Aiken: return std::make_unique<AikenReader>();
    case FormatName::Gift: return std::make_unique<GiftReader>();
    case FormatName::Csv: return std::make_unique<CsvReader>(options);
    case FormatName::Json: return std::make_unique<JsonReader>();
    case FormatName::MoodleXml: return std::make_unique<MoodleXmlReader>();
  }
  return nullptr;
}

std::unique_ptr<FormatWriter> MakeWriter(const FormatChoice& choice) {
  switch (choice.name) {
    case FormatName::Aiken: return std::make_unique<AikenWriter>();
    case FormatName::Gift: return std::make_unique<GiftWriter>();
    case FormatName::Csv: return std::make_unique<CsvWriter>(choice.excel);
    case FormatName::Json: return std::make_unique<JsonWriter>();
    case FormatName::MoodleXml: return std::make_unique<MoodleXmlWriter>();
  }
  return nullptr;
}

namespace {

using Word = std::uint64_t;
constexpr Word kEveryByte = ~Word{0} / 0xFF;  // 0x01 in each byte

Word WordAt(const char* at) {
  Word word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Where a byte of `word` is below `limit` (at most 0x80), its high bit is set in the
// result, and only then is the result's high bits not zero: a byte's borrow can set a
// high bit above it, but only above one that is below `limit` itself.
Word BelowIn(Word word, unsigned char limit) { return (word - kEveryByte * limit) & ~word; }

// Whether a byte is '\r' or below, as both line breaks are: a word at a time, the last
// word reaching back into the one before it rather than past the text's end.
bool HasByteUpToCarriageReturn(std::string_view text) {
  constexpr unsigned char kLimit = '\r' + 1;
  if (text.size() < sizeof(Word)) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < kLimit; });
  }
  const char* const last = text.data() + text.size() - sizeof(Word);
  Word below = BelowIn(WordAt(last), kLimit);
  for (const char* at = text.data(); at < last; at += sizeof(Word)) below |= BelowIn(WordAt(at), kLimit);
  return (below & kEveryByte * 0x80) != 0;
}

}  // namespace

// A text seldom holds a byte as low as '\r', so one look a word at a time clears nearly
// all; two searches, one for each line break, only when it does not. A search costs more
// than a short option's bytes, and every text of a million questions is looked at.
bool HasLineBreak(std::string_view text) {
  if (!HasByteUpToCarriageReturn(text)) return false;
  return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

}  // namespace quizfile
