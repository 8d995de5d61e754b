// The editor's window as it is built: the title picture, its caption, place, size and font, the
// menu bar, each control's panel and place, the names a screen reader hears.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "tests/editor/editorwindowtest.h"
#include "tests/support/casename.h"
#include "tests/support/fontmatch.h"
#include "tests/support/qtprinters.h"
#include "tests/support/windowdriver.h"

namespace editor_test {
namespace {

// The label sits inside the 1-pixel frame of its 485 by 266 panel, hence 483 by 264 at (1, 1). The
// picture is 485 by 262 and drawn unscaled from the top left, so its last two columns fall outside
// the label and two rows below it stay bare.
TEST_F(Editor, StartsWithTheTitlePictureFillingTheWindow) {
  EXPECT_EQ(driver_.CurrentView(), View::Title);
  auto* image = form_.findChild<QLabel*>("Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->parentWidget(), driver_.Panel(2));
  EXPECT_EQ(image->geometry(), QRect(1, 1, 483, 264));
  EXPECT_EQ(image->pixmap().size(), QSize(485, 262));
  EXPECT_FALSE(image->hasScaledContents());
  EXPECT_EQ(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
  EXPECT_EQ(support::FocusedControl(), nullptr);
}

TEST_F(Editor, HasItsCaptionPlaceSizeAndFont) {
  EXPECT_EQ(form_.windowTitle(), "Редактор теста ");
  EXPECT_EQ(form_.frameGeometry().topLeft(), QPoint(192, 114));
  EXPECT_EQ(form_.centralWidget()->size(), QSize(485, 266));
  // The client area starts right under the menu bar, so the panels' places within it don't depend
  // on how high the bar turns out.
  EXPECT_EQ(form_.centralWidget()->y(), form_.menuBar()->height());
  // Every control is drawn in the face that stands in for the designed family, 11 px high.
  const QString face = support::FontconfigFace(QStringLiteral("MS Sans Serif:lang=ru"));
  ASSERT_FALSE(face.isEmpty());
  for (QWidget* widget : form_.findChildren<QWidget*>()) {
    // findChildren goes through the whole tree and so can also return menus, which are windows of
    // their own; the check is about the controls drawn inside the form.
    if (widget->isWindow()) continue;
    SCOPED_TRACE(widget->objectName().toStdString());
    // QFontInfo tells which font is really used for drawing. The font's own family() would just
    // give back the family asked for, found or not.
    EXPECT_EQ(QFontInfo(widget->font()).family(), face);
    EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), 11);
  }
}

TEST_F(Editor, MenuBarHoldsTestHelpAndExitInThatOrder) {
  const QList<QAction*> items = driver_.MenuBar()->actions();
  // Asserted rather than expected, because the lines below index the list.
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "Тест");
  EXPECT_EQ(items[1]->text(), "Справка");
  EXPECT_EQ(items[2]->text(), "Выход");
  EXPECT_EQ(items[2], driver_.Action("N4"));
  EXPECT_EQ(items[2]->menu(), nullptr);
  ASSERT_EQ(items[0]->menu(), driver_.Menu("N1"));
  ASSERT_EQ(items[1]->menu(), driver_.Menu("N3"));
  // Comparing whole lists also proves that the menu has no further entry.
  EXPECT_EQ(driver_.Menu("N1")->actions(), QList<QAction*>{driver_.Action("N2")});
  EXPECT_EQ(driver_.Action("N2")->text(), "Новый");
  EXPECT_EQ(driver_.Menu("N3")->actions(), QList<QAction*>{driver_.Action("N5")});
  EXPECT_EQ(driver_.Action("N5")->text(), "О программе");
}

// One control as it should stand. The geometry is relative to the parent widget, as pos() is; its
// size is compared for everything but labels. The text is empty for panels and for fields that
// start blank.
struct Placement {
  const char* name;
  const char* panel;
  QRect geometry;
  const char* text;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Placement& c, std::ostream* out) { *out << c.name; }

class EditorLayout : public Editor, public testing::WithParamInterface<Placement> {};

TEST_P(EditorLayout, PlacesEachControlOnItsPanel) {
  auto* widget = form_.findChild<QWidget*>(GetParam().name);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parentWidget()->objectName(), GetParam().panel);
  EXPECT_EQ(widget->pos(), GetParam().geometry.topLeft());
  // Stays null for a panel, which still matches the "" of its row: QString compares null and empty
  // as equal.
  QString text;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A label is as large as its text in the font at hand, whatever the stored size.
    text = label->text();
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text));
  } else {
    EXPECT_EQ(widget->size(), GetParam().geometry.size());
  }
  // QAbstractButton covers push buttons and radio buttons alike.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
  EXPECT_EQ(text, QString::fromUtf8(GetParam().text));
}

