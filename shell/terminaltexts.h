// The programs' texts on a terminal (--help, a refused command line) in the user's
// language: Russian under a Russian locale, English otherwise, as other commands do.
#pragma once

#include <QLocale>
#include <QString>

namespace shell {

// The language of the user's messages: LANGUAGE, LC_ALL, LC_MESSAGES or LANG, first set
// first, as gettext reads them.
QLocale::Language TerminalLanguage();

// `english` in `language`: its catalogue entry in Russian, else `english` unchanged. A text
// made from an entry with %1 (Qt's "Unknown option 'x'.") is translated with its argument.
QString Translated(const QString& english, QLocale::Language language);

}  // namespace shell
