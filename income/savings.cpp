#include "income/savings.h"

#include <array>
#include <string>

#include "console/console.h"
#include "console/field_masks.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "income/block_layout.h"
#include "income/question_grid.h"
#include "income/screen_rules.h"
#include "income/status_texts.h"
#include "store/budget_model.h"
#include "store/item_figures.h"
#include "term/screen.h"

namespace purs {

namespace {

constexpr int FirstAccountRow = 16;
constexpr int LastAccountRow = FirstAccountRow + MaxSavings - 1;  // 20

bool AccountInRange() {
    return IsReserveAccount(CurrentItem);
}

// Columns 1..61 of a row, in the colours in force.
void ClearRowHead(int row) {
    PrintAt(row, 1, BlankTail);
}

void PrintAccountNumber() {
    MoveCursor(CursorRow, 2);
    PrintMasked(NumberMask, CurrentItem);
}

// A Z answer ends a number question for the menu. The number check leaves StepSignal at 1
// for a command letter, and the next action's screens must not take that for a signal of
// their own (the budget sheet reads it as its add-row mode), so it is lowered here.
bool LeftForMenu() {
    if (AbortToMenu == 0) return false;
    StepSignal = 0;
    return true;
}

// The answer asks the same question again: refused, or a command letter with no value.
bool AskedAgain() {
    return StepSignal == 1 || AnswerIs(Entry, "DdEeHh");
}

// The answer to the number question on the prompt row, acted on: a refusal is reported from
// column 20, E opens the grid and Z asks the save question. Again: the question is to be
// asked again; Left: the user went back to the menu.
enum class NumberAnswer { Taken, Again, Left };
NumberAnswer TakeNumberAnswer() {
    Entry = AskPromptRowAnswer();
    StepSignal = 1;  // refusals are reported from column 20
    CheckNumberEntry();
    SavingsCommand();
    if (LeftForMenu()) return NumberAnswer::Left;
    if (!AskedAgain()) return NumberAnswer::Taken;
    StepSignal = 0;
    return NumberAnswer::Again;
}

// Puts the marker cell back inside the grid: (14, 9) or (16..20, 3 or 9).
void KeepMarkerInGrid() {
    if (CursorCol != BlockCodeCol) CursorCol = BlockAmountCol;
    if (CursorRow <= SavingsTotalRow || CursorRow == SavingsTotalRow + 1) {
        CursorRow = SavingsTotalRow;
        CursorCol = BlockAmountCol;
    }
    if (CursorRow > LastAccountRow) CursorRow = LastAccountRow;
}

void ShowStoredSavings() {
    MoveCursor(SavingsTotalRow, BlockAmountCol + 1);
    PrintMasked(AmountMask, TotalSavings);
    PrintAt(15, 2, Rule16);
    for (CurrentItem = 1; CurrentItem <= MaxSavings; ++CurrentItem) {
        MoveCursor(15 + CurrentItem, 2);
        PrintMasked(NumberMask, CurrentItem);
        PrintText(" ");
        PrintMasked(CodeMask, SavingsCode[CurrentItem]);
        PrintText(" ");
        PrintMasked(AmountMask, SavingsAmount[CurrentItem]);
    }
    PrintAt(21, 10, Rule8);
    PrintAt(22, 2, "TOTRSRV");
    PrintText(" ");
    PrintMasked(AmountMask, TotalReserve);
    PrintAt(23, 2, Rule16);
    PrintAt(24, 2, "Totfree");
    PrintText(" ");
    PrintMasked(AmountMask, FreeSavings);
}

void EnterSavingsBlock() {
    CursorCol = BlockAmountCol;
    PrintAt(SavingsTotalRow, BlockAmountCol, 1, ">");
    SetColourPair(2);
    for (int row = StatusRow; row <= ContinueRow; ++row) ClearRowHead(row);
    // No account is asked yet. The grid of an E answer at the total takes an account number
    // above 5 for a complete block and would show the stored totals below a half-entered one.
    CurrentItem = 0;
    EnterTotalSavings();
    if (AbortToMenu != 0) return;
    PrintAt(SavingsTotalRow, BlockAmountCol, 2, " ");
    PrintAt(15, 2, Rule16);
    CursorRow = FirstAccountRow;
    for (CurrentItem = 1; CurrentItem <= MaxSavings; ++CurrentItem) {
        PrintAccountNumber();
        CursorCol = BlockCodeCol;
        EnterReserveCode();
        if (AbortToMenu != 0) return;
        PrintAt(CursorRow, CursorCol, 1, " ");
        if (!AccountInRange()) break;
        if (SavingsCode[CurrentItem] == PlaceholderCode) {
            // Row 25 is a message row: it is cleared in its own pair.
            SetColourPair(3);
            ClearRowTail(ContinueRow);
            break;
        }
        CursorCol = BlockAmountCol;
        PrintAt(CursorRow, BlockAmountCol, 1, ">");
        SetColourPair(2);
        EnterReserveAmount();
        if (AbortToMenu != 0) return;
        ++CursorRow;
        CursorCol = 2;
    }
    PrintAt(21, 10, 2, Rule8);
    PrintAt(22, 2, "Totrsrv");
    AddUpSavingsTotals();
    MoveCursor(22, 10);
    PrintMasked(AmountMask, TotalReserve);
    PrintAt(23, 2, Rule16);
    PrintAt(24, 2, "Totfree");
    MoveCursor(24, 10);
    PrintMasked(AmountMask, FreeSavings);
    CurrentItem = MaxSavings + 1;
    ClearRowTail(ContinueRow);
}

// Row 24 from column 20: the question; row 25: how to answer none.
void PrintReserveCodeQuestion() {
    SetColourPair(3);
    ClearRowTail(PromptRow);
    ClearRowTail(ContinueRow);
    PrintAt(CursorRow, CursorCol, 1, ">");
    PrintAt(PromptRow, BlockQuestionCol, 3, "Enter code of Reserve acct #");
    PrintNumber(CurrentItem);
    PrintText(" (5 letters or less) ");
    ClearRowTail(ContinueRow);
    PrintAt(ContinueRow, BlockQuestionCol, "If none, press <ENTER>. (Z=Menu)");
}

// Columns 1 to 19 of a row: the savings block's part of the rows it shares with the prompts.
using BlockRowPart = std::array<Cell, BlockQuestionCol - 1>;

BlockRowPart KeepBlockPart(int row) {
    BlockRowPart part{};
    for (int col = 1; col < BlockQuestionCol; ++col)
        part[static_cast<size_t>(col - 1)] = TheScreen().At(row, col);
    return part;
}

void PutBackBlockPart(int row, const BlockRowPart& part) {
    for (int col = 1; col < BlockQuestionCol; ++col)
        TheScreen().At(row, col) = part[static_cast<size_t>(col - 1)];
}

}  // namespace

void ShowSavings() {
    SetColourPair(2);
    for (int row = StatusRow; row <= ContinueRow; ++row) ClearRowHead(row);
    CursorRow = 13;
    CursorCol = 2;
    PrintAt(13, 2, Rule16);
    PrintAt(13, 6, 5, " SAVINGS ");
    SetColourPair(2);
    CursorRow = SavingsTotalRow;
    PrintAt(SavingsTotalRow, 2, "Totsvgs");
    if (MenuChoice == 3 || SavingsCode[1].empty()) {
        EnterSavingsBlock();
    } else {
        ShowStoredSavings();
    }
}

void EnterTotalSavings() {
    SetColourPair(4);
    ClearRowTail(StatusRow);
    PrintAt(StatusRow, BlockQuestionCol, StatusErrorMenu);
    for (;;) {
        SetColourPair(3);
        ClearRowTail(PromptRow);
        PrintAt(PromptRow, BlockQuestionCol, "Total Savings? ");
        const NumberAnswer answer = TakeNumberAnswer();
        if (answer == NumberAnswer::Left) return;
        if (answer == NumberAnswer::Taken) break;
    }
    TotalSavings = static_cast<float>(NumberValue(Entry));
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol + 1);
    PrintMasked(AmountMask, TotalSavings);
    SetColourPair(3);
    ClearRowTail(PromptRow);
    if (CorrectingField == 1) CorrectingField = 0;
}