// Panel1 and Panel2 share one rectangle, so what the window shows depends on stacking and
// visibility, not on place. Some edges line up: Edit1 ends at 8 + 457 = 465 and Button2 at 390 +
// 75 = 465.
INSTANTIATE_TEST_SUITE_P(
    Controls, EditorLayout,
    testing::Values(Placement{"Panel1", "ClientArea", QRect(0, 0, 485, 266), ""},
                    Placement{"Panel2", "ClientArea", QRect(0, 0, 485, 266), ""},
                    Placement{"Panel3", "ClientArea", QRect(0, 0, 233, 97), ""},
                    Placement{"Label1", "Panel1", QRect(8, 16, 81, 13), "Введите вопрос"},
                    Placement{"Edit1", "Panel1", QRect(8, 40, 457, 21), ""},
                    Placement{"Label2", "Panel1", QRect(8, 80, 93, 13), "Варианты ответов"},
                    Placement{"Label3", "Panel1", QRect(354, 80, 95, 13), "Правильный ответ"},
                    Placement{"Edit2", "Panel1", QRect(8, 104, 337, 21), ""},
                    Placement{"RadioButton1", "Panel1", QRect(360, 104, 33, 17), "1"},
                    Placement{"Edit3", "Panel1", QRect(8, 136, 337, 21), ""},
                    Placement{"RadioButton2", "Panel1", QRect(360, 136, 33, 17), "2"},
                    Placement{"Edit4", "Panel1", QRect(8, 172, 337, 21), ""},
                    Placement{"RadioButton3", "Panel1", QRect(360, 176, 41, 17), "3"},
                    Placement{"Button1", "Panel1", QRect(8, 208, 75, 25), "Далее"},
                    Placement{"Button2", "Panel1", QRect(390, 208, 75, 25), "Выход"},
                    Placement{"Label4", "Panel3", QRect(8, 8, 81, 13), "Название теста"},
                    Placement{"Edit5", "Panel3", QRect(8, 32, 217, 21), ""},
                    Placement{"Button3", "Panel3", QRect(8, 64, 75, 25), "OK"}),
    support::CaseName());

// Hidden widgets are skipped in the loop, so the window is first brought to the state where the
// entry panel and the name panel both show: name a test, then ask for a new one.
TEST_F(Editor, EveryControlAUserCanReachHasAnAccessibleName) {
  driver_.ChooseNew();
  driver_.NameTest("named");
  driver_.ChooseNew();
  for (QWidget* widget : form_.findChildren<QWidget*>()) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible()) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
        << widget->objectName().toStdString();
  }
}

TEST_F(Editor, KeepsItsSizeWhateverIsAsked) {
  const QSize built = form_.size();
  form_.resize(built + QSize(100, 50));
  // Geometry changes arrive as events. They are handled before the size is read, or the check
  // could see a state that is still about to change.
  QCoreApplication::processEvents();
  EXPECT_EQ(form_.size(), built);
  form_.showMaximized();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(form_.size(), built);
  EXPECT_EQ(form_.centralWidget()->size(), QSize(485, 266));
}

TEST_F(Editor, MinimisesAndRestores) {
  const QSize built = form_.size();
  form_.showMinimized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form_.isMinimized());
  form_.showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form_.isMinimized());
  EXPECT_EQ(form_.size(), built);
}

}  // namespace
}  // namespace editor_test
