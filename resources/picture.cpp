#include "resources/picture.h"

#include "resources/bakedpictures.h"

namespace resources {

QImage Picture(QStringView path) {
  for (int i = 0; i < kBakedPictureCount; ++i) {
    const BakedPicture& baked = kBakedPictures[i];
    if (path != QLatin1StringView(baked.path)) continue;
    // The image reads the pixels where the program's file maps them, and copies them only
    // if someone paints on it.
    return QImage(reinterpret_cast<const uchar*>(baked.pixels), baked.width, baked.height,
                  baked.width * 4, baked.format);
  }
  return {};
}

}  // namespace resources
