#include "shell/commonlook.h"

#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace shell {

void UseCommonFont(QWidget& window) {
  // Designer stores fonts in points only, and the layouts are pixel-exact for this one.
  QFont font(QStringLiteral("MS Sans Serif"));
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
