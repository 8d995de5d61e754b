#include "shell/commonlook.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QRawFont>
#include <QWidget>

namespace {

// The family fontconfig's own command gives for a request, the face a fallback search
// lands on.
QString FcMatchFamily(const QString& request) {
  QProcess match;
  match.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{family[0]}"), request});
  if (!match.waitForFinished()) return {};
  return QString::fromUtf8(match.readAllStandardOutput());
}

// Whether FONT writes SYSTEM's letters with the very face of FAMILY: the same naming table.
bool SameFace(const QFont& font, const QString& family, QFontDatabase::WritingSystem system) {
  QFont plain(family);
  plain.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() : 11);
  const QByteArray names = QRawFont::fromFont(plain, system).fontTable("name");
  return !names.isEmpty() && QRawFont::fromFont(font, system).fontTable("name") == names;
}

TEST(CommonFont, KeepsItsDesignedNameAndSize) {
  QWidget window;
  shell::UseCommonFont(window);
  EXPECT_EQ(window.font().family(), "MS Sans Serif");
  EXPECT_EQ(window.font().pixelSize(), 11);
}

TEST(CommonFont, ResolvesToTheFaceFontconfigPutsInItsPlaceInEveryScript) {
  QWidget window;
  shell::UseCommonFont(window);
  const QString expected = FcMatchFamily(QStringLiteral("MS Sans Serif:lang=ru"));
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
  const QString expected = FcMatchFamily(QStringLiteral("sans-serif:lang=ru"));
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(other.font().family(), QGuiApplication::font().family());
  EXPECT_TRUE(SameFace(other.font(), expected, QFontDatabase::Cyrillic));
}

}  // namespace
