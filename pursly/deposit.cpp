// Deposit: the week's income source by source (Enter takes the source's weekly estimate),
// what part of it goes to savings, then the envelopes' shares and what is over or short.
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_parts.h"
#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int SourceFirstRow = 4;
constexpr int SummaryRow = 12;

void DrawDepositScreen() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "DEPOSIT  " + TodayText + "  week " + std::to_string(Session.today.week));
    PrintAt(2, 1, 2, " #  SOURCE  ESTIMATE  THIS WEEK");
    PrintAt(3, 1, 2, std::string(32, '~'));
    for (int s = 1; s <= MaxIncome; ++s) {
        if (!pursly::IncomeInUse(s)) continue;
        MoveCursor(SourceFirstRow + s - 1, 2);
        PrintMasked(NumberMask, s);
        TabTo(5);
        PrintMasked(CodeMask, IncomeCode[static_cast<size_t>(s)]);
        TabTo(12);
        PrintMasked(AmountMask, IncomeAmounts[static_cast<size_t>(s)][3]);
    }
}

void ShowTyped(int source, pursly::Cents cents) {
    MoveCursor(SourceFirstRow + source - 1, 24);
    SetColourPair(2);
    PrintMasked(AmountMask, Dollars(cents));
}

// The week's income by source into request.income; false after Z.
bool AskIncome(pursly::DepositRequest& request) {
    for (int s = 1; s <= MaxIncome; ++s) {
        if (!pursly::IncomeInUse(s)) continue;
        const pursly::Cents estimate =
            pursly::ToCents(IncomeAmounts[static_cast<size_t>(s)][3]);
        const std::string question = "Income from " + IncomeCode[static_cast<size_t>(s)] +
                                     " this week (ENTER=" + pursly::FormatCents(estimate) +
                                     ") (Z=Menu)";
        if (!AskAmount(question, estimate, request.income[static_cast<size_t>(s)])) return false;
        ShowTyped(s, request.income[static_cast<size_t>(s)]);
    }
    return true;
}

// The reserve account (0 = free savings) part of the deposit goes to; -1 after Z.
int AskSavingsAccount() {
    bool any_reserve = false;
    for (int a = 1; a <= MaxSavings; ++a) any_reserve = any_reserve || pursly::ReserveInUse(a);
    if (!any_reserve) return 0;
    for (;;) {
        SetColourPair(3);
        ClearRow(PromptRow);
        PrintAt(PromptRow, 1, 3, "Into which reserve account (1-5), ENTER=free savings (Z=Menu)");
        Entry = AskPromptRowAnswer();
        if (IsAnswer(Entry, 'Z')) {
            AbortToMenu = 1;
            return -1;
        }
        if (Entry.empty()) return 0;
        const int account = Entry.size() == 1 && Entry[0] >= '1' && Entry[0] <= '5' ? Entry[0] - '0' : 0;
        if (account != 0 && pursly::ReserveInUse(account)) return account;
        ClearRow(PromptRow);
        PrintAt(PromptRow, 1, 3, EntryMessage(Entry, " is in error. Press any key"));
        WaitKey();
    }
}

bool AskSavingsPart(pursly::DepositRequest& request) {
    if (!AskAmount("Amount of it to put in savings (ENTER=0) (Z=Menu)", 0, request.to_savings))
        return false;
    if (request.to_savings == 0) return true;
    request.savings_account = AskSavingsAccount();
    return request.savings_account >= 0;
}

void ShowSummary(const pursly::DepositResult& result) {
    SetColourPair(2);
    PrintAt(SummaryRow, 1, 2, "Income this week");
    TabTo(26);
    PrintMasked(BalanceMask, Dollars(result.income));
    PrintAt(SummaryRow + 1, 1, 2, "To savings");
    TabTo(26);
    PrintMasked(BalanceMask, Dollars(result.to_savings));
    PrintAt(SummaryRow + 2, 1, 2, "Into the envelopes");
    TabTo(26);
    PrintMasked(BalanceMask, Dollars(result.budgeted));
    PrintAt(SummaryRow + 3, 1, 2, "Over (+) or short (-)");
    TabTo(26);
    PrintMasked(BalanceMask, Dollars(result.over_short));
    PrintAt(SummaryRow + 5, 1, 2, "Checking is now");
    TabTo(26);
    PrintMasked(BalanceMask, Dollars(result.checking_after));
    if (result.second_in_week)
        PrintAt(SummaryRow + 7, 1, 2,
                "A second deposit this week: it goes to checking and MISC only.");
    const std::string sentence = result.Sentence();
    if (!sentence.empty()) PrintAt(SummaryRow + 8, 1, 5, sentence);
    SetColourPair(2);
}

}  // namespace

void DepositIncome() {
    DrawDepositScreen();
    pursly::DepositRequest request;
    if (pursly::DepositMadeThisWeek(Session.today)) {
        const bool again = AskYesNo(
            "This week's deposit is recorded already. Deposit more this week? (Y/N)");
        if (!again) {
            AbortToMenu = 1;
            return;
        }
        request.confirm_second = true;
    }
    pursly::DepositResult result;
    for (;;) {
        if (!AskIncome(request)) return;
        if (!AskSavingsPart(request)) return;
        result = pursly::Deposit(request, Session.today);
        if (result.refusal == pursly::Refusal::None) break;
        // Nothing was changed: the figures are asked again from the first source.
        ShowMessage(pursly::RefusalText(result.refusal));
    }
    Session.pending = pursly::DepositEntry(result, Session.today, Session.next_entry);
    ShowSummary(result);
    ShowMessage("The deposit is made.");
    FinishRecordedAction();
}

}  // namespace purs
