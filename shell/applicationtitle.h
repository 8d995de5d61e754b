// The caption of the error box and the message box, taken from the executable's name.
#pragma once

#include <QString>

namespace shell {

// The title rule on a file name: cut at the first full stop, all but the first
// character in lower case ("QUIZSMITH.EXE" -> "Quizsmith").
QString TitleFromExecutableName(const QString& fileName);

// The running program's title.
QString ApplicationTitle();

}  // namespace shell
