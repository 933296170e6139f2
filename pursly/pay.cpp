// Pay a bill or spend: the item chosen on the envelope sheet, the amount (Enter takes its
// payment), a note; for a time-payment account the interest, escrow and balance shown.
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_parts.h"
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

std::string CodeOf(int slot) {
    return ItemCode[static_cast<size_t>(slot)];
}

void ShowChosen(int slot) {
    SetColourPair(2);
    ClearRow(DetailRow);
    PrintAt(DetailRow, 1, 2,
            "Paying " + CodeOf(slot) + ": payment " + pursly::FormatCents(pursly::PaymentOf(slot)) +
                ", envelope holds " + pursly::FormatCents(pursly::EnvelopeOf(slot)) + ".");
}

// What the payment did, on a screen of its own: for a loan the four figures of its split.
void ShowPaymentResult(const pursly::PaymentResult& result, const std::string& note) {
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
    SetColourPair(2);
}

// The amount, with the question before a payment beyond the envelope; false after Z.
bool AskPaymentAmount(pursly::PaymentRequest& request) {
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
        const pursly::Cents envelope = pursly::EnvelopeOf(request.slot);
        request.confirm_beyond = false;
        if (request.amount <= envelope) return true;
        const std::string question = "That is " + pursly::FormatCents(request.amount - envelope) +
                                     " more than the envelope holds. Pay it anyway? (Y/N)";
        if (AskYesNo(HelpEntry::PayBeyond, question)) {
            request.confirm_beyond = true;
            return true;
        }
        if (AbortToMenu != 0) return false;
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
        if (!AskPaymentAmount(request)) return;
        if (!AskNote(HelpEntry::PayNote, "Note: check number or shop (ENTER=none) (Z=Menu)",
                     request.note))
            return;
        const pursly::PaymentResult result = pursly::Pay(request, Session.today);
        if (result.refusal != pursly::Refusal::None) {
            // Nothing was changed: the amount is asked again.
            ShowMessage(pursly::RefusalText(result.refusal));
            continue;
        }
        Session.pending =
            pursly::PaymentEntry(result, request.note, Session.today, Session.next_entry);
        ShowPaymentResult(result, request.note);
        FinishRecordedAction("The payment is recorded.");
        return;
    }
}

}  // namespace purs
