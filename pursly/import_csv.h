// The CSV side of Import statement: which bank's mapping reads the file, and the one screen
// that asks a new bank's columns (the bank library's guesses filled in), kept per bank in a
// mapping file beside PURSFILE and used again without asking.
#pragma once

#include <optional>
#include <string>

#include "bank/statement.h"

namespace purs {

// The statement of the CSV file at path, read with its bank's mapping: the one mapping file of
// the data directory, the one the user names where there are several, or one asked on the
// mapping screen and kept. nullopt after Z (AbortToMenu 1); BadStatement for a file that
// cannot be read or does not fit the mapping.
std::optional<bank::Statement> ReadCsvStatement(const std::string& path);

}  // namespace purs
