// pursly's dispatch loop and its ways out: the actions chosen on the menu, the end of a
// recorded action (register first, then the data file), the hand-over to pursprep and the
// End Session choice.
#include "console/console.h"
#include "console/display.h"
#include "console/keys.h"
#include "console/program_exit.h"
#include "income/screen_parts.h"
#include "platform/machine.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "shell/shell.h"
#include "store/budget_model.h"
#include "store/data_file.h"

namespace purs {

namespace {

// An action the user left with Z or a refused step: the memory goes back to the file, and
// nothing reaches the register or the data file.
void AfterAction() {
    if (AbortToMenu != 0) {
        AbortToMenu = 1;
        ReloadAfterAbort();
        DropPendingEntry();
    }
}

void EndSession() {
    RestoreMachineState();
    throw ProgramEnd{0};
}

}  // namespace

void LoadPursprep() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(10, 30, 1, "Now Loading PURSPREP");
    if (HasDisplay()) CurrentDisplay().Show(TheScreen());
    CurrentMachine().StartProgram("pursprep");
    throw ProgramEnd{0};
}

void RunPurslyLoop() {
    for (;;) {
        PurslyMenu();
        switch (MenuChoice) {
            case kDeposit:
                DepositIncome();
                break;
            case kPayBill:
                PayBill();
                break;
            case kMoveMoney:
                MoveMoney();
                break;
            case kEnvelopes:
                ShowEnvelopes();
                break;
            case kChecking:
                ReconcileChecking();
                break;
            case kRegister:
                ShowRegister();
                break;
            case kLoadPursprep:
                LoadPursprep();
                break;
            case kEndSession:
                EndSession();
                break;
            default:
                break;
        }
        AfterAction();
    }
}

int RunPursly() {
    return RunProgram(StartPursly, RunPurslyLoop);
}

}  // namespace purs
