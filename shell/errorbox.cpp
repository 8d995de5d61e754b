/*
 * Punctuates a failure message and shows it modally, blocking in a nested event loop.
 */
#include "shell/errorbox.h"

#include <QMessageBox>

#include "shell/applicationtitle.h"
#include "shell/focusreturn.h"

namespace shell {

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty()) return message;
  if (message.back() <= QLatin1Char('.')) return message;
  return message + QLatin1Char('.');
}

void ShowErrorBox(const QString& message) {
  // Declared before the box, so its destructor runs after the box's.
  const FocusReturn focusReturn;
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setAccessibleName(ApplicationTitle());
  // The text is shown as written, never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace shell
