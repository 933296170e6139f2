#include "pursly/core/reconcile.h"

#include <algorithm>

#include "store/budget_model.h"

namespace purs::pursly {

namespace {

// "2026-12-21" as "12-21-26".
std::string ScreenDate(const std::string& iso) {
    if (iso.size() != 10) return iso;
    return iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(2, 2);
}

// A move to or from savings names its account as the journal does; the screen says it as the
// household does.
std::string HouseholdWords(std::string text) {
    const std::string prefix = "assets:savings:";
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string name = text.substr(at + prefix.size(), end - at - prefix.size());
        const std::string words = name == "free" ? "free savings" : "savings " + name;
        text.replace(at, end - at, words);
        at += words.size();
    }
    return text;
}

}  // namespace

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
            {entry->number, ScreenDate(entry->date), HouseholdWords(entry->description), amount});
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
