#include "shell/aboutwindow.h"

#include <cerrno>
#include <stdexcept>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "testfiles/errnomessage.h"
#include "shell/emptycaption.h"
#include "shell/installlayout.h"
#include "shell/outergeometry.h"
#include "shell/textbridge.h"

namespace shell {
namespace {

constexpr QPoint kAboutPosition(300, 200);
constexpr QSize kAboutOuterSize(281, 237);

// The open failure's error number; Qt refuses a folder by itself, before the system does.
int OpenFailureNumber(const QString& path, int errnoAfterOpen) {
  if (QFileInfo(path).isDir()) return EISDIR;
  return errnoAfterOpen != 0 ? errnoAfterOpen : EIO;
}

// A lone CR, a lone LF and CR LF all end a line.
QString UniformLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString ReadAboutText(const QString& fileName) {
  const QString path = CurrentOrShippedFile(fileName, InstalledDataFolder());
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    const int error = OpenFailureNumber(path, errno);
    const QString message = QStringLiteral("Cannot open file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path),
                                     QString::fromLocal8Bit(testfiles::SystemDescription(error)));
    throw std::runtime_error(message.toStdString());
  }
  const QByteArray bytes = file.readAll();
  return UniformLineBreaks(
      WindowText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

QPlainTextEdit* AddTextArea(QWidget& window) {
  auto* text = new QPlainTextEdit(&window);
  text->setObjectName(QStringLiteral("aboutText"));
  // The text area and the viewport it draws in are both in a screen reader's tree.
  text->setAccessibleName(QStringLiteral("Текст о программе"));
  text->viewport()->setAccessibleName(text->accessibleName());
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  QFont font = text->font();
  // One face for Russian and Latin letters alike: Debian's stand-in for the designed comic
  // face has no Cyrillic, so a line would mix two faces. DejaVu Sans has both scripts, is
  // on every Debian desktop, and is the face the Russian text was already drawn in.
  font.setFamily(QStringLiteral("DejaVu Sans"));
  font.setPointSize(10);
  text->setFont(font);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);
  return text;
}

}  // namespace

QWidget* OpenAboutWindow(QWidget* owner, const QString& fileName) {
  auto* window =
      new QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window->setObjectName(QStringLiteral("aboutWindow"));
  window->setWindowTitle(QString());
  // The caption stays empty, but a screen reader still says what the window is.
  window->setAccessibleName(QStringLiteral("О программе"));
  // Only the main window decides when the program ends.
  window->setAttribute(Qt::WA_QuitOnClose, false);
  QPlainTextEdit* text = AddTextArea(*window);
  ShowWithOuterGeometry(*window, QRect(kAboutPosition, kAboutOuterSize));
  ShowEmptyCaption(*window);
  window->raise();
  window->activateWindow();

  text->setPlainText(ReadAboutText(fileName));
  return window;
}

}  // namespace shell
