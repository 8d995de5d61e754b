/*
 * Shows a text in an application-modal dialog and blocks until it is closed. The label is measured
 * and fixed first, the layout then derives the dialog's size from it and the button, and the
 * dialog centres itself when it is shown, its size settled by then. The box lives on the stack and
 * owns the label, button and layout, so they go with it on return.
 */
#include "shell/messagebox.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/applicationtitle.h"
#include "shell/focusreturn.h"

namespace shell {
namespace {

constexpr int kMargin = 12;

// Centres itself, frame included, on the screen each time it is shown.
class CentredDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    const QRect available = screen()->availableGeometry();
    // move() places the frame's top-left corner, so the corner's offset from the frame's centre is
    // added back: with the screen's centre at (960, 520) and a 301x201 frame at (100, 100),
    // centred on (250, 200), the target is (810, 420).
    move(available.center() - frameGeometry().center() + frameGeometry().topLeft());
  }
};

// A text wider than half the screen is broken at word boundaries into that width.
void SizeTextLabel(QLabel& label, int maxWidth) {
  const QFontMetrics metrics(label.font());
  const QRect natural = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                             Qt::AlignLeft | Qt::AlignTop, label.text());
  if (natural.width() <= maxWidth) {
    label.setFixedSize(natural.size());
    return;
  }
  label.setWordWrap(true);
  const QRect wrapped =
      metrics.boundingRect(QRect(0, 0, maxWidth, QWIDGETSIZE_MAX),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label.text());
  label.setFixedSize(maxWidth, wrapped.height());
}

}  // namespace

void ShowMessageBox(const QString& text) {
  // Declared before the box, so it is destroyed after it.
  const FocusReturn focusReturn;
  CentredDialog box(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                 Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint);
  box.setWindowTitle(ApplicationTitle());
  box.setWindowModality(Qt::ApplicationModal);

  auto* label = new QLabel(text, &box);
  // Without this a text that looks like HTML would be drawn as markup, not as measured.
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

  auto* layout = new QVBoxLayout(&box);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(kMargin);
  layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  box.adjustSize();
  ok->setFocus();
  // Esc rejects a dialog, the close box too; how the box was closed does not matter.
  box.exec();
}

}  // namespace shell
