// Writes the sample test into the folder given, by driving the editor's real window, so
// the files are exactly what the editor writes. Usage: write_sample FOLDER
#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>

#include "shell/application.h"
#include "tests/e2e/samplequestions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_sample FOLDER\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  shell::Application application(argc, argv);
  if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 1;
  // The editor would ask before replacing them; the sample is written anew.
  for (const QString& name : {e2e::kSampleName, e2e::kSampleName + QStringLiteral("_1")}) {
    QFile::remove(name);
  }
  try {
    e2e::WriteInEditor(e2e::kSampleName, e2e::SampleQuestions());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
