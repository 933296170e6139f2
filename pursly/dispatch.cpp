// pursly's dispatch loop and its ways out: the actions chosen on the menu, the end of a
// recorded action (register first, then the data file), the hand-over to pursprep and the
// End Session choice.
#include "console/console.h"
#include "console/display.h"
#include "console/keys.h"
#include "base/program_exit.h"
#include "console/screen_parts.h"
#include "platform/machine.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "shell/program_parts.h"
#include "pursly/session.h"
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

}  // namespace

void RunPurslyLoop() {
    ResetPurslySession();
    StartSessionDay();
    CheckBudgetPresent();
    CheckRegister();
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
                HandOver(Pursly);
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
    return RunFamilyProgram(Pursly, RunPurslyLoop);
}

}  // namespace purs
