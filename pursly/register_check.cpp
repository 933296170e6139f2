// The register's check at start-up: what the user is told, before anything is recorded.
#include <initializer_list>
#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/core/budget_file.h"
#include "pursly/core/register.h"
#include "pursly/core/register_mark.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"
#include "store/dir_lock.h"

namespace purs {

namespace {

constexpr int FirstListRow = 5;
// Row 20 holds the count of what the list leaves out, rows 21 and 22 the closing lines.
constexpr int LastListRow = 19;

void ShowCheckTitle() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "REGISTER CHECK  " + std::string(pursly::RegisterFileName));
    PrintAt(2, 1, 2, std::string(80, '~'));
}

void WaitOnContinueRow() {
    PrintAt(ContinueRow, 1, 3, "To continue, press any key.");
    WaitKey();
    ClearRow(ContinueRow);
}

// A report of the register's state: the title, the lines from row 4, and a key.
void ShowReport(std::initializer_list<std::string> lines) {
    ShowCheckTitle();
    int row = 4;
    for (const std::string& line : lines) PrintAt(row++, 1, 2, line);
    WaitOnContinueRow();
}

// The last entry was cut short (an append killed half-way): the user is told, and the text
// stays in the file as comment lines, so both the entry's words and the earlier entries live.
void ReportDamagedTail(const pursly::RegisterRead& read) {
    ShowReport({"The register's last entry, from line " + std::to_string(read.problem_line) +
                    ", is cut short: it was",
                "being written when the program was stopped. The earlier entries are whole.",
                "The cut entry stays in the register as comment lines, so nothing of it is lost.",
                "What the data file holds is compared with the entries next."});
    pursly::SetDamagedTailAside(pursly::RegisterFileName, read);
}

void ReportNothingSaved(const std::string& reason) {
    ShowReport({"Nothing can be saved here: " + reason + ".",
                "What the start would record waits until PURSLY starts where it can save."});
}

// Entries before the last that cannot be read were changed by hand: pursly cannot tell what
// they meant, so it changes nothing and leaves the repair to the user.
[[noreturn]] void StopOnUnreadableRegister(const pursly::RegisterRead& read) {
    ShowReport({"The register cannot be read from line " + std::to_string(read.problem_line) +
                    " on, and it was not cut short:",
                "it has been changed by hand. Nothing has been changed by this program.",
                "Put the register right (hledger check shows where), then start PURSLY again."});
    RestoreMachineState();
    throw ProgramEnd{FatalExitStatus};
}

// The register's own balance assertions fail: an entry changed by hand. Nothing is recorded
// on figures that do not add up; the user mends the entry, which the tools show as well.
[[noreturn]] void StopOnFailedAssertion(const pursly::AssertionFault& fault) {
    const std::string line = std::to_string(fault.line);
    ShowReport(
        {"Entry No. " + std::to_string(fault.entry) + " of the register, line " + line +
             ", does not add up:",
         "  " + fault.text.substr(0, 78),
         "It has been changed by hand. Nothing has been changed by this program, and",
         "nothing can be recorded until it is mended: put line " + line + " right (hledger check",
         "shows it too), then start PURSLY again."});
    RestoreMachineState();
    throw ProgramEnd{FatalExitStatus};
}

// The differences from row 5 down to LastListRow, with the count of any left out.
void ShowDifferences(const pursly::Comparison& comparison) {
    int row = FirstListRow;
    for (const std::string& difference : comparison.differences) {
        if (row > LastListRow) {
            const size_t shown = static_cast<size_t>(LastListRow - FirstListRow + 1);
            PrintAt(row, 1, 2,
                    "... and " + std::to_string(comparison.differences.size() - shown) + " more.");
            break;
        }
        PrintAt(row++, 1, 2, difference.substr(0, 80));
    }
}

// An older register put back: it lacks entries PURSFILE has seen saved. The user either puts
// the newer copy back (N: nothing is changed) or has this one brought up to PURSFILE's figures,
// the file's arrears kept as they stand (Y). True for Y.
bool OlderRegisterIsTakenOn(const pursly::Comparison& comparison) {
    ShowCheckTitle();
    PrintAt(3, 1, 2,
            "The register ends before entry No. " + std::to_string(*comparison.file_ahead) +
                " that PURSFILE already holds.");
    ShowDifferences(comparison);
    PrintAt(21, 1, 2,
            "An older copy of the register was put back. To keep the newer one, answer N,");
    PrintAt(22, 1, 2,
            "put it back as " + std::string(pursly::RegisterFileName) + " and start PURSLY again.");
    return AskYesNo(HelpEntry::OlderRegister,
                    "Record PURSFILE's figures in this register as an adjustment? (Y/N)");
}

