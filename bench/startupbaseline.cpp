// The yardstick for the programs' start-up: a bare Qt main window with as much on it as a
// first screen of theirs, in the same Russian words — a menu bar of three items, a label, a
// line edit, two buttons and a 485 × 262 picture — and nothing of the programs' own.
// Usage: startup_baseline [png|filled] [--first-turn]
//   png     the picture decoded from a PNG in the resource, as an idiomatic window would;
//   filled  the picture filled by the window itself: the lowest baseline, a picture with no
//   decoding.
//   --first-turn  ends the process at the first turn of the loop after showing, where the
//                 programs' start-up counts as done (bench/startup-instructions).
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPixmap Picture(bool filled) {
  if (!filled) return QPixmap(QStringLiteral(":/images/title-runner.png"));
  QImage image(485, 262, QImage::Format_RGB32);
  image.fill(Qt::white);
  return QPixmap::fromImage(image);
}

}  // namespace

int main(int argc, char** argv) {
  bool filled = false;
  bool firstTurn = false;
  for (int i = 1; i < argc; ++i) {
    filled = filled || std::strcmp(argv[i], "filled") == 0;
    firstTurn = firstTurn || std::strcmp(argv[i], "--first-turn") == 0;
  }
  QApplication application(argc, argv);
  QMainWindow window;
  for (const char* item : {"Тест", "Справка", "Выход"}) window.menuBar()->addMenu(item);
  auto* client = new QWidget(&window);
  auto* layout = new QVBoxLayout(client);
  layout->addWidget(new QLabel(QStringLiteral("Вопрос"), client));
  layout->addWidget(new QLineEdit(client));
  layout->addWidget(new QPushButton(QStringLiteral("Далее"), client));
  layout->addWidget(new QPushButton(QStringLiteral("Выход"), client));
  auto* picture = new QLabel(client);
  picture->setPixmap(Picture(filled));
  layout->addWidget(picture);
  window.setCentralWidget(client);
  window.show();
  if (firstTurn) QTimer::singleShot(0, [] { std::_Exit(0); });
  return application.exec();
}
