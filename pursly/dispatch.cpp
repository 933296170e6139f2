// pursly's dispatch loop: the checks after start-up, then the actions chosen on the menu, the
// hand-over to pursprep and the End Session choice.
#include <string>

#include "pursly/answers.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"
#include "store/dir_lock.h"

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

// A directory where nothing can be saved runs read-only: an action that records is refused
// with the reason before it asks anything, since its register entry would be written and
// then the data file's save would fail. The views still run.
bool RefusedHere(int action) {
    if (action != kDeposit && action != kPayBill && action != kMoveMoney && action != kChecking &&
        action != kImportStatement)
        return false;
    const std::string reason = DataDirectoryReadOnlyReason();
    if (reason.empty()) return false;
    ShowMessage("Nothing can be saved here: " + reason + ".");
    return true;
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
        if (RefusedHere(MenuChoice)) continue;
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
            case kImportStatement:
                ImportStatement();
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
