// The register's check at start-up: what the user is told, before anything is recorded.
#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/screen_parts.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int FirstListRow = 5;
constexpr int LastListRow = 20;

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

// The last entry was cut short (an append killed half-way): the user is told, and the text
// stays in the file as comment lines, so both the entry's words and the earlier entries live.
void ReportDamagedTail(const pursly::RegisterRead& read) {
    ShowCheckTitle();
    PrintAt(4, 1, 2,
            "The register's last entry, from line " + std::to_string(read.problem_line) +
                ", is cut short: it was");
    PrintAt(5, 1, 2, "being written when the program was stopped. The earlier entries are whole.");
    PrintAt(6, 1, 2,
            "The cut entry stays in the register as comment lines, so nothing of it is lost.");
    PrintAt(7, 1, 2, "What the data file holds is compared with the entries next.");
    WaitOnContinueRow();
    pursly::SetDamagedTailAside(pursly::RegisterFileName, read);
}

[[noreturn]] void StopOnUnreadableRegister(const pursly::RegisterRead& read) {
    ShowCheckTitle();
    PrintAt(4, 1, 2,
            "The register cannot be read from line " + std::to_string(read.problem_line) +
                " on, before its last entry:");
    PrintAt(5, 1, 2, "it has been changed by hand. Nothing has been changed by this program.");
    PrintAt(6, 1, 2,
            "Put the register right (hledger check shows where), then start PURSLY again.");
    WaitOnContinueRow();
    RestoreMachineState();
    throw ProgramEnd{FatalExitStatus};
}

void ShowComparison(const pursly::Comparison& comparison) {
    ShowCheckTitle();
    if (comparison.is_new)
        PrintAt(3, 1, 2, "There is no register yet: it begins now.");
    else
        PrintAt(3, 1, 2, "PURSPREP has changed these figures since the register's last entry:");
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
    PrintAt(22, 1, 2,
            comparison.is_new ? "They are recorded as the register's opening entry."
                              : "They are recorded in the register as an adjustment entry.");
    WaitOnContinueRow();
}

}  // namespace

void CheckRegister() {
    pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    if (read.state == pursly::RegisterState::Unreadable) StopOnUnreadableRegister(read);
    if (read.state == pursly::RegisterState::DamagedTail) {
        ReportDamagedTail(read);
        read = pursly::ReadRegister(pursly::RegisterFileName);
    }
    Session.next_entry = read.NextNumber();
    const pursly::Comparison comparison = pursly::CompareWithModel(read, Session.today);
    if (!comparison.entry) return;
    ShowComparison(comparison);
    pursly::ApplyComparison(comparison);
    Session.pending = comparison.entry;
    MenuChoice = 0;
    FinishRecordedAction();
}

}  // namespace purs
