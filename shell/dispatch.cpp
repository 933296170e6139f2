// The dispatch loop: the menu again and again, and for each action code its screens in
// their fixed order, the first-time guidance, the save after a completed action and the
// reload after an abandoned one.
#include "base/program_exit.h"
#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "income/checking.h"
#include "income/income.h"
#include "income/savings.h"
#include "items/add_delete.h"
#include "items/budget_sheet.h"
#include "items/correction_grid.h"
#include "platform/machine.h"
#include "review/review.h"
#include "shell/shell.h"
#include "shell/zero_all_values.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/display.h"

namespace purs {

namespace {

// After a screen: true when the user abandoned the action (the memory is then brought back
// in line with the file) and the rest of the action must be skipped.
bool Abandoned() {
    if (AbortToMenu == 0) return false;
    ReloadAfterAbort();
    return true;
}

// Runs a change question until it no longer asks to be asked again. False when abandoned.
bool AskUntilDone(void (*question)()) {
    do {
        question();
        if (Abandoned()) return false;
    } while (AskAgain != 0);
    return true;
}

// Reads the answer of the over-budget advice and clears it for the next review.
int TakeRevisionRequest() {
    const int request = RevisionRequest;
    RevisionRequest = 0;
    return request;
}

void CreateBudget() {
    ShowBudgetSheet();
    if (Abandoned()) return;
    if (!AskUntilDone(AskBudgetChanges)) return;
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "The next step is to select Menu Option 'INITIATE INCOME/SVGS DATA.");
    PrintAt(ContinueRow, 1, " To continue, press any key.");
    WaitKey();
    NextStepHint = 1;
    ClearRow(PromptRow);
    ClearRow(ContinueRow);
    CloseScreen();
}

void DisplayBudget() {
    ShowBudgetSheet();
    if (Abandoned()) return;
    if (!AskUntilDone(AskBudgetChanges)) return;
    CloseScreen();
}

// Shown once per data file, the first time the income and savings are completed.
void ShowLoadPurslyAdvice() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "Your next step is to choose option that loads PURSLY. Then");
    ClearRow(ContinueRow);
    PrintAt(ContinueRow, 1,
            "choose the Deposit option from the PURSLY program menu. Press any key.");
    WaitKey();
    NextStepHint = 2;
    ClearRow(ContinueRow);
}

void InitiateIncomeSavings() {
    for (;;) {
        ShowIncome();
        if (Abandoned()) return;
        if (!AskUntilDone(AskIncomeChanges)) return;
        BudgetReview();
        const int request = TakeRevisionRequest();
        if (request == 1) {
            // Over budget, revise the budget: the whole of Create Budget takes over.
            MenuChoice = 1;
            StepSignal = 0;
            CreateBudget();
            return;
        }
        if (request != 2) break;
        MenuChoice = 3;  // revise the income: the income screens once more
    }
    ShowSavings();
    if (Abandoned()) return;
    if (!AskUntilDone(AskSavingsChanges)) return;
    if (IncomeSavingsDone == 0) ShowLoadPurslyAdvice();
    IncomeSavingsDone = 1;
    CloseScreen();
}

void DisplayIncomeSavings() {
    ShowIncome();
    if (Abandoned()) return;
    if (!AskUntilDone(AskIncomeChanges)) return;
    BudgetReview();
    // Revising the budget leaves without saving; a request to revise the income goes on.
    if (TakeRevisionRequest() == 1) return;
    ShowSavings();
    if (Abandoned()) return;
    if (!AskUntilDone(AskSavingsChanges)) return;
    CloseScreen();
}

// "A" and "D" in the accent colour; waits until one of A, D or Z in either case.
void AskAddOrDelete() {
    for (;;) {
        SetColourPair(3);
        ClearRow(PromptRow);
        MoveCursor(PromptRow, 1);
        SetColourPair(5);
        PrintText("A");
        SetColourPair(3);
        PrintText("dd or ");
        SetColourPair(5);
        PrintText("D");
        SetColourPair(3);
        PrintText("elete? ('A' or 'D')");
        PrintText(" (Z=Menu)");
        WaitKey();
        if (AnswerIs(KeyIn, "AaDdZz")) return;
    }
}

bool AskDoneAddingOrDeleting() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "Are you done adding or deleting? (Y/N)");
    WaitYesNo();
    return !AnswerIs(KeyIn, "Nn");  // Z counts as yes
}

void AddDeleteItems() {
    ShowBudgetSheet();
    if (Abandoned()) return;
    for (;;) {
        AskAddOrDelete();
        // Items added or deleted before an earlier "N" stay in memory for the next save.
        if (AnswerIs(KeyIn, "Zz")) return;
        if (AnswerIs(KeyIn, "Aa")) {
            AddMode = 1;
            AddItem();
        } else {
            DeleteItem();
        }
        if (Abandoned()) return;
        SetColourPair(2);
        ShowBudgetSheet();  // after an add, StepSignal lets the user type the new row
        if (Abandoned()) return;
        if (AskDoneAddingOrDeleting()) break;
        StepSignal = 0;
    }
    if (!AskUntilDone(AskBudgetChanges)) return;
    StepSignal = 0;
    AskAgain = 0;
    CloseScreen();
}

}  // namespace

void RunDispatchLoop() {
    for (;;) {
        MainMenu();
        switch (MenuChoice) {
            case 1:
                CreateBudget();
                break;
            case 2:
                DisplayBudget();
                break;
            case 3:
                InitiateIncomeSavings();
                break;
            case 4:
                DisplayIncomeSavings();
                break;
            case 5:
                HandOver(Pursprep);  // nothing is saved
                break;
            case 6:
                ZeroAllValues();
                break;
            case 7:
                AddDeleteItems();
                break;
            case 8:
                // Nothing is saved: changes since the last save are lost.
                RestoreMachineState();
                return;
            default:
                break;
        }
    }
}

int RunPursprep() {
    return RunFamilyProgram(Pursprep, RunDispatchLoop);
}

}  // namespace purs
