// "О программе": the info file in a window of its own, and its failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/editor/editorwindowtest.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"

namespace editor_test {
namespace {

TEST_F(Editor, AboutOpensTheInfoFileInAWindowOfItsOwn) {
  // Eight single-byte letters and a CRLF go in; the window must show eight Cyrillic letters and a
  // bare line feed, so the bytes are not read as UTF-8.
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "\xD0\xE5\xE4\xE0\xEA\xF2\xEE\xF0\r\nv1"));
  driver_.ChooseAbout();
  driver_.ChooseAbout();
  const QList<QPlainTextEdit*> texts = form_.findChildren<QPlainTextEdit*>();
  // Choosing the command twice must open a second window, not reuse the first.
  ASSERT_EQ(texts.size(), 2);
  for (QPlainTextEdit* text : texts) {
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Редактор\nv1"));
    EXPECT_TRUE(text->window()->isVisible());
    EXPECT_EQ(text->window()->frameGeometry(), QRect(300, 200, 281, 237));
  }
}

TEST_F(Editor, AboutWithoutTheInfoFileReportsItAndLeavesAnEmptyWindow) {
  // Set up before the command, because the error box is modal and would hold up ChooseAbout until
  // something closes it.
  support::ModalCloser closer(QStringLiteral("OK"));
  driver_.ChooseAbout();
  ASSERT_EQ(closer.Seen().size(), 1u);
  // The message names the full path, built from the current folder at the time of the test.
  EXPECT_EQ(closer.Seen().front().text, "Cannot open file \"" + QDir::currentPath() +
                                            "/info.txt\". No such file or directory.");
  const QList<QPlainTextEdit*> texts = form_.findChildren<QPlainTextEdit*>();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts.front()->toPlainText(), "");
  EXPECT_TRUE(texts.front()->window()->isVisible());
  EXPECT_EQ(driver_.CurrentView(), View::Title);
}

TEST_F(Editor, TheAboutCommandStillWorksAfterItFailed) {
  // One answer is queued for each of the two error boxes, as info.txt is missing both times.
  support::ModalCloser closer({support::Answer::Click("OK"), support::Answer::Click("OK")});
  driver_.ChooseAbout();
  driver_.ChooseAbout();
  EXPECT_EQ(closer.Seen().size(), 2u);
  EXPECT_EQ(form_.findChildren<QPlainTextEdit*>().size(), 2);
}

}  // namespace
}  // namespace editor_test