void EnterReserveCode() {
    for (;;) {
        if (!AccountInRange()) return;
        PrintReserveCodeQuestion();
        ReadShortEntry();
        if (Entry.size() > 5) {
            // The message takes the whole row, over the block's "Totfree" row; the question
            // that follows clears only from column 20, so the block's part is put back.
            const BlockRowPart kept = KeepBlockPart(PromptRow);
            SetColourPair(3);
            PrintAt(PromptRow, 1, BlankLine);
            PrintAt(PromptRow, 1, EntryMessage(Entry, ", is over 5 characters. Press '/'"));
            do WaitKey();
            while (KeyIn != "/");
            PutBackBlockPart(PromptRow, kept);
            continue;
        }
        if (HoldsDoubleQuote(Entry)) {
            // Reported from column 20, like a refused number here, so the block stays.
            SetColourPair(3);
            ClearRowTail(PromptRow);
            PrintAt(PromptRow, BlockQuestionCol,
                    EntryMessage(Entry, " is in error. Press any key"));
            WaitKey();
            continue;
        }
        SavingsCommand();
        if (AbortToMenu != 0) return;
        if (AnswerIs(Entry, "Ee")) continue;

        if (Entry.empty()) {
            SetColourPair(2);
            SavingsCode[CurrentItem] = PlaceholderCode;
            MoveCursor(CursorRow, CursorCol + 1);
            PrintMasked(CodeMask, SavingsCode[CurrentItem]);
            SavingsAmount[CurrentItem] = 0;
            MoveCursor(CursorRow, BlockAmountCol + 1);
            PrintMasked(AmountMask, SavingsAmount[CurrentItem]);
            if (CorrectingField == 1) {
                CorrectingField = 0;
                ClearRowTail(ContinueRow);
                return;
            }
            PrintAt(CursorRow, CursorCol, " ");
            if (CurrentItem >= MaxSavings) return;
            ++CursorRow;
            ++CurrentItem;
            PrintAccountNumber();
            CursorCol = BlockCodeCol;
            continue;
        }
        SavingsCode[CurrentItem] = Entry;
        SetColourPair(3);
        ClearRowTail(PromptRow);
        SetColourPair(2);
        ClearRowTail(ContinueRow);
        PrintAt(CursorRow, CursorCol + 1, Entry);
        PrintAt(CursorRow, CursorCol, " ");
        if (CorrectingField == 1) CorrectingField = 0;
        return;
    }
}

