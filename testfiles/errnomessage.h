// What a system refusal given as a POSIX errno says, for the files the file layer does not
// open itself (quizfile's text files, the About texts): one place for errno's words.
#pragma once

#include <string>

namespace testfiles {

// The system's own description of `err`, without the trailing blanks, control characters
// and full stops some descriptions carry.
std::string SystemDescription(int err);

// The programs' words for a refusal: the message its Windows number selects where that
// number has one of its own, as a test file's refusal would read, "Disk full" for a full
// disk, and otherwise the system's own description, which says more than "I/O error N".
std::string ReasonFromErrno(int err);

}  // namespace testfiles