void ShowComparison(const pursly::Comparison& comparison, const pursly::RegisterRead& read) {
    ShowCheckTitle();
    const bool save_lost = !comparison.is_new && comparison.save_lost;
    const std::string last_entry =
        save_lost ? "No. " + std::to_string(read.entries.back().number) : "";
    // Without a stopped save or an older register put back, the differences are pursprep's.
    const bool by_pursprep = !comparison.is_new && !comparison.save_lost && !comparison.file_ahead;
    const std::string number = std::to_string(comparison.entry->number);
    if (comparison.is_new)
        PrintAt(3, 1, 2, "There is no register yet: it begins now.");
    else if (by_pursprep)
        PrintAt(3, 1, 2, "PURSPREP has changed the budget since the register's last entry:");
    else
        PrintAt(3, 1, 2, "These figures of PURSFILE differ from the register's last entry:");
    ShowDifferences(comparison);
    if (save_lost) {
        // The entry stays; the adjustment brings the register back to what the file holds,
        // and the action made again records it whole (its notes and week included).
        PrintAt(21, 1, 2,
                "The save after entry " + last_entry + " (" +
                    pursly::EntryKindName(read.entries.back().kind) +
                    ") was stopped before it ended.");
        PrintAt(22, 1, 2,
                "They are recorded as an adjustment entry. Make entry " + last_entry +
                    " again from the menu.");
    } else if (comparison.is_new) {
        PrintAt(22, 1, 2,
                "These figures are recorded as entry No. " + number +
                    ", the register's opening entry.");
    } else if (by_pursprep) {
        PrintAt(
            22, 1, 2,
            "These changes are recorded in the register as adjustment entry No. " + number + ".");
    } else {
        PrintAt(21, 1, 2,
                "(The register put back ended before entry No. " +
                    std::to_string(*comparison.file_ahead) + " of PURSFILE.)");
        PrintAt(22, 1, 2, "They are recorded in the register as an adjustment entry.");
    }
    WaitOnContinueRow();
}

}  // namespace

void CheckRegister() {
    pursly::RegisterRead read =
        pursly::ReadRegisterAtStart(pursly::RegisterFileName, PurslyClock());
    if (read.state == pursly::RegisterState::Unreadable) StopOnUnreadableRegister(read);
    // In a directory where nothing can be saved the register is only read: what the start
    // would record (a cut-short end set aside, the accounts converted, an opening or an
    // adjustment entry) waits for a start that can also save the data file, so the register
    // never runs ahead of it. The menu's recording actions are refused there too.
    const std::string read_only = DataDirectoryReadOnlyReason();
    const bool damaged = read.state == pursly::RegisterState::DamagedTail;
    if (damaged && read_only.empty()) {
        ReportDamagedTail(read);
        read = pursly::ReadRegisterAtStart(pursly::RegisterFileName, PurslyClock());
    }
    if (const auto fault = pursly::CheckAssertions(read)) StopOnFailedAssertion(*fault);
    if (pursly::NeedsConversion(read) && !read_only.empty()) {
        ReportNothingSaved(read_only);
        return;
    }
    if (pursly::NeedsConversion(read)) {
        const bool old_accounts = pursly::HasOldAccounts(read);
        const std::string kept = pursly::ConvertRegister(pursly::RegisterFileName, read);
        if (old_accounts)
            ShowReport(
                {"The register now keeps savings under assets and each loan as a liability, its",
                 "principal no longer spent; the old register is kept as " + kept + "."});
        else
            ShowReport(
                {"The register's amounts now carry the dollar sign, so hledger and ledger print "
                 "two",
                 "decimals; the old register is kept as " + kept + "."});
        read = pursly::ReadRegisterAtStart(pursly::RegisterFileName, PurslyClock());
        if (const auto fault = pursly::CheckAssertions(read)) StopOnFailedAssertion(*fault);
    }
    if (read_only.empty()) pursly::RenewRegisterMark(pursly::RegisterFileName, read);
    Session.next_entry = read.NextNumber();
    pursly::MarkForeignPaymentNotes(read);
    const pursly::Comparison comparison = pursly::CompareWithModel(read, Session.today);
    // The register's exact loan balances are worked from whether or not anything differs: a
    // restart must go on from the register's figure, never from the file's rounded single.
    pursly::ApplyComparison(comparison);
    if (!read_only.empty()) {
        if (damaged || comparison.entry) ReportNothingSaved(read_only);
        return;
    }
    const std::string first = read.EntryCount() == 0 ? Session.today.Iso() : read.FirstDate();
    if (const std::string fault = pursly::RefreshBudgetFile(pursly::BudgetFileName, first);
        !fault.empty())
        ShowReport({fault, "The budget reports of hledger and ledger show the budget as it was."});
    if (!comparison.entry) return;
    if (comparison.file_ahead && !OlderRegisterIsTakenOn(comparison)) {
        RestoreMachineState();
        throw ProgramEnd{FatalExitStatus};
    }
    // Recorded first, so the screen that says it is recorded tells the truth.
    Session.pending = comparison.entry;
    MenuChoice = 0;
    RecordPendingAction();
    ShowComparison(comparison, read);
    OfferPrintedPage();
}

}  // namespace purs
