/*
 * Checks the text rule of the error box on its own, and then the real box on screen. The
 * parameterized cases call shell::ErrorBoxText directly, while the other tests open the box with
 * shell::ShowErrorBox and read what support::ModalCloser recorded after answering it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "shell/applicationtitle.h"
#include "shell/errorbox.h"
#include "tests/support/casename.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtprinters.h"

namespace {

struct FullStopCase {
  const char* message;
  const char* shown;
};
void PrintTo(const FullStopCase& c, std::ostream* out) { *out << c.message; }

class FullStopRule : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AppendsAFullStopOnlyAfterCharactersAboveIt) {
  EXPECT_EQ(shell::ErrorBoxText(QString::fromUtf8(GetParam().message)),
            QString::fromUtf8(GetParam().shown));
}

// The last character is compared with '.' (0x2E) by code. '/' (0x2F), ':' (0x3A), '?' (0x3F),
// digits and letters lie above it and get a full stop; '!' (0x21), ')' (0x29), ',' (0x2C), '-'
// (0x2D), the blank and the line feed lie below and don't. A text ending in '.' and an empty text
// stay unchanged.
INSTANTIATE_TEST_SUITE_P(
    Messages, FullStopRule,
    testing::Values(FullStopCase{"File not found", "File not found."},
                    FullStopCase{"I/O error 103", "I/O error 103."},
                    FullStopCase{"Не выбран правильный ответ", "Не выбран правильный ответ."},
                    FullStopCase{"Really?", "Really?."}, FullStopCase{"Label:", "Label:."},
                    FullStopCase{"Done.", "Done."}, FullStopCase{"Stop!", "Stop!"},
                    FullStopCase{"(see above)", "(see above)"}, FullStopCase{"a,", "a,"},
                    FullStopCase{"dash-", "dash-"}, FullStopCase{"blank ", "blank "},
                    FullStopCase{"line\n", "line\n"}, FullStopCase{"slash/", "slash/."},
                    FullStopCase{"", ""}),
    support::CaseName());

TEST(ErrorBox, IsACriticalBoxWithTheApplicationTitleAndOneOkButton) {
  // The closer has to exist before the box opens, since the modal call returns only after the box
  // is closed.
  support::ModalCloser closer(QStringLiteral("OK"));
  shell::ShowErrorBox(QStringLiteral("File not found"));
  ASSERT_EQ(closer.Seen().size(), 1u);
  const support::SeenBox& box = closer.Seen().front();
  EXPECT_EQ(box.className, "QMessageBox");
  EXPECT_EQ(box.title, shell::ApplicationTitle());
  EXPECT_EQ(box.text, "File not found.");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QStringList{"OK"});
}

TEST(ErrorBox, GivesTheActivationAndTheFocusBackWhenClosed) {
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* second = new QLineEdit(&window);
  second->move(0, 40);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The second field is focused because a window would give focus to its first field by default;
  // focus on the second afterwards shows that it was really restored.
  second->setFocus();
  ASSERT_TRUE(second->hasFocus());

  support::ModalCloser closer(QStringLiteral("OK"));
  shell::ShowErrorBox(QStringLiteral("Disk full"));

  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_TRUE(second->hasFocus());
  EXPECT_FALSE(first->hasFocus());
}

}  // namespace
