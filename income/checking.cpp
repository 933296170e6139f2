#include "income/checking.h"

#include "console/console.h"
#include "console/field_masks.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "income/block_layout.h"
#include "income/savings.h"
#include "income/status_texts.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int BalanceRow = 22;

// The balance is a number: the command letters mean nothing here, and an empty answer
// gives no balance, so they ask again as a refused answer does.
bool BalanceAskedAgain() {
    return StepSignal == 1 || Entry.empty() || AnswerIs(Entry, "DdEeZzHh");
}

void AskBalanceOnce() {
    for (;;) {
        Entry.clear();
        // A question asked again starts on a clean row: the answer or refusal before it
        // would otherwise still stand behind the new "? ".
        SetColourPair(3);
        ClearRowTail(PromptRow);
        PrintAt(PromptRow, BlockQuestionCol, 3, "What is current Balance of Checking Account? ");
        Entry = AskPromptRowAnswer();
        StepSignal = 1;  // refusals are reported from column 20
        CheckNumberEntry();
        if (!BalanceAskedAgain()) return;
        StepSignal = 0;
    }
}

}  // namespace

void AskSavingsChanges() {
    SetColourPair(3);
    ClearRowTail(PromptRow);
    PrintAt(PromptRow, BlockQuestionCol, "Any Savings changes (Y/N)? (Z=Menu)");
    WaitYesNo();
    Entry = KeyIn;
    SavingsCommand();
    if (AbortToMenu != 0) return;
    SetColourPair(3);
    ClearRowTail(PromptRow);
    ClearRowTail(StatusRow);
    if (AnswerIs(KeyIn, "Yy")) {
        PrintAt(PromptRow, BlockQuestionCol, 3, StatusSavingsGrid);
        CursorRow = SavingsTotalRow;
        CursorCol = BlockAmountCol;
        SavingsGrid();
        if (AbortToMenu != 0) return;
        AskAgain = 1;
        return;
    }
    AskAgain = 0;
    if (MenuChoice != 3) return;
    AskCheckingBalance();
}

void AskCheckingBalance() {
    for (;;) {
        AskBalanceOnce();
        const double value = NumberValue(Entry);
        SetColourPair(2);
        ClearRowTail(BalanceRow);
        ClearRowTail(PromptRow);
        PrintAt(BalanceRow, 34, "Checking Account Balance=");
        PrintMasked(AmountMask, value);
        CheckingBalance = static_cast<float>(value);
        CheckingAux = 0;
        CheckingCopy = CheckingBalance;
        SetColourPair(3);
        ClearRowTail(PromptRow);
        PrintAt(PromptRow, BlockQuestionCol, "Any change in Checking Account Balance? (Y/N) ");
        WaitYesNo();
        if (!AnswerIs(KeyIn, "Yy")) break;  // Z counts as N here: no save question
        SetColourPair(3);
        ClearRowTail(PromptRow);
        ClearRowTail(BalanceRow);
    }
    ClearRowTail(PromptRow);
}

}  // namespace purs
