// Each program's own icon in its title bars and task entries.
#pragma once

#include <array>

#include <QIcon>

#include "resources/bakedpictures.h"

namespace resources {

// One program's icon in the sizes of a title bar and a task switcher, 16 to 48 pixels.
using IconSizes = std::array<const BakedPicture*, 4>;

// The editor's sheet being written and the runner's sheet being answered. Named apart, so
// that a program which names only its own carries only its own.
inline constexpr IconSizes kEditorIcon{&baked::kIconEditor16, &baked::kIconEditor24,
                                       &baked::kIconEditor32, &baked::kIconEditor48};
inline constexpr IconSizes kRunnerIcon{&baked::kIconRunner16, &baked::kIconRunner24,
                                       &baked::kIconRunner32, &baked::kIconRunner48};

QIcon ProgramIcon(const IconSizes& sizes);

}  // namespace resources
