/*
 * Turns the settings file into an ExamConfig, or into the first problem found, worded for the
 * user. LoadConfig goes in a fixed order: ReadAdminsFile checks the folder and then the file
 * before taking the text, ParseConfig reads the settings, and CheckFolders looks at the folders
 * they name. Owner and mode come from open handles, not from paths, so the settings file that was
 * checked is the one that is read. Problems travel back as ConfigProblem values, and a step runs
 * only if the one before it found none.
 */
#include "exam/configfile.h"

#include <optional>

#include "platform/beneath.h"
#include "platform/fileservices.h"
#include "platform/ownedhandle.h"
#include "winerrors/winerrors.h"

namespace exam {
namespace {

// Far more than any settings file holds; a larger one is not one.
constexpr std::uint32_t kMostConfigBytes = 64 * 1024;
constexpr unsigned int kRoot = 0;
// The write bits of group and others: mode 0644 passes, 0664 and 0646 do not.
constexpr unsigned int kWritableByOthers = 0022;
// Any right at all for others counts, reading included: mode 2770 passes, 2775 does not.
constexpr unsigned int kOthersBits = 0007;

std::string Quoted(const std::string& name) { return "«" + name + "»"; }

// Finishes the sentence that `what` begins, so `what` must read well before each of these endings.
std::string CantOpen(const std::string& what, platform::WinError error) {
  if (error == winerrors::kFileNotFound || error == winerrors::kPathNotFound) {
    return what + " нет.";
  }
  if (error == winerrors::kCantResolveFilename) return what + " — ссылка, а не сам файл.";
  return what + " нельзя открыть (ошибка " + std::to_string(error) + ").";
}

// The rule of a root-owned setting: a file, or the folder it lies in.
// `must` agrees with `what`: "должен" for a file, "должна" for a folder.
std::optional<ConfigProblem> OnlyRootChanges(const std::string& what, const char* must,
                                             const platform::FileFacts& facts) {
  if (facts.owner != kRoot) return ConfigProblem{what + " " + must + " принадлежать root."};
  if ((facts.mode & kWritableByOthers) != 0) {
    return ConfigProblem{
        what + " может менять не только root: уберите право записи у группы и остальных."};
  }
  return std::nullopt;
}

// Unlike the settings file, an exam folder may be writable by its group. That group must be the
// one the helper runs as, and others must have no rights at all.
std::optional<ConfigProblem> CheckFolder(const std::string& path) {
  const std::string what = "Папка экзамена " + Quoted(path);
  const platform::OpenResult opened = platform::OpenFolder(path);
  if (opened.handle == platform::kInvalidHandle) {
    return ConfigProblem{opened.error == winerrors::kAccessDenied
                             ? what + " — не папка или закрыта для помощника экзамена."
                             : CantOpen(what, opened.error)};
  }
  const platform::OwnedHandle folder(opened.handle);
  const std::optional<platform::FileFacts> facts = platform::HandleFacts(folder.get());
  if (!facts) return ConfigProblem{CantOpen(what, winerrors::kAccessDenied)};
  if (facts->group != platform::EffectiveGroup()) {
    return ConfigProblem{what + " должна принадлежать группе экзамена (quizsmith-exam)."};
  }
  if ((facts->mode & kOthersBits) != 0) {
    return ConfigProblem{what +
                         " открыта не только группе экзамена: сделайте её так: "
                         "install -d -m 2770 -g quizsmith-exam ПАПКА."};
  }
  return std::nullopt;
}

// Test folders go first, in the order of the file, then the results folder; the first problem ends
// the check.
std::optional<ConfigProblem> CheckFolders(const ExamConfig& config) {
  for (const std::string& folder : config.tests) {
    if (auto problem = CheckFolder(folder)) return problem;
  }
  return CheckFolder(config.results);
}

// The file's whole text, or why it is not the admin's.
std::variant<std::string, ConfigProblem> ReadAdminsFile(const std::string& path) {
  // For "/etc/quizsmith/exam.conf" the folder is "/etc/quizsmith" and the file "exam.conf". A file
  // right under the root has its slash at 0, where the cut would leave an empty folder name, hence
  // the "/".
  const std::string::size_type slash = path.rfind('/');
  const std::string folderName = slash == 0 ? "/" : path.substr(0, slash);
  const std::string what = "Файл настройки экзамена " + Quoted(path);
  const platform::OpenResult folderOpened = platform::OpenFolder(folderName);
  if (folderOpened.handle == platform::kInvalidHandle) {
    return ConfigProblem{
        CantOpen("Экзамен не настроен: папки " + Quoted(folderName), folderOpened.error)};
  }
  const platform::OwnedHandle folder(folderOpened.handle);
  const std::optional<platform::FileFacts> folderFacts = platform::HandleFacts(folder.get());
  if (!folderFacts)
    return ConfigProblem{CantOpen("Папку " + Quoted(folderName), winerrors::kAccessDenied)};
  // The folder matters as much as the file: whoever may write in it could put another file under
  // the same name.
  if (auto problem = OnlyRootChanges("Папка " + Quoted(folderName) + " с файлом настройки",
                                     "должна", *folderFacts)) {
    return *problem;
  }
  // Opened from the folder handle just checked, not by the full path, so a folder renamed or
  // replaced in between can't bring in a different file.
  const platform::OpenResult opened = platform::OpenBeneath(folder.get(), path.substr(slash + 1));
  if (opened.handle == platform::kInvalidHandle) {
    if (opened.error == winerrors::kFileNotFound)
      return ConfigProblem{"Экзамен не настроен: " + what + " нет."};
    return ConfigProblem{CantOpen(what, opened.error)};
  }
  const platform::OwnedHandle file(opened.handle);
  const std::optional<platform::FileFacts> facts = platform::HandleFacts(file.get());
  if (!facts) return ConfigProblem{CantOpen(what, winerrors::kAccessDenied)};
  if (auto problem = OnlyRootChanges(what, "должен", *facts)) return *problem;
  // The one extra byte tells a full file from one too large: 65536 bytes pass, 65537 are refused.
  // It also leaves room for at least one byte on every read, so a read of 0 bytes means the end of
  // the file and not a full buffer.
  std::string text(kMostConfigBytes + 1, '\0');
  std::uint32_t filled = 0;
  for (;;) {
    const platform::TransferResult read =
        platform::ReadFile(file.get(), text.data() + filled, kMostConfigBytes + 1 - filled);
    if (read.error != platform::kNoError) return ConfigProblem{CantOpen(what, read.error)};
    if (read.bytes == 0) break;
    filled += read.bytes;
    if (filled > kMostConfigBytes)
      return ConfigProblem{what + " слишком велик для файла настройки."};
  }
  text.resize(filled);
  return text;
}

}  // namespace

std::variant<ExamConfig, ConfigProblem> LoadConfig(const std::string& path) {
  std::variant<std::string, ConfigProblem> text = ReadAdminsFile(path);
  if (auto* problem = std::get_if<ConfigProblem>(&text)) return *problem;
  std::variant<ExamConfig, ConfigProblem> config = ParseConfig(std::get<std::string>(text));
  if (auto* parsed = std::get_if<ExamConfig>(&config)) {
    // Needs the parsed settings, as the folder names come from them; a parse problem skips this
    // and is returned below as it is.
    if (auto problem = CheckFolders(*parsed)) return *problem;
  }
  return config;
}

}  // namespace exam
