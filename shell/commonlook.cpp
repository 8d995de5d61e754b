#include "shell/commonlook.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>

namespace shell {
namespace {

const QString kDesignedFamily = QStringLiteral("MS Sans Serif");

// The face fontconfig puts in the place of FAMILY on this system: the first of the families
// its rules substitute for it that is installed, since fontconfig ranks the family before
// anything else a plain request asks. Empty if none is.
QString FamilyStandingIn(const QString& family, const QStringList& installed) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  QString found;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const QString candidate = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (!installed.contains(candidate, Qt::CaseInsensitive)) continue;
    found = candidate;
    break;
  }
  FcPatternDestroy(pattern);
  return found;
}

// A family Qt cannot find for a script sends it through fontconfig's fallback lists, a sort
// of all fonts, once for every script: the windows' designed family, which Qt lacks, and
// the application's own ("Sans Serif", which Qt keeps for Latin only), that a line edit lays
// out in before it takes its window's font. Asking for the face fontconfig puts in its place
// by that face's own name lets Qt find it at once, and it is the face the fallback lists gave.
QString FaceFor(const QString& family) {
  const QString standIn = FamilyStandingIn(family, QFontDatabase::families());
  return standIn.isEmpty() ? family : standIn;
}

void GiveTheApplicationItsFaceOnce() {
  static const bool given = [] {
    QFont font = QGuiApplication::font();
    const QString face = FaceFor(font.family());
    if (face.compare(font.family(), Qt::CaseInsensitive) == 0) return true;
    font.setFamily(face);
    QGuiApplication::setFont(font);
    return true;
  }();
  (void)given;
}

}  // namespace

void UseCommonFont(QWidget& window) {
  GiveTheApplicationItsFaceOnce();
  static const QString designedFace = FaceFor(kDesignedFamily);
  // Designer stores fonts in points only, and the layouts are pixel-exact for this one.
  QFont font(designedFace);
  font.setPixelSize(11);
  window.setFont(font);
}

void FitLabelsToText(std::initializer_list<QLabel*> labels) {
  // The stored sizes are those of the texts in the designed font; the face found here may
  // be wider, and a label is always as large as its text.
  for (QLabel* label : labels) label->adjustSize();
}

void TurnOptionsOff(std::initializer_list<QRadioButton*> options) {
  // An exclusive option refuses to turn off on its own; the group rule is lifted meanwhile.
  for (QRadioButton* option : options) {
    if (!option->isChecked()) continue;
    const QSignalBlocker quiet(option);
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
  }
}

}  // namespace shell
