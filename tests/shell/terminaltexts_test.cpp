/*
 * Checks how shell::Translated looks texts up in the Russian catalogue and whether the catalogue
 * itself is consistent. Texts without a matching entry come back unchanged, as do English users'
 * texts.
 */
#include <gtest/gtest.h>

#include "shell/russiancatalogue.h"
#include "shell/terminaltexts.h"
#include "tests/support/qtprinters.h"

namespace {

TEST(Translated, GivesTheCataloguesRussianForARussianUser) {
  EXPECT_EQ(shell::Translated(QStringLiteral("Options:"), QLocale::Russian), "Параметры:");
  EXPECT_EQ(shell::Translated(QStringLiteral("Options:"), QLocale::English), "Options:");
}

TEST(Translated, CarriesTheArgumentOfATextMadeFromAnEntry) {
  // The argument here is a b'. with a quote and a full stop of its own, so it must run to the last
  // closing quote, not the first.
  EXPECT_EQ(shell::Translated(QStringLiteral("Unknown option 'a b'.'."), QLocale::Russian),
            "Неизвестный параметр «a b'.».");
}

TEST(Translated, LeavesATextWithoutAnEntryAsItIs) {
  // The first two are near misses: one lacks the argument, the other has a blank too many.
  for (const char* text : {"Unknown option", "Options: ", "no such text"}) {
    EXPECT_EQ(shell::Translated(QString::fromUtf8(text), QLocale::Russian), text);
  }
}

TEST(RussianCatalogue, HasOneEntryPerTextAndARussianForEach) {
  QStringList seen;
  for (const shell::CatalogueEntry& entry : shell::RussianCatalogue()) {
    const QString english = QString::fromUtf8(entry.english);
    EXPECT_FALSE(seen.contains(english)) << entry.english;
    seen << english;
    // A placeholder on one side only would lose the argument or show a bare %1.
    EXPECT_EQ(english.contains(QStringLiteral("%1")),
              QString::fromUtf8(entry.russian).contains(QStringLiteral("%1")))
        << entry.english;
  }
  // With an empty catalogue the loop would check nothing and pass.
  EXPECT_FALSE(seen.isEmpty());
}

}  // namespace
