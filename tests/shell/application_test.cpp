/*
 * Checks how failures, set-up and exit travel through the application. A click in HandlerWindow
 * runs the test's function through shell::Guarded, and what it throws should come up in an error
 * box that a ModalCloser answers. The closer has to exist before the click, because the box blocks
 * until it is answered. The exit tests run the event loop through support::RunLoop and look at its
 * code, the exit flag and the window's close events. The set-up tests change global application
 * state, and their fixture removes the translators again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

#include "testfiles/ioerror.h"
#include "shell/application.h"
#include "shell/applicationtitle.h"
#include "shell/exitprogram.h"
#include "shell/handler.h"
#include "shell/runprogram.h"
#include "resources/picture.h"
#include "tests/support/casename.h"
#include "tests/support/guitestmain.h"
#include "tests/support/modalcloser.h"
#include "tests/support/qtprinters.h"

namespace {

// A window with one button whose handler is the test's, counting its close events.
class HandlerWindow : public QWidget {
 public:
  explicit HandlerWindow(std::function<void()> handler) {
    button = new QPushButton(QStringLiteral("Run"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(button);
    // With the window as context object, the connection ends when the window is destroyed. The
    // handlers capture test locals by reference, so these must be declared before the window.
    QObject::connect(button, &QPushButton::clicked, this, shell::Guarded(std::move(handler)));
    show();
  }
  // Owned by the window as its parent; tests use it as the click target and never delete it.
  QPushButton* button = nullptr;
  int closeEvents = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closeEvents;
    // The base class still decides the outcome, so counting leaves normal closing unchanged.
    QWidget::closeEvent(event);
  }
};

struct EscapedFailure {
  const char* what;
  std::function<void()> raise;
  const char* shown;
};
void PrintTo(const EscapedFailure& c, std::ostream* out) { *out << c.what; }

class EscapedFailures : public testing::TestWithParam<EscapedFailure> {};

TEST_P(EscapedFailures, ReachTheErrorBoxAndTheProgramGoesOn) {
  // Another test in this process may already have set the flag, so it is compared with this value
  // and not with false.
  const bool exitBefore = support::TestApplication().ExitRequested();
  int runs = 0;
  bool afterFailure = false;
  HandlerWindow window([&] {
    ++runs;
    GetParam().raise();
    // Reached only if the failure didn't leave the handler, so it must stay false.
    afterFailure = true;
  });
  // One answer for each of the two clicks below.
  support::ModalCloser closer({support::Answer::Click("OK"), support::Answer::Click("OK")});
  QTest::mouseClick(window.button, Qt::LeftButton);
  // mouseClick returns only after the handler and its box are done. The second click shows that
  // the button still works after a failure.
  QTest::mouseClick(window.button, Qt::LeftButton);

  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(afterFailure);
  // Asserted, so that a missing box fails here and isn't hidden by a loop that has nothing to
  // check.
  ASSERT_EQ(closer.Seen().size(), 2u);
  for (const support::SeenBox& box : closer.Seen()) {
    EXPECT_EQ(box.title, shell::ApplicationTitle());
    EXPECT_EQ(box.text, QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
  }
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(support::TestApplication().ExitRequested(), exitBefore);
}

// Some I/O codes have words of their own and others, such as 103, show their number. A message
// without a full stop gets one, while "Already stopped." keeps its single one. The thrown 42
// carries no text, so a general sentence stands in.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EscapedFailures,
    testing::Values(EscapedFailure{"IoError",
                                   [] { throw testfiles::IoError(testfiles::kPathNotFound); },
                                   "Invalid filename."},
                    EscapedFailure{"IoError103",
                                   [] { throw testfiles::IoError(testfiles::kFileNotOpen); },
                                   "I/O error 103."},
                    EscapedFailure{"runtime_error",
                                   [] { throw std::runtime_error("Не выбран правильный ответ"); },
                                   "Не выбран правильный ответ."},
                    EscapedFailure{"stop", [] { throw std::logic_error("Already stopped."); },
                                   "Already stopped."},
                    EscapedFailure{"other", [] { throw 42; }, "Unexpected failure."}),
    support::CaseName());

const shell::ProgramIdentity kEditorIdentity{
    {"quizsmith", "The editor."}, "org.quizsmith.Quizsmith", &resources::kEditorIcon};
const shell::ProgramIdentity kRunnerIdentity{
    {"quizsmith-test", "The runner."}, "org.quizsmith.Test", &resources::kRunnerIcon};

// In one format, so that images compare by their pixels.
QImage Premultiplied(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
QImage WindowIconAt48() {
  return Premultiplied(QApplication::windowIcon().pixmap(48, 48).toImage());
}

// Qt's Russian texts go again with each test, so that the tests after these see Qt's
// own words as a program sees them before its application is set up.
class PrepareApplication : public testing::Test {
 protected:
  void TearDown() override {
    // findChildren returns a separate list, so deleting while looping is fine. A QTranslator takes
    // itself out of the application when destroyed.
    for (QTranslator* translator : support::TestApplication().findChildren<QTranslator*>()) {
      delete translator;
    }
  }
};

TEST_F(PrepareApplication, GivesTheProgramItsVersionIconDesktopEntryAndWindowClass) {
  shell::PrepareApplication(support::TestApplication(), kEditorIdentity);
  EXPECT_EQ(QCoreApplication::applicationVersion(), "1.0.0.0");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.quizsmith.Quizsmith");
  EXPECT_EQ(QCoreApplication::applicationName(), "quizsmith");
  const QIcon icon = QApplication::windowIcon();
  QList<int> sizes;
  for (const QSize& size : icon.availableSizes()) sizes << size.width();
  // availableSizes() promises no order, so the widths are sorted before they are compared.
  std::sort(sizes.begin(), sizes.end());
  // The larger sizes live only in the installed icon theme.
  EXPECT_EQ(sizes, (QList<int>{16, 24, 32, 48}));
}

// A teacher tells the two programs apart in the task bar by their icons alone.
TEST_F(PrepareApplication, GivesEachProgramItsOwnIcon) {
  shell::PrepareApplication(support::TestApplication(), kEditorIdentity);
  // Taken before the second set-up, which replaces the application-wide icon.
  const QImage editor = WindowIconAt48();
  shell::PrepareApplication(support::TestApplication(), kRunnerIdentity);
  const QImage runner = WindowIconAt48();
  ASSERT_FALSE(editor.isNull());
  ASSERT_FALSE(runner.isNull());
  EXPECT_EQ(editor, Premultiplied(resources::Picture(resources::baked::kIconEditor48)));
  EXPECT_EQ(runner, Premultiplied(resources::Picture(resources::baked::kIconRunner48)));
  EXPECT_NE(editor, runner);
}

TEST_F(PrepareApplication, PutsQtsOwnTextsInRussian) {
  shell::PrepareApplication(support::TestApplication(), kEditorIdentity);
  QLineEdit field;
  // Qt hands the menu over to the caller, hence the unique_ptr.
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Separators have no text and would fail the letter check.
    if (!action->isSeparator()) texts << action->text();
  }
  ASSERT_FALSE(texts.isEmpty());
  for (const QString& text : texts) {
    // One Cyrillic letter is enough, since an entry may also carry a shortcut in Latin letters
    // such as Ctrl+Z.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))))
        << text.toStdString();
  }
}

// An object whose own event handling fails, with no guard around it.
class FailingReceiver : public QObject {
 protected:
  bool event(QEvent* event) override {
    // Only the test's own event type fails; other events the object gets take the usual way.
    if (event->type() == QEvent::User) throw testfiles::IoError(testfiles::kFileNotFound);
    return QObject::event(event);
  }
};

TEST(Application, AFailureThatEscapesQtsDispatchIsReportedAsWell) {
  FailingReceiver receiver;
  support::ModalCloser closer(QStringLiteral("OK"));
  // sendEvent delivers at once and doesn't take ownership, so the event can live on the stack, and
  // the box is already answered when the call returns.
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&receiver, &event);
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "File not found.");
}

TEST(Application, AGuardedHandlerCalledOutsideAnyEventReportsAtOnce) {
  support::ModalCloser closer(QStringLiteral("OK"));
  // The last pair of parentheses calls the wrapper directly, with no signal and no event around
  // it.
  shell::Guarded([] { throw std::runtime_error("direct"); })();
  ASSERT_EQ(closer.Seen().size(), 1u);
  EXPECT_EQ(closer.Seen().front().text, "direct.");
}

// The exit flag never goes back (the program ends after it), so where several tests share
// one process, the tests that must not set it compare it with its value before them.

TEST(ExitProgram, EndsTheLoopAtOnceWithoutClosingTheWindow) {
  bool afterExit = false;
  HandlerWindow window([&] {
    shell::ExitProgram();
    afterExit = true;
  });
  const int code = support::RunLoop([&] { QTest::mouseClick(window.button, Qt::LeftButton); });

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(support::TestApplication().ExitRequested());
  // ExitProgram doesn't return to its caller, so handler code after it must not run.
  EXPECT_FALSE(afterExit);
  EXPECT_EQ(window.closeEvents, 0);
  EXPECT_TRUE(window.isVisible());
}

TEST(ExitProgram, PassesAGuardThatCatchesEveryStandardFailure) {
  bool guardCaught = false;
  HandlerWindow window([&] {
    try {
      // Handlers often catch std::exception for their own errors; the exit must not be taken for
      // one of those and stopped here.
      shell::ExitProgram();
    } catch (const std::exception&) {
      guardCaught = true;
    }
  });
  support::RunLoop([&] { QTest::mouseClick(window.button, Qt::LeftButton); });
  EXPECT_FALSE(guardCaught);
  EXPECT_TRUE(support::TestApplication().ExitRequested());
}

// The zero timer can fire only once box.exec() runs its nested loop. Unlike a direct call, the
// exit then comes from a timer and not from the handler, so exec() returns, the handler finishes,
// and the outer loop ends as well.
TEST(ExitProgram, FromInsideAModalBoxEndsTheProgramLoopToo) {
  bool boxReturned = false;
  HandlerWindow window([&] {
    // While the box waits, something in its nested loop asks for the exit.
    QTimer::singleShot(0, [] { shell::ExitProgram(); });
    QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("waiting"));
    box.exec();
    boxReturned = true;
  });
  const int code = support::RunLoop([&] { QTest::mouseClick(window.button, Qt::LeftButton); });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(boxReturned);
  EXPECT_TRUE(support::TestApplication().ExitRequested());
  EXPECT_EQ(window.closeEvents, 0);
}

TEST(Application, ClosingTheLastWindowEndsTheLoopAfterOneCloseEvent) {
  const bool exitBefore = support::TestApplication().ExitRequested();
  HandlerWindow window([] {});
  // Closing the QWindow takes the path of a close request from the window system and must still
  // give the widget a single close event.
  const int code = support::RunLoop([&] { window.windowHandle()->close(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(window.closeEvents, 1);
  EXPECT_EQ(support::TestApplication().ExitRequested(), exitBefore);
}

}  // namespace
