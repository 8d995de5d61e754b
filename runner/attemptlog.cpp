/*
 * Stamps a finished attempt with the current time, has it appended to the student's results file
 * and turns a NotSaved failure into a Russian message for the user. An empty optional means the
 * attempt was kept; other exceptions pass through to the caller.
 */
#include "runner/attemptlog.h"

#include <QDateTime>

#include "results/resultslog.h"
#include "shell/textbridge.h"
#include "winerrors/winerrors.h"

namespace runner {
namespace {

QString Reason(std::int32_t code) {
  switch (code) {
    case winerrors::kFileNotFound:
    case results::kNoFolder:
      return QStringLiteral("такой папки нет");
    case results::kNotAllowed:
      return QStringLiteral("писать туда запрещено");
    case results::kHeldElsewhere:
      return QStringLiteral("файл занят другой программой");
    case results::kDiskFull:
      return QStringLiteral("на диске нет места");
    case results::kLoginUnfitForName:
      return QStringLiteral("имя учётной записи не годится для имени файла");
    case results::kOtherOwner:
      return QStringLiteral("файл принадлежит другой учётной записи");
    case results::kLinkInPlace:
      return QStringLiteral("на месте файла стоит ссылка");
    default:
      // The number stays in the text so that failures without wording of their own can still be
      // told apart.
      return QStringLiteral("система отказала, ошибка %1").arg(code);
  }
}

// ISO 8601 with the zone's offset, as "2026-09-01T09:15:00+03:00".
QString TimeNow() {
  const QDateTime now = QDateTime::currentDateTime();
  // Qt::ISODate prints no offset for a local time, so the moment is first converted to a fixed
  // offset from UTC.
  return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
}

}  // namespace

std::optional<QString> RecordAttempt(const QString& folder, const FinishedAttempt& attempt) {
  results::Attempt line;
  line.time = TimeNow().toStdString();
  line.test = attempt.test.toStdString();
  line.score = attempt.score;
  line.answered = attempt.answered;
  line.questions = attempt.questions;
  try {
    results::AppendAttempt(shell::FileName(folder), line);
  } catch (const results::NotSaved& failure) {
    // Both values go into one arg call, so a %2 inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("Результат не сохранён в файле «%1»: %2")
        .arg(shell::TypedName(failure.File()), Reason(failure.Code()));
  }
  return std::nullopt;
}

}  // namespace runner
