/*
 * Opens the plain message box and checks its text, layout, place on the screen and closing keys.
 * support::ModalCloser is set up before each call to shell::ShowMessageBox, because that call
 * blocks until the box is answered. Geometry is taken by LookAt, run as the closer's inspector
 * while the box is open, and the expectations are checked on that copy after the call has
 * returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "shell/applicationtitle.h"
#include "shell/messagebox.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtprinters.h"

namespace {

// A copy of the measurements, usable when the box itself is gone. The frame is in screen
// coordinates, the client rectangle starts at 0,0, and the label and button rectangles are
// relative to their parent widget.
struct BoxLook {
  QRect frame;
  QRect client;
  QRect label;
  QRect ok;
  bool okIsDefault = false;
  Qt::WindowFlags flags;
};

BoxLook LookAt(QWidget* box) {
  BoxLook look;
  look.frame = box->frameGeometry();
  look.client = box->rect();
  look.flags = box->windowFlags();
  // findChild gives null when there is no such child; the rectangle then keeps its null value and
  // the function doesn't fail.
  if (auto* label = box->findChild<QLabel*>()) look.label = label->geometry();
  if (auto* ok = box->findChild<QPushButton*>()) {
    look.ok = ok->geometry();
    look.okIsDefault = ok->isDefault();
  }
  return look;
}

QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }

TEST(MessageBox, ShowsItsTextAboveOneCentredDefaultOkButton) {
  support::ModalCloser closer(QStringLiteral("OK"));
  BoxLook look;
  // The lambda writes into the local variable by reference, so that variable must live until the
  // box has closed.
  closer.SetInspector([&look](QWidget* box) { look = LookAt(box); });
  shell::ShowMessageBox(QStringLiteral("Вы набрали: 3 баллов"));

  ASSERT_EQ(closer.Seen().size(), 1u);
  const support::SeenBox& box = closer.Seen().front();
  EXPECT_EQ(box.title, shell::ApplicationTitle());
  EXPECT_EQ(box.text, "Вы набрали: 3 баллов");
  EXPECT_EQ(box.buttons, QStringList{"OK"});
  EXPECT_TRUE(look.okIsDefault);
  EXPECT_LT(look.label.bottom(), look.ok.top());
  const int leftGap = look.ok.left();
  const int rightGap = look.client.right() - look.ok.right();
  // QRect::right() is left + width - 1, so a client 100 wide with a button from 30 to 69 has gaps
  // of 30 and 99 - 69 = 30. One pixel of difference is allowed, as an odd remainder can't be
  // halved.
  EXPECT_LE(std::abs(leftGap - rightGap), 1);
  EXPECT_FALSE(look.flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(look.flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(look.flags.testFlag(Qt::WindowCloseButtonHint));
}

TEST(MessageBox, StandsInTheMiddleOfTheScreen) {
  support::ModalCloser closer(QStringLiteral("OK"));
  BoxLook look;
  closer.SetInspector([&look](QWidget* box) { look = LookAt(box); });
  shell::ShowMessageBox(QStringLiteral("Вы набрали: 0 баллов"));
  // The available geometry leaves out panels and docks, so the centre can differ from that of the
  // whole screen.
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(std::abs(look.frame.center().x() - available.center().x()), 1);
  EXPECT_LE(std::abs(look.frame.center().y() - available.center().y()), 1);
}

TEST(MessageBox, BreaksATextWiderThanHalfTheScreenIntoLines) {
  // Each added word is six characters with its blank, so the text stops growing at 67 words, or
  // 402 characters.
  QString longText;
  while (longText.size() < 400) longText += QStringLiteral("слово ");
  support::ModalCloser closer(QStringLiteral("OK"));
  BoxLook look;
  closer.SetInspector([&look](QWidget* box) { look = LookAt(box); });
  shell::ShowMessageBox(longText);

  const int lineHeight = QFontMetrics(QFont()).height();
  EXPECT_LE(look.label.width(), Screen().width() / 2);
  // A label at least two lines high shows that the text was wrapped and not merely cut off at half
  // the screen.
  EXPECT_GE(look.label.height(), 2 * lineHeight);
}

TEST(MessageBox, IsNoWiderThanAShortTextAndTheButtonNeed) {
  support::ModalCloser closer(QStringLiteral("OK"));
  BoxLook look;
  closer.SetInspector([&look](QWidget* box) { look = LookAt(box); });
  shell::ShowMessageBox(QStringLiteral("1"));
  // The 60 pixels leave room for the margins around the button, which is wider than the
  // one-character text.
  EXPECT_LT(look.client.width(), look.ok.width() + 60);
}

struct CloseKey {
  const char* name;
  int key;
};
void PrintTo(const CloseKey& c, std::ostream* out) { *out << c.name; }

class MessageBoxKeys : public testing::TestWithParam<CloseKey> {};

// Qt tells the main Return key from the Enter key of the keypad, so both are tried beside Escape.
TEST_P(MessageBoxKeys, CloseTheBox) {
  support::ModalCloser closer({support::Answer::Press(GetParam().key)});
  shell::ShowMessageBox(QStringLiteral("Вы набрали: 1 баллов"));
  // Reaching this line at all means the key closed the box.
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EnterAndEsc, MessageBoxKeys,
                         testing::Values(CloseKey{"Return", Qt::Key_Return},
                                         CloseKey{"Enter", Qt::Key_Enter},
                                         CloseKey{"Escape", Qt::Key_Escape}),
                         support::CaseName());

}  // namespace
