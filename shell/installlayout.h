// Where an installed program finds the files it ships with: the executable lives in
// <prefix>/lib/quizsmith, the About texts and the sample test in <prefix>/share/quizsmith.
// A program run from anywhere else, such as the build tree, ships nothing.
#pragma once

#include <optional>

#include <QString>

namespace shell {

// The shipped-data folder of an executable at `executablePath`, if it is installed.
std::optional<QString> DataFolderOf(const QString& executablePath);

// The shipped-data folder of the running program, if it is installed.
std::optional<QString> InstalledDataFolder();

// The full path of `fileName` in the current folder, unless it is missing there and present
// in `dataFolder`: the user's own copy wins, and a missing file is reported where it was
// looked for first.
QString CurrentOrShippedFile(const QString& fileName, const std::optional<QString>& dataFolder);

}  // namespace shell
