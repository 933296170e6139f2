// The bank statement's import without its screens: the register's entries as the matcher sees
// them, what each new transaction is to become, and the entries and model changes that record
// them all as one action. Nothing here prints.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bank/matching.h"
#include "bank/payee_rules.h"
#include "bank/statement.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"

namespace purs {

// The file beside PURSFILE that remembers which envelope a payee goes to.
inline constexpr const char* PayeeRulesFileName = "PURSFILE.payees";

// An entry that records a balance the bank gave rather than a transaction: the opening, an
// adjustment to a balance typed in pursprep, an agreed statement. None is a transaction of a
// statement's.
bool IsBankFigure(const pursly::Entry& entry);

// The register's entries as the matcher takes them: every entry with its bank ids; its date,
// what it did to checking and its check number for the entries that moved checking.
std::vector<bank::RegisterEntry> MatcherEntries(const pursly::RegisterRead& read);

// What a new transaction of the statement becomes.
enum class ImportAction {
    Skip,          // nothing recorded; a later import offers it again
    Pay,           // a payment from the envelope of slot
    Income,        // money into the unassigned money, from the household's income
    IncomeToMisc,  // the same into the closing item MISC, as a deposit's money over the budget
    SavingsMove,   // to free savings (money out) or from it (money in)
};

struct ImportLine {
    bank::Transaction transaction;
    ImportAction action = ImportAction::Skip;
    int slot = 0;           // the envelope paid from, for Pay
    bool proposed = false;  // the action comes from a payee rule
};

// The slot of the item in use whose code is code, else 0.
int SlotOfCode(const std::string& code);

// The line's first proposal: a payment out of the envelope the payee rules name (an item in
// use), else nothing for a payment and income for money in.
ImportLine ProposeLine(const bank::Transaction& transaction,
                       const std::vector<bank::PayeeRule>& rules);

// The payee as a payment's note: one line, no double quote, at most MaxNoteLength characters.
std::string PayeeNote(const std::string& payee);

// Records the lines that are not skipped, in their order, in the model and as register entries
// numbered from first_number, each with its transaction's bank id; day_of gives the budget day
// of the transaction's date. A payment beyond its envelope is taken (the bank has paid it; the
// arrears show it). On a refusal the model is as the first refused line found it; the caller
// loads it again. refused_line is the index of that line.
struct ImportRecording {
    pursly::Refusal refusal = pursly::Refusal::None;
    size_t refused_line = 0;
    std::vector<pursly::Entry> entries;
};
ImportRecording RecordImportLines(const std::vector<ImportLine>& lines, int first_number);

// The budget day of a statement's date.
pursly::BudgetDay DayOf(const bank::Date& date);

}  // namespace purs
