// Data directories for the fuzzers, the benchmarks and the long-use check: the two files
// the program needs at start (PURSFILE and CLRVALUE) made from a model, and the checks a
// saved PURSFILE must pass.
#pragma once

#include <filesystem>
#include <string>

#include "store/budget_model.h"

namespace purs::harness {

// Set-up done, backup copy beside the data file (DiskSetup 4), all 38 slots never entered.
BudgetModel BlankSlotsModel();
// The same with a small finished budget: two time-payment accounts, bills, the closing
// item, income sources and savings, so every display and change screen has rows to show.
BudgetModel FilledModel();
// A budget using all 38 slots, for the benchmarks of full sheets and full files.
BudgetModel FullModel();

// The harness's own writer of the documented layout, CRLF line ends: an independent check
// of the store's.
std::string OwnDataFileText(const BudgetModel& model);

// Writes PURSFILE and CLRVALUE into dir and removes every other entry of it.
void PrepareDataDir(const std::filesystem::path& dir, const BudgetModel& model);

// The bank's statement of the small budget's checking account in dir, for pursly's import:
// an OFX file (the newest, which ENTER takes), a CSV file with its bank's column mapping, a CSV
// file of another bank whose columns are not known yet, and a QFX file of two accounts (a
// savings account before the checking). Their transactions fall in the
// weeks after the fuzzers' start-up dates of April 1992: a salary a deposit matches, a bill a
// payment matches, and new ones to record.
void WriteBankStatements(const std::filesystem::path& dir);
inline constexpr const char* StatementOfxName = "bank.ofx";
inline constexpr const char* StatementCsvName = "bank.csv";
inline constexpr const char* OtherBankCsvName = "other.csv";
inline constexpr const char* TwoAccountsQfxName = "accounts.qfx";
// Whether the file is one a session may leave in the data directory beside the programs' own:
// the statements above, and the column mappings and payee rules the import writes.
bool IsImportFile(const std::string& name);

// What a saved data file must be: 1235 CRLF lines, every line with 0 or 2 double quotes
// (texts are written unescaped), read back by ParseDataFile without an error, and no text
// of the model read back holding a double quote. Returns "" when sound, else the fault.
std::string CheckDataFileText(const std::string& text);

// Whole file as bytes ("" when missing).
std::string ReadWholeFile(const std::filesystem::path& path);

// A fresh data directory for a fuzz target, made current and removed when the process
// ends: in memory when there is a memory file system, since saves force their files to the
// disk and a fuzzer saves thousands of times a second.
std::filesystem::path MakeFuzzDataDir(const char* prefix);

}  // namespace purs::harness
