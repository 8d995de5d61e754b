/*
 * Asks a yes-or-no question in a message box and turns the button that closed it into a bool.
 */
#include "shell/questionbox.h"

#include <QMessageBox>
#include <QPushButton>

#include "shell/applicationtitle.h"
#include "shell/focusreturn.h"

namespace shell {

bool ShowQuestionBox(QWidget* parent, const QString& question) {
  const FocusReturn focusReturn;
  QMessageBox box(QMessageBox::Question, ApplicationTitle(), question, QMessageBox::NoButton,
                  parent);
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  // The buttons are custom ones, so the answer is told by pointer, not by exec()'s result.
  return box.clickedButton() == yes;
}

}  // namespace shell
