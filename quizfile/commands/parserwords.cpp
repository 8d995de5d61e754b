#include "quizfile/commands/parserwords.h"

#include <CLI/CLI.hpp>

#include <array>
#include <memory>
#include <regex>

#include "quizfile/messages/messages.h"

namespace quizfile {
namespace {

struct Label {
  const char* key;
  const char* words;  // English, marked for the catalogue
};

constexpr std::array<Label, 6> kLabels = {{
    {"Usage", Marked("Usage")},
    {"OPTIONS", Marked("OPTIONS")},
    {"SUBCOMMAND", Marked("COMMAND")},
    {"SUBCOMMANDS", Marked("COMMANDS")},
    {"REQUIRED", Marked("REQUIRED")},
    {"Positionals", Marked("Operands")},
}};

// The value name of an option ("TEXT", or "TEXT:{a,b}" with its choices) in our words.
std::string ValueWords(const std::string& typeName) {
  const std::size_t colon = typeName.find(':');
  const std::string base = typeName.substr(0, colon);
  if (base == "TEXT") return Tr("TEXT");
  if (base == "INT") return Tr("NUMBER");
  return base;
}

void SetValueWordsOf(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    // A command's help flag is made before the defaults reach it.
    if (option->get_group() == "Options") option->group(Tr("Options"));
    const std::string typeName = option->get_type_name();
    if (typeName.empty()) continue;
    option->type_name(ValueWords(typeName));
  }
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    command->group(Tr("Commands"));
    SetValueWordsOf(*command);
  }
}

struct ErrorShape {
  std::regex pattern;
  const char* words;  // the pattern's groups, in order, fill its {}
};

// The parser's errors that quizfile's command line can meet, by the shape of their text.
const std::vector<ErrorShape>& ErrorShapes() {
  static const std::vector<ErrorShape> shapes = {
      {std::regex("A subcommand is required"), Marked("a command is needed; --help lists them")},
      {std::regex("(.+): (.*) not in \\{(.*)\\}"), Marked("{}: {} is not one of {}")},
      {std::regex("(.+) is required"), Marked("{} is required")},
      {std::regex("The following arguments? (?:was|were) not expected: (.*)"), Marked("not expected: {}")},
      {std::regex("(.+): [0-9]+ required .* missing"), Marked("{} needs a value")},
      {std::regex("(.+): too many inputs for a flag"), Marked("{} takes no value")},
      {std::regex("Expected exactly ([0-9]+) arguments to (.+), got ([0-9]+)"),
       Marked("{} operands expected for {}, not {}")},
      {std::regex("(.+): At Most ([0-9]+) required but received ([0-9]+)"), Marked("{}: at most {}, not {}")},
      {std::regex("(.+): At least ([0-9]+) required but received ([0-9]+)"), Marked("{}: at least {}, not {}")},
  };
  return shapes;
}

}  // namespace

void SetParserWords(CLI::App& app, const std::string& version) {
  auto formatter = std::make_shared<CLI::Formatter>();
  for (const Label& label : kLabels) formatter->label(label.key, Tr(label.words));
  app.formatter(formatter);
  app.option_defaults()->group(Tr("Options"));
  app.set_help_flag("-h,--help", Tr("Print this help and stop"));
  app.set_version_flag("--version", version, Tr("Print the version and stop"));
}

void SetValueWords(CLI::App& app) { SetValueWordsOf(app); }

std::string ParserErrorInWords(const CLI::Error& error) {
  const std::string text = error.what();
  for (const ErrorShape& shape : ErrorShapes()) {
    std::smatch groups;
    if (!std::regex_match(text, groups, shape.pattern)) continue;
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < groups.size(); ++i) arguments.push_back(groups[i].str());
    std::string words = Tr(shape.words);
    for (const std::string& argument : arguments) {
      const std::size_t slot = words.find("{}");
      if (slot == std::string::npos) break;
      words.replace(slot, 2, argument);
    }
    return words;
  }
  return text;
}

}  // namespace quizfile
