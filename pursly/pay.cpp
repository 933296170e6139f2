// Pay a bill or spend: the item chosen on the envelope sheet, the amount (Enter takes its
// payment), a note; for a time-payment account the interest, escrow and balance shown. A
// payment beyond its envelope can be covered from the unassigned money or another envelope.
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/input_state.h"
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

// Directly above the help row, so the chosen item stays in view while the questions are asked.
constexpr int DetailRow = 22;

std::string CodeOf(int slot) {
    return ItemCode[static_cast<size_t>(slot)];
}

// Shows the figures as they stand before the payment; the row is cleared first so that no longer
// text shows behind them.
void ShowChosen(int slot) {
    SetColourPair(2);
    ClearRow(DetailRow);
    PrintAt(DetailRow, 1, 2,
            "Paying " + CodeOf(slot) + ": payment " + pursly::FormatCents(pursly::PaymentOf(slot)) +
                ", envelope holds " + pursly::FormatCents(pursly::EnvelopeOf(slot)) + ".");
}

// Where the difference of a payment beyond its envelope comes from: the unassigned money
// (slot 0) or another envelope; none when nothing is covered.
struct Cover {
    int from = -1;
    pursly::Cents amount = 0;
};

std::string SourceName(int from) {
    return from == 0 ? "the unassigned money" : CodeOf(from);
}

// What the payment did, on a screen of its own: for a loan the four figures of its split.
void ShowPaymentResult(const pursly::PaymentResult& result, const std::string& note,
                       const Cover& cover) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "PAYMENT  " + TodayText);
    PrintAt(2, 1, 2, std::string(32, '~'));
    PrintAt(3, 1, 2, "Item");
    PrintAt(3, 22, 2, CodeOf(result.slot));
    PrintFigure(4, "Amount paid", 22, result.amount);
    PrintAt(5, 1, 2, "Note");
    PrintAt(5, 22, 2, note);
    int row = 7;
    const pursly::LoanSplit& loan = result.loan;
    if (loan.applies) {
        PrintFigure(row++, "Balance before", 22, loan.balance_before);
        PrintFigure(row++, "Interest", 22, loan.interest);
        PrintFigure(row++, "Escrow", 22, loan.escrow);
        PrintFigure(row++, "Off the balance", 22, loan.principal);
        PrintFigure(row++, "Balance now", 22, loan.balance_after);
        ++row;
    }
    PrintFigure(row++, "Envelope now", 22, result.envelope_after);
    PrintFigure(row++, "Target now", 22, result.target_after);
    PrintFigure(row++, "Arrears now", 22, result.arrears_after);
    PrintFigure(row++, "Checking now", 22, result.checking_after);
    ++row;
    if (loan.applies && !loan.covers_interest_and_escrow) {
        // Two rows: one sentence of what was due, one of what became of the shortfall.
        PrintAt(row++, 1, 5,
                "This payment does not cover the interest (" +
                    pursly::FormatCents(loan.interest_due) + ") and the escrow (" +
                    pursly::FormatCents(loan.escrow_due) + ").");
        PrintAt(row++, 1, 5,
                loan.interest < loan.interest_due
                    ? "The interest it leaves unpaid, " +
                          pursly::FormatCents(loan.interest_due - loan.interest) +
                          ", is added to the balance."
                    : "It pays the interest and " + pursly::FormatCents(loan.escrow) +
                          " of the escrow.");
    }
    if (loan.applies && loan.beyond_balance > 0)
        PrintAt(row++, 1, 5,
                pursly::FormatCents(loan.beyond_balance) + " of it is more than the balance owed.");
    if (result.beyond_envelope)
        PrintAt(row, 1, 5, "More than the envelope held: the arrears show it.");
    if (cover.from >= 0)
        PrintAt(row, 1, 2,
                pursly::FormatCents(cover.amount) + " of it was moved from " +
                    SourceName(cover.from) + " first.");
    SetColourPair(2);
}

enum class CoverAnswer { Taken, AnotherAmount, Back };

