#include "quizfile/commands/parserwords.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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

struct ValueName {
  std::string_view option;
  const char* words;  // English, marked for the catalogue
};

// What the value of an option is, where the parser's "TEXT" says too little.
constexpr std::array<ValueName, 3> kValueNames = {{
    {"--output", Marked("FILE")},
    {"--name", Marked("TEST")},
    {"--test", Marked("TEST")},
}};

// The operands' names, as the usage line and the help show them.
constexpr std::array<const char*, 3> kOperandNames = {Marked("TEST"), Marked("FILE"),
                                                      Marked("DIR")};

// An operand's name ("TEST") in the user's words.
std::string OperandName(const std::string& name) {
  for (const char* known : kOperandNames) {
    if (name == known) return Tr(known);
  }
  return name;
}

// The value name of an option ("TEXT", or "TEXT:{a,b}" with its choices) in our words.
std::string ValueWords(const CLI::Option& option, const std::string& typeName) {
  for (const ValueName& name : kValueNames) {
    if (option.check_lname(std::string(name.option.substr(2)))) return Tr(name.words);
  }
  const std::string base =
      typeName.substr(0, typeName.find(':'));  // the choices follow by themselves
  if (base == "TEXT") return Tr("TEXT");
  if (base == "INT") return Tr("NUMBER");
  return base;
}

// The number of characters a terminal shows of UTF-8 text: what CLI11 pads by bytes
// would leave a Russian help's columns uneven.
std::size_t DisplayWidth(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  }));
}

// CLI11's formatter with its columns lined up by characters, the operands by their
// names in the user's words and without the value name and REQUIRED the usage line says.
class WordsFormatter : public CLI::Formatter {
 public:
  std::string make_option(const CLI::Option* option, bool isPositional) const override {
    std::string left = "  " + make_option_name(option, isPositional) +
                       (isPositional ? "" : make_option_opts(option));
    const std::size_t width = DisplayWidth(left);
    const std::size_t column = get_column_width();
    const std::string description = make_option_desc(option);
    if (description.empty()) return left + "\n";
    left += width >= column ? "\n" + std::string(column, ' ') : std::string(column - width, ' ');
    for (const char c : description) {
      left.push_back(c);
      if (c == '\n') left += std::string(column, ' ');
    }
    return left + "\n";
  }

  std::string make_option_name(const CLI::Option* option, bool isPositional) const override {
    if (!isPositional) return CLI::Formatter::make_option_name(option, false);
    return OperandName(option->get_name(true, false));
  }

  std::string make_option_usage(const CLI::Option* option) const override {
    std::string usage = OperandName(option->get_name(true, false));
    if (option->get_expected_max() >= CLI::detail::expected_max_vector_size) {
      usage += "...";
    } else if (option->get_expected_max() > 1) {
      usage += "(" + std::to_string(option->get_expected()) + "x)";
    }
    return option->get_required() ? usage : "[" + usage + "]";
  }
};

void SetValueWordsOf(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    // A command's help flag is made before the defaults reach it.
    if (option->get_group() == "Options") option->group(Tr("Options"));
    const std::string typeName = option->get_type_name();
    if (typeName.empty()) continue;
    option->type_name(ValueWords(*option, typeName));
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
      {std::regex("The following arguments? (?:was|were) not expected: (.*)"),
       Marked("not expected: {}")},
      {std::regex("(.+): [0-9]+ required .* missing"), Marked("{} needs a value")},
      {std::regex("(.+): too many inputs for a flag"), Marked("{} takes no value")},
      {std::regex("Expected exactly ([0-9]+) arguments to (.+), got ([0-9]+)"),
       Marked("{} operands expected for {}, not {}")},
      {std::regex("(.+): At Most ([0-9]+) required but received ([0-9]+)"),
       Marked("{}: at most {}, not {}")},
      {std::regex("(.+): At least ([0-9]+) required but received ([0-9]+)"),
       Marked("{}: at least {}, not {}")},
  };
  return shapes;
}

}  // namespace

void SetParserWords(CLI::App& app, const std::string& version) {
  auto formatter = std::make_shared<WordsFormatter>();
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
    for (std::size_t i = 1; i < groups.size(); ++i)
      arguments.push_back(OperandName(groups[i].str()));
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
