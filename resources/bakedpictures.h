// The table that bakepictures writes at build time: every picture of the resource list as
// the pixels a window draws, kept in the program's read-only data.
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

extern const BakedPicture kBakedPictures[];
extern const int kBakedPictureCount;

}  // namespace resources
