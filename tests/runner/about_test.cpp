// "О программе" shows the runner's own text file.
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/runner/runnerwindowtest.h"
#include "tests/support/qtprinters.h"

namespace runner_test {
namespace {

TEST_F(RunnerWindowTest, AboutShowsTheRunnersTextFile) {
  {
    // Binary keeps "\r\n" as written, and the block closes the file before the runner opens it.
    std::ofstream file("info_test.txt", std::ios::binary);
    file << Cp("Программа тестирования\r\nВерсия 1.0");
  }
  driver_.ChooseAbout();
  QString shown;
  // The text box is looked for in the visible top-level windows other than the main form, and its
  // text comes back with plain "\n" breaks.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == &form_ || !top->isVisible()) continue;
    if (auto* area = top->findChild<QPlainTextEdit*>()) shown = area->toPlainText();
  }
  EXPECT_EQ(shown, QStringLiteral("Программа тестирования\nВерсия 1.0"));
}

}  // namespace
}  // namespace runner_test
