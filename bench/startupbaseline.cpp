// The yardstick for the programs' start-up: a bare Qt main window with as much on it as a
// first screen of theirs — a menu bar of three items, a label, two buttons and a 485 × 262
// picture — and nothing of the programs' own.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  for (const char* item : {"File", "Help", "Quit"}) window.menuBar()->addMenu(item);
  auto* client = new QWidget(&window);
  auto* layout = new QVBoxLayout(client);
  layout->addWidget(new QLabel(QStringLiteral("Question"), client));
  layout->addWidget(new QPushButton(QStringLiteral("Start"), client));
  layout->addWidget(new QPushButton(QStringLiteral("Next"), client));
  auto* picture = new QLabel(client);
  picture->setPixmap(QPixmap(QStringLiteral(":/images/title-runner.png")));
  layout->addWidget(picture);
  window.setCentralWidget(client);
  window.show();
  return application.exec();
}
