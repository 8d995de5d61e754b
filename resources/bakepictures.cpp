// Build-time tool: decodes the PNGs the resource list names and writes them out as C++
// arrays of the very pixels a window draws, so that the programs never decode a picture
// at start. Usage: bakepictures OUTPUT_DIR FOLDER NAME... (each NAME relative to FOLDER)
// Writes OUTPUT_DIR/resources/bakedpictures.h, which names each picture
// (images/title-editor.png is kTitleEditor), one baked-STEM.cpp per picture and
// bakedlist.cpp with all of them. Each picture is an object of its own in the library, so a
// program carries only those it names.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>

namespace {

const char* const kWritten =
    "// Written by bakepictures from the PNGs that resources.qrc lists; do not edit.\n";

struct Baked {
  std::string path;  // ":/images/title-editor.png"
  std::string stem;  // "title-editor"
  std::string name;  // "kTitleEditor"
};

// The format a pixmap keeps on screen: opaque pictures as RGB32, the others premultiplied,
// so that making a pixmap of the baked image converts nothing.
QImage AsDrawn(const QImage& decoded) {
  return decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
}

// "images/title-editor.png" -> "title-editor", "images/editor/icon-16.png" -> "editor-icon-16":
// the path without the pictures' folder and the extension, folders joined by '-'.
// resources/CMakeLists.txt names the files the same way.
std::string StemOf(const std::string& name) {
  std::string stem = name.rfind("images/", 0) == 0 ? name.substr(7) : name;
  stem = stem.substr(0, stem.rfind('.'));
  for (char& c : stem) {
    if (c == '/') c = '-';
  }
  return stem;
}

// "title-editor" -> "kTitleEditor": each part of the stem capitalised.
std::string NameOf(const std::string& stem) {
  std::string name = "k";
  bool start = true;
  for (const char c : stem) {
    if (c == '-' || c == '_' || c == '.') {
      start = true;
      continue;
    }
    name += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    start = false;
  }
  return name;
}

bool WritePicture(const std::string& folder, const Baked& baked, const QImage& image) {
  std::ofstream out(folder + "/baked-" + baked.stem + ".cpp");
  out << kWritten << "#include \"resources/bakedpictures.h\"\n\n"
      << "namespace resources::baked {\nnamespace {\n\n"
      << "alignas(16) const std::uint32_t kPixels[] = {";
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      out << ((x % 8) ? " " : "\n    ") << "0x" << std::hex << line[x] << std::dec << "u,";
    }
  }
  const char* format = image.format() == QImage::Format_RGB32
                           ? "QImage::Format_RGB32"
                           : "QImage::Format_ARGB32_Premultiplied";
  out << "\n};\n\n}  // namespace\n\nconst BakedPicture " << baked.name << "{\"" << baked.path
      << "\", " << image.width() << ", " << image.height() << ", " << format
      << ", kPixels};\n\n}  // namespace resources::baked\n";
  return out.good();
}

bool WriteHeader(const std::string& folder, const std::vector<Baked>& all) {
  std::ofstream out(folder + "/resources/bakedpictures.h");
  out << kWritten << "#pragma once\n\n#include \"resources/bakedpicture.h\"\n\n"
      << "namespace resources::baked {\n\n";
  for (const Baked& baked : all) {
    out << "extern const BakedPicture " << baked.name << ";  // " << baked.path << "\n";
  }
  out << "\n// Every picture of the list (bakedlist.cpp); a program that names this carries them"
         " all.\nextern const BakedPicture* const kAll[];\nextern const int kAllCount;\n\n"
         "}  // namespace resources::baked\n";
  return out.good();
}

bool WriteList(const std::string& folder, const std::vector<Baked>& all) {
  std::ofstream out(folder + "/bakedlist.cpp");
  out << kWritten << "#include \"resources/bakedpictures.h\"\n\n"
      << "namespace resources::baked {\n\nconst BakedPicture* const kAll[] = {\n";
  for (const Baked& baked : all) out << "    &" << baked.name << ",\n";
  out << "};\nconst int kAllCount = " << all.size() << ";\n\n}  // namespace resources::baked\n";
  return out.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bakepictures OUTPUT_DIR FOLDER NAME...\n");
    return 2;
  }
  const std::string output = argv[1];
  std::vector<Baked> all;
  for (int i = 3; i < argc; ++i) {
    const QString file = QString::fromLocal8Bit(argv[2]) + '/' + QString::fromLocal8Bit(argv[i]);
    const QImage image = AsDrawn(QImage(file));
    if (image.isNull()) {
      std::fprintf(stderr, "bakepictures: cannot read %s\n", argv[i]);
      return 1;
    }
    const std::string stem = StemOf(argv[i]);
    for (const Baked& earlier : all) {
      if (earlier.stem != stem) continue;
      std::fprintf(stderr, "bakepictures: %s and %s would share a name\n", earlier.path.c_str(),
                   argv[i]);
      return 1;
    }
    all.push_back({std::string(":/") + argv[i], stem, NameOf(stem)});
    if (!WritePicture(output, all.back(), image)) return 1;
  }
  return WriteHeader(output, all) && WriteList(output, all) ? 0 : 1;
}
