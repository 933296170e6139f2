// Checking: the bank statement's balance against the entries it shows. The user types the
// statement's closing balance, then ticks the entries not yet cleared that the statement lists;
// the difference between the statement and the cleared balance (the cleared entries' and the
// ticked ones') shows as the ticks change. Recorded, the ticked entries become cleared and the
// statement's balance is the last one recorded. A difference that remains may be taken as it
// is: a bank charge or interest found only on the statement is real money, and it goes to the
// money no envelope holds, where the register shows it and a move can give it an envelope.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/reconcile.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/reconcile.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/key_map.h"

namespace purs {

namespace {

constexpr int kListFirstRow = 9;
constexpr int kListRows = 12;  // rows 9..20
constexpr size_t kWordsWidth = 54;

void DrawChecking(const pursly::ClearedView& view) {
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
    PrintFigure(11, "Cleared balance", 40, view.cleared_balance);
    PrintAt(12, 1, 2,
            "Entries not yet cleared: " + std::to_string(view.uncleared.size()) +
                (view.uncleared.empty() ? "" : ", newest of " + view.uncleared.front().date));
}

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The words cut at a blank, with "...", where they are wider than their column.
std::string Fitted(const std::string& words) {
    if (words.size() <= kWordsWidth) return words;
    size_t cut = words.rfind(' ', kWordsWidth - 3);
    if (cut == std::string::npos || cut == 0) cut = kWordsWidth - 3;
    return words.substr(0, cut) + "...";
}

struct TickList {
    const pursly::ClearedView& view;
    std::vector<bool> ticked;
    int index = 0;  // the marked entry
    int first = 0;  // the entry on the list's first row

    pursly::Cents Cleared() const {
        pursly::Cents cleared = view.cleared_balance;
        for (size_t k = 0; k < ticked.size(); ++k)
            if (ticked[k]) cleared += view.uncleared[k].amount;
        return cleared;
    }
    std::vector<int> TickedNumbers() const {
        std::vector<int> numbers;
        for (size_t k = 0; k < ticked.size(); ++k)
            if (ticked[k]) numbers.push_back(view.uncleared[k].number);
        return numbers;
    }
    int Count() const { return static_cast<int>(ticked.size()); }
    void MoveTo(int to) {
        index = std::clamp(to, 0, std::max(0, Count() - 1));
        if (index < first) first = index;
        if (index >= first + kListRows) first = index - kListRows + 1;
    }
};

void DrawTickList(const TickList& list, pursly::Cents statement) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "CHECKING: TICK WHAT THE STATEMENT SHOWS  " + TodayText);
    PrintAt(2, 1, 2, std::string(50, '~'));
    const pursly::Cents cleared = list.Cleared();
    PrintFigure(3, "Statement balance", 40, statement);
    PrintFigure(4, "Cleared, with the ticked entries", 40, cleared);
    PrintFigure(5, "Difference (statement - cleared)", 40, statement - cleared);
    if (statement == cleared) PrintAt(5, 53, 5, "The balances agree.");
    PrintAt(7, 1, 2, "    DATE      WHAT" + std::string(55, ' ') + "AMOUNT");
    PrintAt(8, 1, 2, std::string(80, '~'));
    if (list.Count() == 0)
        PrintAt(kListFirstRow, 5, 2, "Every entry is cleared: none waits for a statement.");
    for (int k = 0; k < kListRows && list.first + k < list.Count(); ++k) {
        const auto at = static_cast<size_t>(list.first + k);
        const pursly::UnclearedEntry& entry = list.view.uncleared[at];
        const int row = kListFirstRow + k;
        std::string words = Fitted(entry.description);
        words.resize(kWordsWidth, ' ');
        PrintAt(row, 5, 2,
                entry.date + "  " + words + RightAligned(pursly::FormatCents(entry.amount), 11));
        if (list.ticked[at]) PrintAt(row, 3, 5, "\xFB");
        if (list.first + k == list.index) PrintAt(row, 1, 1, ">");
    }
    if (list.first > 0) PrintAt(kListFirstRow, 80, 2, "\x18");
    if (list.first + kListRows < list.Count())
        PrintAt(kListFirstRow + kListRows - 1, 80, 2, "\x19");
    PrintAt(21, 1, 2, std::string(80, '~'));
    PrintAt(StatusRow, 1, 4,
            "\x18 \x19 move, SPACE or ENTER tick, PgUp PgDn a page.  D=Done  Z=Menu  H=Help");
    SetColourPair(2);
}

