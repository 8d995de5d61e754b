#include "shell/terminaltexts.h"

#include <QRegularExpression>
#include <QStringList>

#include "shell/russiancatalogue.h"

namespace shell {
namespace {

// An entry with %1 as a pattern that matches a text made from it, the argument captured.
QRegularExpression PatternOf(const QString& english) {
  const QStringList around = english.split(QStringLiteral("%1"));
  QStringList escaped;
  for (const QString& part : around) escaped << QRegularExpression::escape(part);
  return QRegularExpression(QStringLiteral("^%1$").arg(escaped.join(QStringLiteral("(.*)"))),
                            QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

QLocale::Language TerminalLanguage() {
  // uiLanguages() reads the same variables as gettext, LANGUAGE first.
  const QStringList languages = QLocale::system().uiLanguages();
  return languages.isEmpty() ? QLocale::English : QLocale(languages.first()).language();
}

QString Translated(const QString& english, QLocale::Language language) {
  if (language != QLocale::Russian) return english;
  for (const CatalogueEntry& entry : RussianCatalogue()) {
    const QString source = QString::fromUtf8(entry.english);
    const QString russian = QString::fromUtf8(entry.russian);
    if (source == english) return russian;
    if (!source.contains(QStringLiteral("%1"))) continue;
    const QRegularExpressionMatch match = PatternOf(source).match(english);
    if (match.hasMatch()) return russian.arg(match.captured(1));
  }
  return english;
}

}  // namespace shell