void EnterReserveAmount() {
    if (!AccountInRange()) return;
    for (;;) {
        SetColourPair(3);
        ClearRowTail(ContinueRow);
        ClearRowTail(PromptRow);  // a refusal message is longer than the question
        PrintAt(PromptRow, BlockQuestionCol, "Enter amt. in Rsrve Acct (Z=Menu)");
        PrintNumber(CurrentItem);
        const NumberAnswer answer = TakeNumberAnswer();
        if (answer == NumberAnswer::Left) return;
        if (answer == NumberAnswer::Taken) break;
    }
    if (!AccountInRange()) return;
    SavingsAmount[CurrentItem] = static_cast<float>(NumberValue(Entry));
    SetColourPair(3);
    ClearRowTail(PromptRow);
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol + 1);
    PrintMasked(AmountMask, SavingsAmount[CurrentItem]);
    PrintAt(CursorRow, CursorCol, " ");
    if (CorrectingField == 1) CorrectingField = 0;
}

void SavingsCommand() {
    if (AnswerIs(Entry, "Ee")) {
        SetColourPair(3);
        ClearRowTail(ContinueRow);
        ClearRowTail(PromptRow);
        ClearRowTail(StatusRow);
        PrintAt(PromptRow, BlockQuestionCol, StatusSavingsGrid);
        OpenGridFromQuestion(SavingsGrid);
        SetColourPair(4);
        return;
    }
    if (AnswerIs(Entry, "Zz")) AskSaveAndLeave(SaveQuestionRows::Left);
}

