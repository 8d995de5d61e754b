// Build-time tool: decodes the PNGs the resource list names and writes them out as C++
// arrays of the very pixels a window draws, so that the programs never decode a picture
// at start. Usage: bakepictures OUTPUT.cpp FOLDER NAME... (each NAME relative to FOLDER)
#include <cstdio>
#include <fstream>
#include <string>

#include <QImage>

namespace {

// The format a pixmap keeps on screen: opaque pictures as RGB32, the others premultiplied,
// so that making a pixmap of the baked image converts nothing.
QImage AsDrawn(const QImage& decoded) {
  return decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
}

void WritePixels(std::ofstream& out, int index, const QImage& image) {
  out << "alignas(16) const std::uint32_t kPixels" << index << "[] = {";
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      out << ((x % 8) ? " " : "\n    ") << "0x" << std::hex << line[x] << std::dec << "u,";
    }
  }
  out << "\n};\n\n";
}

const char* FormatName(const QImage& image) {
  return image.format() == QImage::Format_RGB32 ? "QImage::Format_RGB32"
                                                : "QImage::Format_ARGB32_Premultiplied";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bakepictures OUTPUT.cpp FOLDER NAME...\n");
    return 2;
  }
  std::ofstream out(argv[1]);
  out << "// Written by bakepictures from the PNGs that resources.qrc lists; do not edit.\n"
         "#include \"resources/bakedpictures.h\"\n\n#include <cstdint>\n\n"
         "namespace resources {\nnamespace {\n\n";
  std::string table;
  for (int i = 3; i < argc; ++i) {
    const QString name = QString::fromLocal8Bit(argv[i]);
    const QImage image = AsDrawn(QImage(QString::fromLocal8Bit(argv[2]) + '/' + name));
    if (image.isNull()) {
      std::fprintf(stderr, "bakepictures: cannot read %s\n", argv[i]);
      return 1;
    }
    WritePixels(out, i - 3, image);
    table += "    {\":/" + name.toStdString() + "\", " + std::to_string(image.width()) + ", " +
             std::to_string(image.height()) + ", " + FormatName(image) + ", kPixels" +
             std::to_string(i - 3) + "},\n";
  }
  out << "}  // namespace\n\nconst BakedPicture kBakedPictures[] = {\n"
      << table << "};\nconst int kBakedPictureCount = " << argc - 3
      << ";\n\n}  // namespace resources\n";
  return out.good() ? 0 : 1;
}
