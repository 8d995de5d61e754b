// The Russian of every text the programs print on a terminal.
#pragma once

#include <span>

namespace shell {

struct CatalogueEntry {
  const char* english;  // as the code writes it, %1 where an argument goes
  const char* russian;
};

// Every entry, one per English text; a new text printed on the terminal gets one here.
std::span<const CatalogueEntry> RussianCatalogue();

}  // namespace shell
