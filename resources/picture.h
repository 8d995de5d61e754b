// The programs' pictures, ready to draw: no decoder runs when a window shows one.
#pragma once

#include <QImage>

#include "resources/bakedpictures.h"

namespace resources {

// The picture (resources::baked::kTitleRunner and the like), the same pixels as its PNG,
// over the program's own read-only data: nothing is copied unless someone paints on it.
QImage Picture(const BakedPicture& baked);

}  // namespace resources
