// An exam laid out for the tests as an admin lays one out, in a test prefix: the helper
// installed set-group-ID, a teacher's tests folder and the group's results folder, and the
// settings in the test build's location naming them. The location is one for the build
// tree, so the tests that use it hold ctest's lock on it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/exam/accounts.h"
#include "tests/support/files.h"
#include "tests/support/testfiles.h"

namespace examtesting {

inline constexpr const char* kStudent = "quizsmith-student1";
inline constexpr const char* kClassmate = "quizsmith-student2";
inline constexpr const char* kTeacher = "quizsmith-teacher";
inline constexpr int kAttempts = 3;

struct Scene {
  Account student, classmate, teacher;
  std::string prefix, helper, tests, results, desk, config;
};

inline void Install(const std::string& from, const std::string& to, gid_t group, mode_t mode) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  if (chown(to.c_str(), 0, group) != 0 || chmod(to.c_str(), mode) != 0)
    throw std::runtime_error(to);
}

inline void MakeFolder(const std::string& path, uid_t owner, gid_t group, mode_t mode) {
  std::filesystem::create_directories(path);
  if (chown(path.c_str(), owner, group) != 0 || chmod(path.c_str(), mode) != 0) {
    throw std::runtime_error(path);
  }
}

inline void WriteConfig(const Scene& scene, const std::string& text, mode_t mode = 0644) {
  support::WriteWholeFile(scene.config, text);
  chmod(scene.config.c_str(), mode);
}

inline std::string GoodConfig(const Scene& scene) {
  return "# the test prefix\ntests = " + scene.tests + "\nresults = " + scene.results +
         "\nattempts = " + std::to_string(kAttempts) + "\n";
}

// The scene with the test `exam` (three questions, each key its second option) written by
// the teacher; nothing without root or the means to make accounts.
inline std::optional<Scene> MakeScene(const std::string& helperBuilt, const std::string& config) {
  if (geteuid() != 0) return std::nullopt;
  auto student = Ensure(kStudent, false);
  auto classmate = Ensure(kClassmate, false);
  auto teacher = Ensure(kTeacher, true);
  if (!student || !classmate || !teacher) return std::nullopt;
  char pattern[] = "/tmp/quizsmith-exam-prefix.XXXXXX";
  if (mkdtemp(pattern) == nullptr) return std::nullopt;
  const std::string prefix = pattern;
  const gid_t group = ExamGroup();
  Scene scene{*student,
              *classmate,
              *teacher,
              prefix,
              prefix + "/quizsmith-exam-helper",
              prefix + "/tests",
              prefix + "/results",
              prefix + "/desk",
              config};
  chmod(prefix.c_str(), 0755);
  Install(helperBuilt, scene.helper, group, 02755);
  // As the README lays out an exam: the teacher's tests, the group's results.
  MakeFolder(scene.tests, teacher->uid, group, 02770);
  MakeFolder(scene.results, 0, group, 02770);
  const std::string exam = scene.tests + "/exam";
  support::WriteTest(exam, support::TaggedQuestions(3));
  for (const std::string& file : {exam, exam + "_1"}) {
    if (chown(file.c_str(), teacher->uid, group) != 0) throw std::runtime_error(file);
    chmod(file.c_str(), 0640);
  }
  const std::string settingsFolder = std::filesystem::path(config).parent_path().string();
  std::filesystem::remove_all(settingsFolder);
  MakeFolder(settingsFolder, 0, 0, 0755);
  WriteConfig(scene, GoodConfig(scene));
  return scene;
}

inline void RemoveScene(const Scene& scene) {
  std::filesystem::remove_all(scene.prefix);
  std::filesystem::remove_all(std::filesystem::path(scene.config).parent_path());
}

// Back to the start of a test: the settings good, no results, the student's desk empty.
inline void ResetScene(const Scene& scene) {
  WriteConfig(scene, GoodConfig(scene));
  for (const auto& entry : std::filesystem::directory_iterator(scene.results)) {
    std::filesystem::remove_all(entry.path());
  }
  std::filesystem::remove_all(scene.desk);
  MakeFolder(scene.desk, scene.student.uid, scene.student.gid, 0700);
}

}  // namespace examtesting
