#include "pursly/core/reconcile.h"

#include "pursly/core/register_rows.h"
#include "store/budget_model.h"

namespace purs::pursly {

ClearedView ClearedEntries(const std::vector<Entry>& entries, Cents checking) {
    ClearedView view;
    Cents uncleared = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->cleared) continue;
        Cents amount = 0;
        for (const Posting& p : entry->postings)
            if (p.account == CheckingAccount) amount += p.amount;
        if (amount == 0) continue;
        view.uncleared.push_back(
            {entry->number, ScreenDate(entry->date), HouseholdWords(*entry), amount});
        uncleared += amount;
    }
    view.cleared_balance = checking - uncleared;
    return view;
}

CheckingResult CompareWithCleared(Cents statement, Cents cleared) {
    CheckingResult result = CompareWithStatement(statement);
    if (result.refusal != Refusal::None) return result;
    result.difference = statement - cleared;
    result.unassigned_after = UnassignedMoney() + result.difference;
    result.refusal = CompareWithStatement(result.before + result.difference).refusal;
    return result;
}

CheckingResult RecordReconcile(Cents statement, Cents cleared) {
    const CheckingResult result = CompareWithCleared(statement, cleared);
    if (result.refusal != Refusal::None) return result;
    const Cents checking = result.before + result.difference;
    CheckingBalance = ToStored(checking);
    CheckingCopy = ToStored(statement);
    CheckingAux = ToStored(checking - statement);
    return result;
}

}  // namespace purs::pursly
