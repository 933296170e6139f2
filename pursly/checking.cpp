// Checking: the bank statement's balance against pursly's, and once they agree (or the user
// takes the statement's figure) the statement recorded. A difference may be taken as it is:
// a bank charge or interest found only on the statement is real money, and it goes to the
// money no envelope holds, where the register shows it and a move can give it an envelope.
#include <string>

#include "console/console.h"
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

void DrawChecking() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "CHECKING  " + TodayText);
    PrintAt(2, 1, 2, std::string(50, '~'));
    PrintFigure(4, "Checking balance by PURSLY", 40, pursly::CheckingCents());
    PrintFigure(5, "Last statement balance recorded", 40, pursly::ToCents(CheckingCopy));
    PrintFigure(6, "Recorded since that statement", 40, pursly::ToCents(CheckingAux));
    PrintFigure(8, "In the envelopes", 40, pursly::EnvelopesTotal());
    PrintFigure(9, "Unassigned", 40, pursly::UnassignedMoney());
    PrintAt(10, 1, 5, pursly::EnvelopesBeyondCheckingText(pursly::UnassignedMoney()));
}

}  // namespace

void ReconcileChecking() {
    DrawChecking();
    pursly::Cents statement = 0;
    // An overdrawn account's statement is negative, and is recorded like any other.
    if (!AskAmount(HelpEntry::StatementBalance, "Balance on the bank statement (Z=Menu)", -1,
                   statement, true))
        return;
    const pursly::CheckingResult compared = pursly::CompareWithStatement(statement);
    PrintFigure(11, "Statement balance", 40, compared.statement);
    PrintFigure(12, "Difference (statement - PURSLY)", 40, compared.difference);
    bool record = false;
    if (compared.difference == 0) {
        PrintAt(14, 1, 5, "The balances agree.");
        record = AskYesNo(HelpEntry::StatementRecord, "Record this statement? (Y/N)");
    } else {
        PrintAt(14, 1, 5,
                "The balances differ by " + pursly::FormatCents(compared.difference) +
                    ": a deposit or payment may not be recorded yet.");
        PrintAt(15, 1, 2,
                "Taking the statement's balance puts the difference in the unassigned money.");
        record = AskYesNo(HelpEntry::StatementTake,
                          "Take the statement's balance as the checking balance? (Y/N)");
    }
    if (!record) {
        AbortToMenu = 1;
        return;
    }
    const pursly::CheckingResult result = pursly::RecordStatement(statement);
    if (result.refusal != pursly::Refusal::None) {
        ShowMessage(pursly::RefusalText(result.refusal));
        AbortToMenu = 1;
        return;
    }
    Session.pending = pursly::CheckingEntry(result, Session.today, Session.next_entry);
    PrintFigure(17, "Unassigned now", 40, result.unassigned_after);
    FinishRecordedAction("The statement is recorded.");
}

}  // namespace purs