bool IsKey(TerminalKey key, const char* keypad_digit) {
    return KeyIn == keypad_digit || KeyIn == KeyTextOf(key, false);
}

// Records the statement and clears the ticked entries. The marks go first: they carry no
// figure, so a stop after them and before the Checking entry and the save leaves the register
// and PURSFILE agreeing, the ticked entries cleared, and the same difference for the next
// reconcile to show and take. The other order would leave a difference taken for entries
// still uncleared, which the next reconcile would count twice.
// A statement that agrees changes no figure: it records no entry, only the marks and the
// file's statement balance.
void Record(const TickList& list, pursly::Cents statement) {
    const pursly::CheckingResult result = pursly::RecordReconcile(statement, list.Cleared());
    if (result.refusal != pursly::Refusal::None) {  // compared just before: never so
        AbortToMenu = 1;
        return;
    }
    if (result.difference != 0) {
        Session.pending = pursly::CheckingEntry(result, Session.today, Session.next_entry);
        // The statement shows its own difference: the entry is cleared as written.
        Session.pending->cleared = true;
    }
    const std::vector<int> numbers = list.TickedNumbers();
    if (!numbers.empty())
        WriteWithRetryOffer([&] { pursly::MarkCleared(pursly::RegisterFileName, numbers); });
    FinishRecordedAction("The statement is recorded.");
}

void RunReconcile(const pursly::ClearedView& view, pursly::Cents statement,
                  const std::vector<int>& ticked) {
    TickList list{view, std::vector<bool>(view.uncleared.size()), 0, 0};
    const std::set<int> already(ticked.begin(), ticked.end());
    for (size_t k = 0; k < view.uncleared.size(); ++k)
        list.ticked[k] = already.count(view.uncleared[k].number) != 0;
    for (;;) {
        DrawTickList(list, statement);
        WaitKey();
        if (HelpOnKey(HelpEntry::StatementTicks)) continue;
        if (AnswerIs(KeyIn, "Zz") || KeyIn == "\x1b") {
            AbortToMenu = 1;
            return;
        }
        if ((KeyIn == " " || KeyIn == "\r") && list.Count() > 0) {
            const auto at = static_cast<size_t>(list.index);
            list.ticked[at] = !list.ticked[at];
            continue;
        }
        if (IsKey(TerminalKey::Up, "8")) list.MoveTo(list.index - 1);
        if (IsKey(TerminalKey::Down, "2")) list.MoveTo(list.index + 1);
        if (IsKey(TerminalKey::PageUp, "9")) list.MoveTo(list.index - kListRows);
        if (IsKey(TerminalKey::PageDown, "3")) list.MoveTo(list.index + kListRows);
        // D records, never the difference reaching 0.00 by itself: a tick on and another off
        // may both be due, and the user says when the list is as the statement shows it.
        if (!AnswerIs(KeyIn, "Dd")) continue;
        const pursly::CheckingResult compared =
            pursly::CompareWithCleared(statement, list.Cleared());
        if (compared.refusal != pursly::Refusal::None) {
            ShowMessage(pursly::RefusalText(compared.refusal));
            continue;
        }
        if (compared.difference != 0) {
            PrintAt(22, 1, 5,
                    "The difference of " + pursly::FormatCents(compared.difference) +
                        " goes to the unassigned money as today's Checking entry.");
            const bool take = AskYesNo(HelpEntry::StatementDifference,
                                       "Take the difference and record the statement? (Y/N)");
            if (AbortToMenu != 0) return;
            if (!take) continue;
        }
        Record(list, statement);
        return;
    }
}

}  // namespace

void ReconcileWithStatement(pursly::Cents statement, const std::vector<int>& ticked) {
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    RunReconcile(pursly::ClearedEntries(read.entries, pursly::CheckingCents()), statement, ticked);
}

void ReconcileChecking() {
    // One read of the register: its entries not yet cleared and the cleared balance.
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    const pursly::ClearedView view = pursly::ClearedEntries(read.entries, pursly::CheckingCents());
    DrawChecking(view);
    pursly::Cents statement = 0;
    // An overdrawn account's statement is negative, and is recorded like any other.
    if (!AskAmount(HelpEntry::StatementBalance, "Balance on the bank statement (Z=Menu)", -1,
                   statement, true))
        return;
    RunReconcile(view, statement, {});
}

}  // namespace purs
