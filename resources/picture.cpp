/*
 * Wraps baked pixels in a QImage whose rows are width * 4 bytes, unpadded.
 */
#include "resources/picture.h"

namespace resources {

QImage Picture(const BakedPicture& baked) {
  return QImage(reinterpret_cast<const uchar*>(baked.pixels), baked.width, baked.height,
                baked.width * 4, baked.format);
}

}  // namespace resources
