/*
 * Opens the About window over an owner widget and checks what a user, a screen reader and the X
 * server get from it: place, size, caption, decoded text, and the words of a failed open. The text
 * is read during the opening call, so a test puts info.txt into the temporary current folder
 * first, unless its absence is the point. Windows belong to their owner, so tests may close and
 * compare them but leave deletion to the owner. Under X11 the frame arrives after the window is
 * shown, so the checks that depend on it wait for events.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include "shell/aboutwindow.h"
#include "tests/support/casename.h"
#include "tests/support/qtfiles.h"
#include "tests/support/qtprinters.h"
#include "tests/support/tempfolder.h"
#include "tests/support/typetext.h"
#include "tests/support/unprivileged.h"

namespace {

// Googletest builds a new fixture for each test, so no window or file carries over. Members are
// destroyed in reverse order: owner_ goes first and takes its windows along while folder_ still
// exists.
class AboutWindow : public testing::Test {
 protected:
  void SetUp() override { owner_.show(); }

  // The name is relative and so is looked up in the current folder. Each call makes one more
  // window under owner_, even while an earlier one is open, and throws when the file can't be
  // read.
  QWidget* Open() { return shell::OpenAboutWindow(&owner_, QStringLiteral("info.txt")); }
  // The search goes through all levels below the window and gives null when there is no text
  // widget, so the result is only as good as the window's structure.
  static QPlainTextEdit* TextOf(QWidget* window) { return window->findChild<QPlainTextEdit*>(); }
  // What the open failure says, with the window it left behind.
  std::pair<std::string, QWidget*> OpenFailure() {
    // A failed open throws and returns no pointer, so the window is found by comparing the owner's
    // direct children before and after the call.
    const auto before = owner_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    std::string message;
    // Only std::runtime_error is expected here; another exception type passes through and fails
    // the test. If nothing is thrown, the message stays empty and the callers' comparisons fail.
    try {
      Open();
    } catch (const std::runtime_error& failure) {
      message = failure.what();
    }
    // Stays null if the failed call added no child, which callers check before they use the
    // window.
    QWidget* left = nullptr;
    for (QWidget* child : owner_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!before.contains(child)) left = child;
    }
    return {message, left};
  }

  support::TempFolder folder_{support::TempFolder::Use::AsCurrentDir};
  QWidget owner_;
};

TEST_F(AboutWindow, EndsInItsFixedPlaceSizeAndFrame) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  QWidget* window = Open();

  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->parentWidget(), &owner_);
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), "");
  // The frame geometry includes whatever the window manager adds, so 281 by 237 is the outer size
  // and (300, 200) the outer corner, not those of the client area.
  EXPECT_EQ(window->frameGeometry(), QRect(300, 200, 281, 237));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// The caption the X server holds for `window` (_NET_WM_NAME), which the window manager shows.
std::string X11Caption(const QWidget& window) {
  // This interface exists only on the xcb platform and is null elsewhere, so callers check
  // platformName() first.
  xcb_connection_t* connection =
      qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const auto atom = [connection](const char* name) {
    // The X protocol takes an atom's name as a 16-bit length and bytes without a terminating null.
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    // xcb allocates replies with malloc and leaves them to the caller, hence free as the deleter.
    // The 0 in the request lets the server create an atom that doesn't exist yet.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  const auto id = static_cast<xcb_window_t>(window.winId());
  // The first 0 keeps the property in place after reading. The limit of 1024 counts 32-bit units,
  // so up to 4096 bytes of caption come back.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, id, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024);
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  if (!reply) return "(no reply)";
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
  // The value has no terminating null, so the length must be passed. A property that isn't set has
  // length 0 and also reads as an empty caption.
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

// Also run under a real window manager (see CMakeLists.txt), whose frame comes after the
// window is shown and must not make the window larger, and where Qt alone would put the
// program's name in the empty caption.
TEST_F(AboutWindow, KeepsItsOuterPlaceAndSizeOnceFramedAndItsCaptionEmpty) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  QWidget* window = Open();
  // What the frame adds in width and height together; it is null until the window manager has
  // framed the window.
  const auto frame = [window] { return window->frameGeometry().size() - window->size(); };
  // Only xcb is expected to have a window manager here; on other platforms waiting for a frame
  // would just run out the five seconds.
  if (QGuiApplication::platformName() == "xcb") {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame().isNull(); }, 5000)) << "no frame came";
  }
  const QRect outer(300, 200, 281, 237);
  // qWaitFor keeps handling events while it waits, which is needed because the move and resize
  // after framing arrive as events. A plain comparison could see a state in between.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == outer; }, 5000))
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height();
  // The client area gives way to the frame: with a frame adding 10 in width and 30 in height, it
  // would be 271 by 207.
  EXPECT_EQ(window->size(), QSize(281, 237) - frame());
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  if (QGuiApplication::platformName() == "xcb") {
    EXPECT_EQ(X11Caption(*window), "");
  }
}

TEST_F(AboutWindow, FillsItsClientAreaWithAWrappingEditableTextInOneFace) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  QPlainTextEdit* text = TextOf(Open());
  ASSERT_NE(text, nullptr);

  // The text's geometry is in its parent's coordinates, so equality with the parent's rect means
  // no margin on any side.
  EXPECT_EQ(text->geometry(), text->parentWidget()->rect());
  EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(text->frameShadow(), QFrame::Sunken);
  EXPECT_FALSE(text->isReadOnly());
  // QFontInfo tells the family really chosen after font matching, while QFont would only repeat
  // the requested name. The check therefore needs DejaVu Sans on the machine.
  EXPECT_EQ(QFontInfo(text->font()).family(), "DejaVu Sans");
  EXPECT_EQ(text->font().pointSize(), 10);
  EXPECT_FALSE(text->font().bold());
  EXPECT_FALSE(text->font().italic());
}

// The names a screen reader gives `node` and everything shown below it, one a line as
// "role name", depth by indent.
void ListNames(QAccessibleInterface* node, int depth, QStringList& names) {
  // An invisible node ends its whole branch, so hidden children are not listed even if they have
  // names of their own.
  if (node == nullptr || node->state().invisible) return;
  names << QString(depth * 2, QLatin1Char(' ')) + QString::number(node->role()) + " " +
               node->text(QAccessible::Name);
  for (int child = 0; child < node->childCount(); ++child) {
    ListNames(node->child(child), depth + 1, names);
  }
}

TEST_F(AboutWindow, NamesItselfAndItsTextForAScreenReader) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  QWidget* window = Open();
  QStringList names;
  ListNames(QAccessible::queryAccessibleInterface(window), 0, names);
  // Roles are written as numbers by ListNames, so the expected lines are built from the same
  // enumerators instead of fixed digits.
  const QString client = QString::number(QAccessible::Client);
  const QString text = QString::number(QAccessible::EditableText);
  EXPECT_EQ(names, QStringList({client + " О программе", "  " + text + " Текст о программе",
                                "    " + client + " Текст о программе"}));
}

TEST_F(AboutWindow, DrawsRussianAndLatinLettersAndDigitsInTheSameFace) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  const QFont font = TextOf(Open())->font();
  // QRawFont stands for one physical font without fallback. QFont would quietly borrow a missing
  // letter from another face, and the test would prove nothing.
  const QRawFont face = QRawFont::fromFont(font);
  ASSERT_TRUE(face.isValid());
  for (const QChar c : QStringLiteral("Версия 1.0.0.0 Quizsmith «OK» — Ёё")) {
    EXPECT_TRUE(face.supportsCharacter(c)) << QString(c).toStdString();
  }
}

// The bytes are what lies on disk, while shown is UTF-8 from this source, so the two differ
// wherever the text isn't ASCII.
struct TextCase {
  const char* what;
  QByteArray bytes;
  const char* shown;
};
// Googletest finds this by argument type and prints the case's name instead of a dump of its
// bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.what; }

class AboutText : public AboutWindow, public testing::WithParamInterface<TextCase> {};

TEST_P(AboutText, ShowsTheFileAsWindows1251WithEveryLineEndABreak) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", GetParam().bytes));
  QPlainTextEdit* text = TextOf(Open());
  EXPECT_EQ(text->toPlainText(), QString::fromUtf8(GetParam().shown));
}

// A CR LF pair makes one break, but a lone CR or LF makes one each: in Mixed, the two CRs after a
// leave an empty line before b, and the two LFs after b another before c.
INSTANTIATE_TEST_SUITE_P(
    Files, AboutText,
    testing::Values(TextCase{"Empty", QByteArray(), ""},
                    TextCase{"CrLf", "one\r\ntwo\r\n", "one\ntwo\n"},
                    TextCase{"LfOnly", "one\ntwo", "one\ntwo"},
                    TextCase{"CrOnly", "one\rtwo\r", "one\ntwo\n"},
                    TextCase{"Mixed", "a\r\rb\n\nc\r\n", "a\n\nb\n\nc\n"},
                    // "Программа" in Windows-1251.
                    TextCase{"Cyrillic", "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0", "Программа"}),
    support::CaseName());

TEST_F(AboutWindow, ShowsEachLineOnItsOwnRow) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "first\rsecond\nthird"));
  QPlainTextEdit* text = TextOf(Open());
  // toPlainText() turns soft line separators into \n too, so only the block count proves that
  // these are real paragraphs.
  EXPECT_EQ(text->document()->blockCount(), 3);
}

TEST_F(AboutWindow, ShowsAFileLargerThanItselfWithoutScrollBars) {
  QByteArray bytes;
  for (int line = 0; line < 200; ++line) bytes += "A line of the About text that wraps.\r\n";
  ASSERT_TRUE(support::WriteWholeFile("info.txt", bytes));
  QWidget* window = Open();
  QPlainTextEdit* text = TextOf(window);
  // Each of the 200 lines ends in a break, and the last break opens an empty block after it: 200 +
  // 1 = 201.
  EXPECT_EQ(text->document()->blockCount(), 201);
  EXPECT_FALSE(text->verticalScrollBar()->isVisible());
  EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
  EXPECT_EQ(window->frameGeometry(), QRect(300, 200, 281, 237));
}

TEST_F(AboutWindow, NeverSavesWhatIsTypedAndReadsTheFileAgainNextTime) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "kept"));
  QPlainTextEdit* first = TextOf(Open());
  // A scroll area takes mouse input on its viewport, so the click goes there and not to the text
  // widget itself.
  QTest::mouseClick(first->viewport(), Qt::LeftButton);
  support::TypeText(first, QStringLiteral("typed "));
  EXPECT_TRUE(first->toPlainText().contains("typed"));
  EXPECT_EQ(support::ReadWholeFile("info.txt"), "kept");

  // The first window is still open with its typed text, so reading "changed" shows that the new
  // one takes its text from the disk.
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "changed"));
  EXPECT_EQ(TextOf(Open())->toPlainText(), "changed");
}

TEST_F(AboutWindow, EveryCommandOpensAnotherWindowAtTheSamePlace) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  QWidget* first = Open();
  QWidget* second = Open();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->frameGeometry(), second->frameGeometry());

  second->close();
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(first->isVisible());
  // Closed means hidden: the window stays with its owner until the owner goes.
  EXPECT_EQ(second->parentWidget(), &owner_);
}

TEST_F(AboutWindow, IsDestroyedWithItsOwner) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "about"));
  // An owner of the test's own, because owner_ lives until the fixture ends and couldn't be
  // destroyed midway.
  auto owner = std::make_unique<QWidget>();
  // QPointer turns null when its object is destroyed, so it can be asked after the owner is gone,
  // where a raw pointer would dangle.
  QPointer<QWidget> window = shell::OpenAboutWindow(owner.get(), QStringLiteral("info.txt"));
  window->close();
  ASSERT_FALSE(window.isNull());
  owner.reset();
  EXPECT_TRUE(window.isNull());
}

TEST_F(AboutWindow, MissingFileFailsWithTheFullPathAndLeavesAnEmptyWindow) {
  const auto [message, window] = OpenFailure();
  // The window was given a bare relative name, yet the message must show the absolute path.
  const std::string path = QDir::currentPath().toStdString() + "/info.txt";
  EXPECT_EQ(message, "Cannot open file \"" + path + "\". No such file or directory");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->frameGeometry(), QRect(300, 200, 281, 237));
  EXPECT_EQ(TextOf(window)->toPlainText(), "");
}

TEST_F(AboutWindow, AFolderOfThatNameFailsWithTheSystemsWords) {
  // The name exists but can't be read as a file, so the system's reason differs from that of a
  // missing one.
  ASSERT_TRUE(QDir().mkdir("info.txt"));
  const auto [message, window] = OpenFailure();
  const std::string path = QDir::currentPath().toStdString() + "/info.txt";
  EXPECT_EQ(message, "Cannot open file \"" + path + "\". Is a directory");
  EXPECT_NE(window, nullptr);
}

TEST_F(AboutWindow, AnUnreadableFileFailsWithTheSystemsWords) {
  ASSERT_TRUE(support::WriteWholeFile("info.txt", "secret"));
  // Write permission alone: neither the owner nor others may read the file.
  ASSERT_TRUE(QFile::setPermissions("info.txt", QFile::WriteOwner));
  // The folder itself stays open to everyone: only the file refuses.
  ASSERT_TRUE(QFile::setPermissions(".", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther));
  // Declared outside the block so that the result outlives the change of user, which ends at the
  // closing brace.
  std::pair<std::string, QWidget*> failure;
  {
    support::CheckedAsNobody nobody;
    // GTEST_SKIP returns from the test body, so the message is not compared when the permissions
    // wouldn't be enforced.
    if (!nobody.Enforced()) GTEST_SKIP() << "can't check permissions as another user";
    failure = OpenFailure();
  }
  const std::string path = QDir::currentPath().toStdString() + "/info.txt";
  EXPECT_EQ(failure.first, "Cannot open file \"" + path + "\". Permission denied");
}

}  // namespace
