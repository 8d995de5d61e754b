// What every test of the editor's window starts from: the window shown and active over a
// temporary folder that is the current one, its driver, and texts with their Windows-1251
// bytes.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTest>

#include "editor/tform1.h"
#include "tests/editor/editordriver.h"
#include "tests/support/tempfolder.h"

namespace editor_test {

// Texts as typed and as their Windows-1251 bytes.
inline const QString kCapital = QStringLiteral("Столица Франции?");
inline const QByteArray kCapitalBytes(
    "\xD1\xF2\xEE\xEB\xE8\xF6\xE0\x20\xD4\xF0\xE0\xED\xF6\xE8\xE8\x3F");
inline const QString kParis = QStringLiteral("Париж");
inline const QByteArray kParisBytes("\xCF\xE0\xF0\xE8\xE6");
inline const QString kLondon = QStringLiteral("Лондон");
inline const QByteArray kLondonBytes("\xCB\xEE\xED\xE4\xEE\xED");
inline const QString kBerlin = QStringLiteral("Берлин");
inline const QByteArray kBerlinBytes("\xC1\xE5\xF0\xEB\xE8\xED");

inline constexpr int kQuestionSize = 1024;
inline constexpr int kKeySize = 256;

class Editor : public testing::Test {
 protected:
  void SetUp() override {
    form_.show();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }

  // "Новый", the name, "OK": the way to the entry panel.
  void StartTest(const QString& name) {
    driver_.ChooseNew();
    driver_.NameTest(name);
    ASSERT_EQ(driver_.CurrentView(), View::Entry);
  }

  static QByteArray QuestionRecord(const QByteArray& question, const QByteArray& answer1,
                                   const QByteArray& answer2, const QByteArray& answer3) {
    return Slot(question) + Slot(answer1) + Slot(answer2) + Slot(answer3);
  }

  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  editor::TForm1 form_;
  EditorDriver driver_{form_};
};

}  // namespace editor_test
