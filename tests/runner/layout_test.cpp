// The runner's window as it is built: the title picture over the question panel, the texts,
// the names a screen reader hears, and a question panel that keeps its size.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "tests/runner/runnerwindowtest.h"
#include "tests/support/qtprinters.h"

namespace runner_test {
namespace {

TEST_F(RunnerWindowTest, StartsWithTheTitlePictureOverTheQuestionPanel) {
  RunnerDriver& w = driver_;
  EXPECT_EQ(w.Window().windowTitle(), QStringLiteral("Тест"));
  EXPECT_EQ(w.Window().pos(), QPoint(192, 114));
  QWidget* client = w.Window().centralWidget();
  EXPECT_TRUE(w.Panel(2)->isVisible());
  // Both panels fill the client area, so only stacking order hides the questions; Qt still reports
  // a covered sibling as visible.
  EXPECT_EQ(w.Panel(2)->geometry(), client->rect());
  EXPECT_TRUE(w.Panel(1)->isVisible()) << "covered, not hidden";
  EXPECT_EQ(w.Panel(1)->geometry(), client->rect());
  EXPECT_FALSE(w.Panel(3)->isVisible());

  const QPixmap picture = w.Child<QLabel>("Image1")->pixmap();
  EXPECT_EQ(picture.size(), QSize(485, 262));
  EXPECT_EQ(picture.toImage().pixelColor(0, 0), QColor(Qt::white));
  EXPECT_FALSE(w.Child<QLabel>("Image1")->hasScaledContents());

  QStringList bar;
  for (QAction* item : w.Window().menuBar()->actions()) bar << item->text();
  EXPECT_EQ(bar, QStringList({"Тест", "Справка", "Выход"}));
  EXPECT_EQ(w.QuestionText(), QStringLiteral("Вопрос"));
  EXPECT_EQ(w.Child<QLabel>("Label2")->text(), QStringLiteral("Ваш выбор"));
  EXPECT_EQ(w.Child<QLabel>("Label3")->text(), QStringLiteral("Название теста"));
  for (const char* name : {"Label1", "Label2", "Label3"}) {
    // Measured in the label's own font, so a wider font or a longer text that no longer fits fails
    // here.
    const QLabel* label = w.Child<QLabel>(name);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
        << name << " is cut off";
  }
  EXPECT_EQ(w.OptionTexts(), QStringList({"", "", ""}));
  // One digit per option, 1 for the selected one: "010" would mean the second.
  EXPECT_EQ(w.Selection(), QStringLiteral("000"));
  // The states are listed as "Начать", "Далее", "Закончить"; "Далее" is enabled even before a test
  // starts.
  EXPECT_EQ(w.ButtonStates(), QStringLiteral("on on off"));
  EXPECT_TRUE(w.Child<QLineEdit>("Edit1")->isReadOnly());
  // An edit field has no caption of its own, so each takes the text of its label as its name.
  EXPECT_EQ(w.Child<QLineEdit>("Edit1")->accessibleName(), QStringLiteral("Ваш выбор"));
  EXPECT_EQ(w.Child<QLineEdit>("Edit2")->accessibleName(), QStringLiteral("Название теста"));
}

// What a screen reader calls each control a student can reach, by its object name.
QStringList ReachableNames(QWidget& window) {
  QStringList names;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // Hidden controls are left out, so Edit2 and Button4 are listed only while the name panel is
    // shown.
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible()) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // A control without an accessible interface stays in the list with an empty name, so the
    // comparison fails instead of missing it.
    names << widget->objectName() + " " +
                 (accessible != nullptr ? accessible->text(QAccessible::Name) : QString());
  }
  // Sorting frees the expected lists from the order in which the widgets were created.
  names.sort();
  return names;
}

TEST_F(RunnerWindowTest, NamesEveryControlForAScreenReaderBeforeAndAfterTheStart) {
  WriteTest("geo", Geography());
  RunnerDriver& w = driver_;
  // Shows the name panel, which brings its field and "OK" into the list.
  w.ChooseOpen();
  // The options have no text yet; their numbers name them.
  EXPECT_EQ(ReachableNames(w.Window()),
            QStringList({"Button1 Далее", "Button2 Закончить", "Button3 Начать", "Button4 OK",
                         "Edit1 Ваш выбор", "Edit2 Название теста", "RadioButton1 Вариант ответа 1",
                         "RadioButton2 Вариант ответа 2", "RadioButton3 Вариант ответа 3"}));
  w.TypeName(QStringLiteral("geo"));
  w.ClickOk();
  w.ClickStart();
  // The first question's texts are now added after the numbers. Only the options are compared,
  // since "OK" has hidden the name panel again.
  EXPECT_EQ(
      ReachableNames(w.Window()).filter("RadioButton"),
      QStringList({"RadioButton1 Вариант ответа 1: Лион", "RadioButton2 Вариант ответа 2: Париж",
                   "RadioButton3 Вариант ответа 3: Марсель"}));
  // The number belongs to the spoken name alone; the text on screen stays the bare option.
  EXPECT_EQ(w.OptionTexts(), QStringList({"Лион", "Париж", "Марсель"})) << "shown as before";
}

TEST_F(RunnerWindowTest, TheQuestionPanelKeepsItsFirstSize) {
  RunnerDriver& w = driver_;
  const QSize first = w.Panel(1)->size();
  // Grows the window, then shrinks it, so a panel that follows the window in either direction is
  // caught.
  for (const QSize size : {QSize(700, 500), QSize(300, 200), QSize(459, 303)}) {
    w.Window().resize(size);
    QApplication::processEvents();
    EXPECT_EQ(w.Panel(1)->size(), first);
    // The title panel does follow the window. It is compared with the actual client area, not the
    // requested size, which also has to hold the menu bar.
    EXPECT_EQ(w.Panel(2)->geometry(), w.Window().centralWidget()->rect());
  }
}

}  // namespace
}  // namespace runner_test
