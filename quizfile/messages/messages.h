// Translated messages: English in the code, Russian from the installed catalogue.
#pragma once

#include <libintl.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace quizfile {

inline const char* Tr(const char* english) { return ::gettext(english); }

// Marks a message for the catalogue where it is chosen; Tr translates it where it is used.
constexpr const char* Marked(const char* english) { return english; }

// Binds the catalogue and takes the user's locale.
void InitMessages();

// `pattern` with each "{}" replaced by the next argument, in order.
std::string Format(const char* pattern, std::initializer_list<std::string> arguments);

// "1", "1 and 2", "1, 2 and 3".
std::string NumberList(const std::vector<int>& numbers);

// "3, 7, 12": line numbers as messages list them.
std::string CommaList(const std::vector<std::size_t>& numbers);

// A question's part as messages name it: 0 the question, 1 and on its options.
std::string PartName(int part);

}  // namespace quizfile
