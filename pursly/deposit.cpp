// Deposit: the week's income source by source (Enter takes the source's weekly estimate),
// what part of it goes to savings, then the envelopes' shares and what is over or short.
#include <string>

#include "console/console.h"
#include "console/field_masks.h"
#include "console/keys.h"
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
        PrintMasked(AmountMask, IncomeAmounts[static_cast<size_t>(s)][IncomeWeekly]);
    }
}

// A figure too wide for the mask is shown with pursprep's overflow sign, wider than the
// column; the column is cleared first so a shorter figure typed after it stands alone.
void ShowTyped(int source, pursly::Cents cents) {
    SetColourPair(2);
    PrintAt(SourceFirstRow + source - 1, 24, 2, std::string(12, ' '));
    MoveCursor(SourceFirstRow + source - 1, 24);
    PrintMasked(AmountMask, Dollars(cents));
}

// The week's income by source into request.income; false after Z.
bool AskIncome(pursly::DepositRequest& request) {
    for (int s = 1; s <= MaxIncome; ++s) {
        if (!pursly::IncomeInUse(s)) continue;
        const pursly::Cents estimate =
            pursly::ToCents(IncomeAmounts[static_cast<size_t>(s)][IncomeWeekly]);
        const std::string question = "Income from " + IncomeCode[static_cast<size_t>(s)] +
                                     " this week (ENTER=" + pursly::FormatCents(estimate) +
                                     ") (Z=Menu)";
        if (!AskAmount(HelpEntry::DepositIncome, question, estimate,
                       request.income[static_cast<size_t>(s)]))
            return false;
        ShowTyped(s, request.income[static_cast<size_t>(s)]);
    }
    return true;
}

bool AskSavingsPart(pursly::DepositRequest& request) {
    if (!AskAmount(HelpEntry::DepositToSavings, "Amount of it to put in savings (ENTER=0) (Z=Menu)",
                   0, request.to_savings))
        return false;
    if (request.to_savings == 0) return true;
    bool any_reserve = false;
    for (int a = 1; a <= MaxSavings; ++a) any_reserve = any_reserve || pursly::ReserveInUse(a);
    request.savings_account =
        any_reserve
            ? AskSavingsAccount(HelpEntry::DepositReserve,
                                "Into which reserve account (1-5), ENTER=free savings (Z=Menu)")
            : 0;
    return request.savings_account >= 0;
}

void ShowSummary(const pursly::DepositResult& result) {
    PrintFigure(SummaryRow, "Income this week", 26, result.income);
    PrintFigure(SummaryRow + 1, "To savings", 26, result.to_savings);
    PrintFigure(SummaryRow + 2, "Into the envelopes", 26, result.budgeted);
    PrintFigure(SummaryRow + 3, "Over (+) or short (-)", 26, result.over_short);
    PrintFigure(SummaryRow + 5, "Checking is now", 26, result.checking_after);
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
        const bool again =
            AskYesNo(HelpEntry::DepositMore,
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
    FinishRecordedAction("The deposit is made.");
}

}  // namespace purs
