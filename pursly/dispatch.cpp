// pursly's dispatch loop: the checks after start-up, then the actions chosen on the menu, the
// hand-over to pursprep and the End Session choice.
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"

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
    // The bar waits on the action last chosen, whether it was done or left with Z: the next
    // action of a week is most often the same again (one bill after another).
    int last_action = kDeposit;
    for (;;) {
        PurslyMenu(last_action);
        last_action = MenuChoice;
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
                RestoreMachineState();
                return;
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
