// The folder a program works in: where tests are written and opened by name.
#pragma once

#include <optional>

#include <QString>

namespace shell {

// The folder to work in: `requested` (--folder) if given; else, for an installed program
// (`dataFolder` known), "Тесты" in the user's documents folder; else none, and the
// program stays in its current folder.
std::optional<QString> ChooseWorkFolder(const std::optional<QString>& requested,
                                        const std::optional<QString>& dataFolder);

// Makes `folder` the current folder, creating it when missing; a folder created here gets
// a copy of the sample test from `dataFolder`. Returns what went wrong, or nothing.
std::optional<QString> EnterWorkFolder(const QString& folder,
                                       const std::optional<QString>& dataFolder);

}  // namespace shell
