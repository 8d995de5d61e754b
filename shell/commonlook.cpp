#include "shell/commonlook.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <qpa/qplatformfontdatabase.h>

namespace shell {
namespace {

const QString kDesignedFamily = QStringLiteral("MS Sans Serif");

// The family fontconfig puts in the place of FAMILY on this system, asked once.
QString FamilyStandingIn(const QString& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  QString found;
  FcChar8* name = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    found = QString::fromUtf8(reinterpret_cast<const char*>(name));
  }
  if (match) FcPatternDestroy(match);
  return found;
}

// A family Qt does not have sends it through fontconfig's fallback lists once for every
// script the window writes in (Cyrillic, Latin, the common signs), a sort of all fonts
// each time. Naming the designed family as another name of the face fontconfig would
// put in its place lets Qt find that face at once; the font keeps its designed name.
void NameTheStandInOnce() {
  static const bool named = [] {
    const QString standIn = FamilyStandingIn(kDesignedFamily);
    if (standIn.isEmpty() || !QFontDatabase::hasFamily(standIn)) return false;
    QPlatformFontDatabase::registerAliasToFontFamily(standIn, kDesignedFamily);
    return true;
  }();
  (void)named;
}

}  // namespace

void UseCommonFont(QWidget& window) {
  NameTheStandInOnce();
  // Designer stores fonts in points only, and the layouts are pixel-exact for this one.
  QFont font(kDesignedFamily);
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
