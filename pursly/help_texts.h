// pursly's help: one text for the menu and for each question, shown in the family's white
// help box on H or F1 (help_screens.h), the screen given back as it was.
#pragma once

#include <string_view>

#include "console/console.h"
#include "items/help_screens.h"

namespace purs {

// What each help text explains: the questions of the start, the menu, then the questions in
// the order of the menu's actions. A question names its entry when it is asked (answers.h).
enum class HelpEntry {
    EarlierDate,
    LaterDate,
    NoBudget,
    OlderRegister,
    Menu,
    DepositMore,
    DepositIncome,
    DepositToSavings,
    DepositReserve,
    ItemChoice,
    PayAmount,
    PayBeyond,
    PayCoverFrom,
    PayNote,
    MoveFrom,
    MoveTo,
    MoveSavings,
    MoveAmount,
    StatementBalance,
    StatementRecord,
    StatementTake,
    StatementTicks,
    StatementDifference,
    Register,
    RegisterFind,
    EntryDetail,
    VoidConfirm,
    ImportFile,
    ImportAccount,
    ImportCandidate,
    ImportLines,
    ImportRecord,
    ImportBank,
    ImportMapping,
};
// A new entry goes before the last, or the count follows the new last one; the texts' test
// finds an entry left without a text.
inline constexpr int HelpEntryCount = static_cast<int>(HelpEntry::ImportMapping) + 1;

const HelpText& HelpTextOf(HelpEntry entry);
// H or h alone, or F1, asks for help.
bool IsHelpKey(std::string_view key);
// F1, as the key that ends a typed answer at once (console.h).
EndingKeys HelpEndingKeys();
// The entry's text in the help box until a key; the screen comes back unchanged.
void ShowPurslyHelp(HelpEntry entry);

}  // namespace purs
