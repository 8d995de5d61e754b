/*
 * Checks the font that shell::UseCommonFont gives a window: its pixel size, its face for Latin and
 * Cyrillic, and that a label made afterwards keeps the application's font. The expected family is
 * asked of support::FontconfigFace at run time, so the tests follow the fonts installed on the
 * machine. SameFace then compares font tables, because a family name alone doesn't tell which face
 * draws a script.
 */
#include "shell/commonlook.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QRawFont>
#include <QWidget>

#include "tests/support/fontmatch.h"

namespace {

// Whether FONT writes SYSTEM's letters with the very face of FAMILY: the same naming table.
bool SameFace(const QFont& font, const QString& family, QFontDatabase::WritingSystem system) {
  QFont plain(family);
  // pixelSize() is -1 for a font sized in points, so 11 is used then.
  plain.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() : 11);
  const QByteArray names = QRawFont::fromFont(plain, system).fontTable("name");
  // Two fonts that both fail to load would have equal, empty tables, so an empty one counts as no
  // match.
  return !names.isEmpty() && QRawFont::fromFont(font, system).fontTable("name") == names;
}

TEST(CommonFont, IsDrawnElevenPixelsHigh) {
  QWidget window;
  shell::UseCommonFont(window);
  EXPECT_EQ(QFontInfo(window.font()).pixelSize(), 11);
  EXPECT_EQ(QRawFont::fromFont(window.font(), QFontDatabase::Cyrillic).pixelSize(), 11);
}

TEST(CommonFont, ResolvesToTheFaceFontconfigPutsInItsPlaceInEveryScript) {
  QWidget window;
  shell::UseCommonFont(window);
  const QString expected = support::FontconfigFace(QStringLiteral("MS Sans Serif:lang=ru"));
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(QFontInfo(window.font()).family(), expected);
  for (const auto system : {QFontDatabase::Latin, QFontDatabase::Cyrillic}) {
    SCOPED_TRACE(system);
    EXPECT_TRUE(SameFace(window.font(), expected, system));
  }
}

TEST(CommonFont, LeavesTheApplicationsOwnFontOnTheFaceFontconfigGivesIt) {
  QWidget window;
  shell::UseCommonFont(window);
  QLabel other(QStringLiteral("Другое окно"));
  const QString expected = support::FontconfigFace(QStringLiteral("sans-serif:lang=ru"));
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(other.font().family(), QGuiApplication::font().family());
  EXPECT_TRUE(SameFace(other.font(), expected, QFontDatabase::Cyrillic));
}

}  // namespace
