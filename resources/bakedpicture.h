// One picture of the resource list as the pixels a window draws, as bakepictures writes it
// at build time into the program's read-only data; resources/bakedpictures.h (generated)
// names them all.
#pragma once

#include <cstdint>

#include <QImage>

namespace resources {

struct BakedPicture {
  const char* path;  // the picture's resource path, ":/images/…png"
  int width;
  int height;
  QImage::Format format;
  const std::uint32_t* pixels;
};

}  // namespace resources