// The question before a payment beyond the envelope: cover the difference from the unassigned
// money or from another envelope chosen on the sheet, pay it anyway (confirm_beyond), or enter
// another amount. A source that holds less than the difference is refused with both figures
// and the question asked again. Nothing is changed here: the move is made with the payment.
CoverAnswer AskCover(pursly::PaymentRequest& request, Cover& cover) {
    const pursly::Cents difference = request.amount - pursly::EnvelopeOf(request.slot);
    const std::string short_by = "That is " + pursly::FormatCents(difference) +
                                 " more than the envelope holds; the unassigned money holds " +
                                 pursly::FormatCents(pursly::UnassignedMoney()) + ".";
    for (;;) {
        SetColourPair(2);
        ClearRow(DetailRow);
        PrintAt(DetailRow, 1, 2, short_by);
        AskOneKey(HelpEntry::PayBeyond,
                  "U=Cover from unassigned E=From an envelope Y=Pay anyway N=No (Z=Menu)",
                  "UuEeYyNnZz");
        if (AnswerIs(KeyIn, "Zz")) {
            AbortToMenu = 1;
            return CoverAnswer::Back;
        }
        if (AnswerIs(KeyIn, "Nn")) return CoverAnswer::AnotherAmount;
        if (AnswerIs(KeyIn, "Yy")) {
            request.confirm_beyond = true;
            return CoverAnswer::Taken;
        }
        int from = 0;
        if (AnswerIs(KeyIn, "Ee")) {
            from = ChooseSheetItem("Cover from this envelope", HelpEntry::PayCoverFrom);
            if (from == 0) return CoverAnswer::Back;
            if (from == request.slot) {
                ShowMessage("That is the envelope being paid; choose another.");
                continue;
            }
        }
        const pursly::Cents holds =
            from == 0 ? pursly::UnassignedMoney() : pursly::EnvelopeOf(from);
        if (holds < difference) {
            ShowMessage((from == 0 ? "The unassigned money" : CodeOf(from)) + " holds " +
                        pursly::FormatCents(holds) + ", less than the " +
                        pursly::FormatCents(difference) + " to cover.");
            continue;
        }
        cover = {from, difference};
        SetColourPair(2);
        ClearRow(DetailRow);
        PrintAt(DetailRow, 1, 2,
                "Paying " + CodeOf(request.slot) + " " + pursly::FormatCents(request.amount) +
                    ": " + pursly::FormatCents(difference) + " of it from " + SourceName(from) +
                    ".");
        return CoverAnswer::Taken;
    }
}

// The amount, with the question before a payment beyond the envelope; false after Z.
bool AskPaymentAmount(pursly::PaymentRequest& request, Cover& cover) {
    for (;;) {
        if (!AskAmount(HelpEntry::PayAmount,
                       "Amount paid (ENTER=" +
                           pursly::FormatCents(pursly::PaymentOf(request.slot)) + ") (Z=Menu)",
                       pursly::PaymentOf(request.slot), request.amount))
            return false;
        if (request.amount == 0) {
            ShowMessage(pursly::RefusalText(pursly::Refusal::NothingToDo));
            continue;
        }
        request.confirm_beyond = false;
        cover = {};
        if (request.amount <= pursly::EnvelopeOf(request.slot)) return true;
        const CoverAnswer answer = AskCover(request, cover);
        if (answer == CoverAnswer::Taken) return true;
        if (answer == CoverAnswer::Back) return false;
        ShowChosen(request.slot);
    }
}

}  // namespace

void PayBill() {
    pursly::PaymentRequest request;
    request.slot = ChooseSheetItem("Pay this item");
    if (request.slot == 0) return;
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, 4, "Z=Menu");
    ShowChosen(request.slot);
    for (;;) {
        Cover cover;
        if (!AskPaymentAmount(request, cover)) return;
        if (!AskNote(HelpEntry::PayNote, "Note: check number or shop (ENTER=none) (Z=Menu)",
                     request.note))
            return;
        // A cover is a move into the envelope and then the payment, one action: the model
        // comes back as it was when either is refused, and both entries are recorded together.
        const BudgetModel model_before = Model;
        const auto loans_before = pursly::ExactLoanBalance;
        std::vector<pursly::Entry> entries;
        pursly::Refusal refusal = pursly::Refusal::None;
        if (cover.from >= 0) {
            const pursly::MoveResult moved =
                pursly::MoveBetweenEnvelopes(cover.from, request.slot, cover.amount);
            refusal = moved.refusal;
            // The move's entry asserts the balances the move left, before the payment's.
            if (refusal == pursly::Refusal::None)
                entries.push_back(pursly::MoveEntry(moved, Session.today, Session.next_entry));
        }
        pursly::PaymentResult result;
        if (refusal == pursly::Refusal::None) {
            result = pursly::Pay(request, Session.today);
            refusal = result.refusal;
        }
        if (refusal != pursly::Refusal::None) {
            // Nothing is kept: the amount is asked again.
            Model = model_before;
            pursly::ExactLoanBalance = loans_before;
            ShowMessage(pursly::RefusalText(refusal));
            continue;
        }
        const int number = Session.next_entry + static_cast<int>(entries.size());
        Session.pending_before = std::move(entries);
        Session.pending = pursly::PaymentEntry(result, request.note, Session.today, number);
        ShowPaymentResult(result, request.note, cover);
        FinishRecordedAction(cover.from >= 0 ? "The move and the payment are recorded."
                                             : "The payment is recorded.");
        return;
    }
}

}  // namespace purs
