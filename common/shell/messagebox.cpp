/*
 * Shows a text and an OK button in a modal dialog and returns once it is closed. The label gets
 * its size first, because the dialog takes its own fixed size from its contents; centring comes
 * last, as it needs that size. The box is a local object that owns its widgets, so they go with
 * it.
 */
#include "messagebox.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "applicationtitle.h"

namespace shell {
namespace {

constexpr int kMargin = 12;

// A text wider than half the screen is broken at word boundaries into that width.
void SizeTextLabel(QLabel& label, int maxWidth) {
  const QFontMetrics metrics(label.font());
  // The practically unlimited rectangle measures the text unwrapped, so only its own line breaks
  // count.
  const QRect natural = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                             Qt::AlignLeft | Qt::AlignTop, label.text());
  if (natural.width() <= maxWidth) {
    label.setFixedSize(natural.size());
    return;
  }
  label.setWordWrap(true);
  const QRect wrapped = metrics.boundingRect(QRect(0, 0, maxWidth, QWIDGETSIZE_MAX),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                             label.text());
  label.setFixedSize(maxWidth, wrapped.height());
}

}  // namespace

void ShowMessageBox(const QString& text) {
  QDialog box(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  box.setWindowTitle(ApplicationTitle());
  box.setWindowModality(Qt::ApplicationModal);

  auto* label = new QLabel(text, &box);
  // Without this a text that looks like markup, such as a name with tags in it, would be rendered
  // as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setObjectName(QStringLiteral("text"));
  QScreen* screen = QGuiApplication::primaryScreen();
  SizeTextLabel(*label, screen->geometry().width() / 2);

  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  ok->setDefault(true);
  ok->setAutoDefault(true);
  ok->setAccessibleName(QStringLiteral("OK"));
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(ok);
  buttonRow->addStretch();

  auto* layout = new QVBoxLayout(&box);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(kMargin);
  layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addLayout(buttonRow);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  box.adjustSize();
  const QRect available = screen->availableGeometry();
  // Subtracting the box's own centre gives its top-left corner: a box 400 wide on an area 1920
  // wide from 0 lands at 959 - 199 = 760.
  box.move(available.center() - box.rect().center());
  ok->setFocus();
  // Esc rejects a dialog, the close box too; how the box was closed does not matter.
  box.exec();
}

}  // namespace shell
