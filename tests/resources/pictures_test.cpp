// The pictures the programs carry as pixels are the PNGs they were made from, pixel for
// pixel, wherever the programs show them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include "editor/tform1.h"
#include "resources/picture.h"
#include "resources/programicon.h"
#include "runner/tform1.h"
#include "tests/support/guitestmain.h"

namespace {

const QString kResources = QStringLiteral(QUIZ_RESOURCES_DIR);

// Every file the resource list names, as a resource path, read from the list itself.
QStringList ListedPictures() {
  QFile list(kResources + "/resources.qrc");
  if (!list.open(QIODevice::ReadOnly)) return {};
  QStringList paths;
  static const QRegularExpression file(QStringLiteral("<file>(.*)</file>"));
  for (auto it = file.globalMatch(QString::fromUtf8(list.readAll())); it.hasNext();) {
    paths << ":/" + it.next().captured(1);
  }
  return paths;
}

QImage Source(const QString& resourcePath) {
  return QImage(kResources + "/" + resourcePath.mid(2))
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Comparable(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The pixels a label shows, as the window paints them, over the picture's own size.
QImage Shown(QLabel& label, QSize pictureSize) {
  const QSize visible = pictureSize.boundedTo(label.size());
  return Comparable(label.grab(QRect(QPoint(0, 0), visible)).toImage());
}

template <class Window>
void ExpectTitleAsItsPng(const QString& png) {
  Window window;
  window.show();
  auto* image = window.template findChild<QLabel*>(QStringLiteral("Image1"));
  ASSERT_NE(image, nullptr);
  const QImage source = Source(png);
  ASSERT_FALSE(source.isNull());
  EXPECT_EQ(Comparable(image->pixmap().toImage()), source);
  const QImage shown = Shown(*image, source.size());
  EXPECT_EQ(shown, source.copy(QRect(QPoint(0, 0), shown.size())));
}

TEST(Pictures, EveryListedFileIsCarriedOnce) {
  QStringList carried;
  for (int i = 0; i < resources::baked::kAllCount; ++i) {
    carried << QString::fromUtf8(resources::baked::kAll[i]->path);
  }
  const QStringList listed = ListedPictures();
  ASSERT_FALSE(listed.isEmpty());
  EXPECT_EQ(carried, listed);
}

TEST(Pictures, EveryCarriedPictureIsItsPngPixelForPixel) {
  for (int i = 0; i < resources::baked::kAllCount; ++i) {
    const resources::BakedPicture& baked = *resources::baked::kAll[i];
    SCOPED_TRACE(baked.path);
    const QImage source = Source(QString::fromUtf8(baked.path));
    ASSERT_FALSE(source.isNull());
    const QImage carried = resources::Picture(baked);
    EXPECT_EQ(carried.size(), source.size());
    EXPECT_EQ(Comparable(carried), source);
  }
}

TEST(Pictures, TheEditorShowsItsTitlePngPixelForPixel) {
  ExpectTitleAsItsPng<editor::TForm1>(QStringLiteral(":/images/title-editor.png"));
}

TEST(Pictures, TheRunnerShowsItsTitlePngPixelForPixel) {
  ExpectTitleAsItsPng<runner::TForm1>(QStringLiteral(":/images/title-runner.png"));
}

TEST(Pictures, EveryIconSizeOfEachProgramIsItsPngPixelForPixel) {
  for (const auto& [sizes, name] : {std::pair{&resources::kEditorIcon, "editor"},
                                    std::pair{&resources::kRunnerIcon, "runner"}}) {
    const QIcon icon = resources::ProgramIcon(*sizes);
    ASSERT_EQ(icon.availableSizes().size(), 4) << name;
    for (const QSize& size : icon.availableSizes()) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width()));
      const QImage source = Source(
          QStringLiteral(":/images/icon-%1-%2.png").arg(QString::fromUtf8(name)).arg(size.width()));
      ASSERT_FALSE(source.isNull());
      EXPECT_EQ(Comparable(icon.pixmap(size).toImage()), source);
    }
  }
}

}  // namespace
