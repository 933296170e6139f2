// Move money: envelope to envelope (MISC included), and between checking (an envelope or the
// money no envelope holds) and savings (free savings or a reserve account).
#include <cctype>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/envelope_sheet.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int DetailRow = 22;
// The two ends of a move besides an envelope's item number.
constexpr int Unassigned = 0;
constexpr int Savings = 99;

// An item number in use, U (the unassigned money) or S (savings), else -1.
int EndOf(const std::string& answer) {
    if (AnswerIs(answer, "Uu")) return Unassigned;
    if (AnswerIs(answer, "Ss")) return Savings;
    return SlotNumberOf(answer);
}

// The end a move starts from, while its other end is asked.
int MoveFrom = -1;

// The other end: as EndOf, but the end the move starts from is refused at once (savings to
// savings has its own message once the account is asked).
int OtherEndOf(const std::string& answer) {
    const int end = EndOf(answer);
    return end >= 0 && end != Savings && end == MoveFrom ? -1 : end;
}

std::string EndName(int end, int account) {
    if (end == Unassigned) return "the unassigned money";
    if (end == Savings) return pursly::SavingsWords(account);
    return ItemCode[static_cast<size_t>(end)];
}

// What the end a move starts from holds now.
pursly::Cents HeldBy(int end, int account) {
    if (end == Unassigned) return pursly::UnassignedMoney();
    if (end == Savings)
        return account == 0 ? pursly::FreeSavingsCents() : pursly::ReserveCents(account);
    return pursly::EnvelopeOf(end);
}

}  // namespace

void MoveMoney() {
    DrawEnvelopeSheet(0);
    const auto key_line = [] {
        SetColourPair(4);
        ClearRow(StatusRow);
        PrintAt(StatusRow, 1, 4,
                "Items by their numbers on the sheet.  U=Unassigned money  S=Savings  Z=Menu");
    };
    key_line();
    const char* ends = "item number, U=unassigned money, S=savings (Z=Menu)";
    for (;;) {
        const int from =
            AskUntilAccepted(HelpEntry::MoveFrom, std::string("Move from: ") + ends, EndOf);
        if (from < 0) return;
        MoveFrom = from;
        const int to =
            AskUntilAccepted(HelpEntry::MoveTo, std::string("Move to: ") + ends, OtherEndOf);
        if (to < 0) return;
        // Within checking (envelopes and the unassigned money), or between checking and
        // savings: savings to savings is the one move there is not.
        const bool envelopes = from != Savings && to != Savings;
        const bool to_savings = from != Savings && to == Savings;
        const bool from_savings = from == Savings && to != Savings;
        if (!envelopes && !to_savings && !from_savings) {
            ShowMessage("Money moves between two envelopes, or checking and savings.");
            continue;
        }
        int account = 0;
        if (from == Savings || to == Savings) {
            account =
                AskSavingsAccount(HelpEntry::MoveSavings,
                                  "Savings: reserve account 1-5, ENTER=free savings (Z=Menu)");
            if (account < 0) return;
            key_line();
        }
        // The amount is asked, and asked again after a refusal, with both ends kept: the ends
        // were right, and only the figure needs mending.
        const std::string held = pursly::FormatCents(HeldBy(from, account));
        const std::string question = "Move how much from " + EndName(from, account) + " (holds " +
                                     held + ") to " + EndName(to, account);
        pursly::Cents amount = 0;
        pursly::MoveResult result;
        for (;;) {
            if (!AskAmount(HelpEntry::MoveAmount, question, -1, amount)) return;
            if (envelopes)
                result = pursly::MoveBetweenEnvelopes(from, to, amount);
            else if (to_savings)
                result = pursly::MoveToSavings(from, account, amount);
            else
                result = pursly::MoveFromSavings(account, to, amount);
            if (result.refusal == pursly::Refusal::None) break;
            // Nothing was changed.
            if (result.refusal == pursly::Refusal::NotEnough) {
                std::string who = EndName(from, account);
                who[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(who[0])));
                ShowMessage(who + " holds only " + held + ".");
            } else {
                ShowMessage(pursly::RefusalText(result.refusal));
            }
        }
        Session.pending = pursly::MoveEntry(result, Session.today, Session.next_entry);
        DrawEnvelopeSheet(0);
        SetColourPair(2);
        ClearRow(DetailRow);
        PrintAt(DetailRow, 1, 2,
                "Moved " + pursly::FormatCents(amount) + " from " + EndName(from, account) +
                    " to " + EndName(to, account) + ". Checking " +
                    pursly::FormatCents(result.checking_after) + ".");
        FinishRecordedAction("The move is recorded.");
        return;
    }
}

}  // namespace purs