void SavingsGrid() {
    KeepMarkerInGrid();
    for (;;) {
        PrintAt(CursorRow, CursorCol, 1, ">");
        WaitKey();
        if (AnswerIs(KeyIn, "6428")) {
            PrintAt(CursorRow, CursorCol, " ");  // pair 1 is still in force
            if (KeyIn == "6") {
                CursorCol = BlockAmountCol;
            } else if (KeyIn == "4") {
                if (CursorRow != SavingsTotalRow) CursorCol = BlockCodeCol;
            } else if (KeyIn == "2") {
                if (CursorRow == SavingsTotalRow) {
                    CursorRow = FirstAccountRow;
                } else if (CursorRow < LastAccountRow) {
                    ++CursorRow;
                }
            } else if (CursorRow == FirstAccountRow) {
                CursorRow = SavingsTotalRow;
                CursorCol = BlockAmountCol;
            } else if (CursorRow > FirstAccountRow) {
                --CursorRow;
            }
        } else if (AnswerIs(KeyIn, "Rr")) {
            ClearRowTail(StatusRow);
            SetColourPair(3);
            ClearRowTail(PromptRow);
            SavingsGridReenter();
            if (AbortToMenu != 0) return;
            PrintAt(PromptRow, BlockQuestionCol, 3, StatusSavingsGrid);
        } else if (AnswerIs(KeyIn, "Dd")) {
            PrintAt(CursorRow, CursorCol, " ");
            SetColourPair(3);
            ClearRowTail(PromptRow);
            if (CurrentItem > MaxSavings) {
                SetColourPair(2);
                PrintAt(22, 2, "TOTRSRV");
                AddUpSavingsTotals();
                PrintAt(22, 10, std::string(8, ' '));
                MoveCursor(22, 10);
                PrintMasked(AmountMask, TotalReserve);
                PrintAt(24, 10, std::string(8, ' '));
                MoveCursor(24, 10);
                PrintMasked(AmountMask, FreeSavings);
                ClearRowTail(StatusRow);
                SetColourPair(3);
                ClearRowTail(PromptRow);
            }
            return;
        } else if (AnswerIs(KeyIn, "Zz")) {
            Entry = KeyIn;
            SavingsCommand();
            return;
        }
    }
}

void SavingsGridReenter() {
    SetColourPair(2);
    if (CursorCol == BlockAmountCol && CursorRow == SavingsTotalRow) {
        PrintAt(SavingsTotalRow, BlockAmountCol + 1, std::string(8, ' '));
        CorrectingField = 1;
        EnterTotalSavings();
    } else if (CursorRow >= FirstAccountRow && CursorRow <= LastAccountRow) {
        // The item in hand is kept aside while the account's field is asked; it tells the
        // grid afterwards whether the block is complete.
        ResumeItem = CurrentItem;
        const int item_in_hand = CurrentItem;
        CurrentItem = CursorRow - FirstAccountRow + 1;
        if (CursorCol == BlockAmountCol) {
            PrintAt(CursorRow, BlockAmountCol + 1, std::string(8, ' '));
            EnterReserveAmount();
        } else {
            PrintAt(CursorRow, BlockCodeCol + 1, std::string(6, ' '));
            CorrectingField = 1;
            EnterReserveCode();
        }
        CurrentItem = item_in_hand;
    }
    CorrectingField = 0;
}

}  // namespace purs
