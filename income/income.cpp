#include "income/income.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "console/field_masks.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "console/status_texts.h"
#include "income/block_layout.h"
#include "income/question_grid.h"
#include "income/screen_rules.h"
#include "income/status_texts.h"
#include "store/budget_model.h"
#include "store/weekly_figure.h"

namespace purs {

namespace {

constexpr int FirstSourceRow = 4;
constexpr int LastSourceRow = FirstSourceRow + MaxIncome - 1;  // 9

// The choices of "How often received? ": the initial in pair 5, the rest in pair 3.
struct FrequencyChoice {
    const char* initial;
    const char* rest;
};
// Printed in this order the pieces form one running line, so a changed text shifts the columns of
// the initials after it.
constexpr FrequencyChoice FrequencyChoices[] = {
    {"W", "eekly, "},       {"M", "onthly, "}, {"Q", "uarterly, "},
    {"S", "emiannually, "}, {"A", "nnually"},
};

bool SourceInRange() {
    return IsIncomeSource(CurrentItem);
}

void PrintSourceNumber() {
    MoveCursor(CursorRow, 2);
    PrintMasked(NumberMask, CurrentItem);
}

// Prints a figure through its mask where an earlier one stood. A figure too wide for the
// mask is shown wider (with the overflow mark), so a narrower one printed over it is padded
// with blanks to the earlier width: no digits of the earlier figure may stay behind it.
void PrintOverFigure(std::string_view mask, double figure, double earlier) {
    std::string text = FormatMasked(mask, figure);
    const size_t earlier_width = FormatMasked(mask, earlier).size();
    // The comparison also protects the unsigned subtraction, which would wrap to a huge count if
    // the new text were the longer one.
    if (text.size() < earlier_width) text.append(earlier_width - text.size(), ' ');
    PrintText(text);
}

// The TOTAL row and the closing rule of the block.
void PrintIncomeTotal() {
    PrintAt(11, 2, 2, "TOTAL");
    AddUpTotalIncome();
    // Column 11 with the seven-wide total ends at column 17, under the last digit of the amounts,
    // which take eight columns from column 10.
    MoveCursor(11, 11);
    PrintMasked(TotalMask, TotalIncome);
    PrintAt(12, 2, Rule51);
    SetColourPair(4);
    ClearRow(StatusRow);
}

// Asks the sources from CurrentItem (on row CursorRow) through source 6.
void EnterMissingSources() {
    for (;;) {
        SetColourPair(2);
        PrintSourceNumber();
        EnterIncomeCode();
        if (AbortToMenu != 0) return;
        if (AnswerIs(Entry, "Dd")) {
            AddUpTotalIncome();
            return;
        }
        if (SourceInRange() && IncomeCode[CurrentItem] == PlaceholderCode) {
            ++CursorRow;  // the last source was answered as none
            break;
        }
        EnterIncomeAmount();
        if (AbortToMenu != 0) return;
        if (AnswerIs(Entry, "Dd")) {
            AddUpTotalIncome();
            return;
        }
        ++CursorRow;
        CursorCol = BlockCodeCol;
        ++CurrentItem;
        if (CurrentItem > MaxIncome) break;
    }
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(CursorRow, 11, 2, Rule7);
    PrintIncomeTotal();
}

// Row 24 reads "Enter Source # n . If none, press <ENTER>." under the status line.
void PrintSourceQuestion() {
    SetColourPair(3);
    ClearRow(PromptRow);
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, StatusErrorMenu);
    SetColourPair(3);
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText("Enter Source #");
    PrintNumber(CurrentItem);
    PrintText(". If none, press <ENTER>.");
}

// The usual refusal line for a code that would spoil the data file.
void RefuseEntry() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, EntryMessage(Entry, " is in error. Press any key"));
    WaitKey();
}

// Puts the answer in Entry over the amount text and does not judge it; the caller repeats the
// question until a figure results.
void AskFrequency() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "How often received? ");
    for (const FrequencyChoice& choice : FrequencyChoices) {
        SetColourPair(5);
        PrintText(choice.initial);
        SetColourPair(3);
        PrintText(choice.rest);
    }
    Entry = AskPromptRowAnswer();
}

}  // namespace

void AddUpTotalIncome() {
    float total = 0;
    // Adds the slots whether or not they have a code, so a source answered as none must have its
    // figure zeroed to drop out of the total.
    for (int i = 1; i <= MaxIncome; ++i) total += IncomeAmounts[i][IncomeWeekly];
    TotalIncome = total;
}

void ShowIncome() {
    ClearScreen();
    SetColourPair(2);
    PrintAt(1, 2, 5, "ESTIMATED INCOME");
    CursorRow = 2;
    CursorCol = BlockCodeCol;
    PrintAt(2, 2, 2, "# SOURCE  AMOUNT");
    PrintAt(3, 2, Rule16);
    CursorRow = FirstSourceRow;
    for (CurrentItem = 1; CurrentItem <= MaxIncome; ++CurrentItem) {
        SetColourPair(2);
        PrintSourceNumber();
        const std::string& code = IncomeCode[CurrentItem];
        if (MenuChoice == 3 && (code.empty() || code == PlaceholderCode)) {
            EnterMissingSources();
            return;
        }
        PrintText(" ");
        PrintMasked(CodeMask, code);
        PrintText(" ");
        PrintMasked(AmountMask, IncomeAmounts[CurrentItem][IncomeWeekly]);
        ++CursorRow;
    }
    PrintAt(10, 10, 2, Rule8);
    PrintIncomeTotal();
}

void EnterIncomeCode() {
    for (;;) {
        if (!SourceInRange()) return;
        PrintAt(CursorRow, CursorCol, 1, ">");
        PrintSourceQuestion();
        ReadShortEntry();
        if (Entry.size() > 5) {
            SetColourPair(3);
            ClearRow(PromptRow);
            PrintAt(PromptRow, 1, EntryMessage(Entry, ", is over 5 characters. Press '/'"));
            do WaitKey();
            while (KeyIn != "/");
            continue;
        }
        if (HoldsDoubleQuote(Entry)) {
            RefuseEntry();
            continue;
        }
        SetColourPair(3);
        ClearRow(PromptRow);
        IncomeCommand();
        if (AbortToMenu != 0 || AnswerIs(Entry, "ZzDd")) return;
        if (AnswerIs(Entry, "Ee")) continue;

        PrintAt(CursorRow, CursorCol, 2, " ");
        const float shown_before = IncomeAmounts[CurrentItem][IncomeWeekly];
        if (Entry.empty()) {
            IncomeCode[CurrentItem] = PlaceholderCode;
            IncomeAmounts[CurrentItem][IncomeEntered] = 0;
            IncomeAmounts[CurrentItem][IncomeWeekly] = 0;
        } else {
            IncomeCode[CurrentItem] = Entry;
        }
        MoveCursor(CursorRow, CursorCol + 1);
        PrintMasked(CodeMask, IncomeCode[CurrentItem]);
        if (IncomeCode[CurrentItem] == PlaceholderCode) {
            MoveCursor(CursorRow, BlockAmountCol + 1);
            PrintOverFigure(AmountMask, IncomeAmounts[CurrentItem][IncomeWeekly], shown_before);
            if (CorrectingField == 1) {
                CorrectingField = 0;
                return;
            }
            if (CurrentItem >= MaxIncome) return;
            ++CursorRow;
            ++CurrentItem;
            PrintSourceNumber();
            CursorCol = BlockCodeCol;
            continue;
        }
        if (CorrectingField == 1) {
            CorrectingField = 0;
            return;
        }
        CursorCol += BlockAmountCol - BlockCodeCol;
        return;
    }
}

void EnterIncomeAmount() {
    if (!SourceInRange()) return;
    const float shown_before = IncomeAmounts[CurrentItem][IncomeWeekly];
    PrintAt(CursorRow, CursorCol, 1, ">");
    for (;;) {
        // Cleared at every asking: a refusal message is longer than the question and would
        // otherwise show its tail behind the new "? ".
        SetColourPair(3);
        ClearRow(PromptRow);
        PrintAt(PromptRow, 1, 3, "Enter amount of Source: ");
        PrintNumber(CurrentItem);
        Entry = AskPromptRowAnswer();
        StepSignal = 0;  // the question reaches past column 20: refusals from column 1
        CheckNumberEntry();
        // StepSignal was 0 before the check, so 1 here means that the number was refused; it is
        // lowered again before the question is repeated.
        if (StepSignal == 1) {
            StepSignal = 0;
            continue;
        }
        IncomeCommand();
        if (AbortToMenu != 0) return;
        if (AnswerIs(Entry, "Ee")) continue;
        break;
    }
    if (AnswerIs(Entry, "ZzDd")) return;

    float weekly = 0;
    // The text itself is compared: a plain "0" is worth nothing at any frequency, so that question
    // is skipped and weekly stays 0.
    if (Entry != "0") {
        // The amount text is held aside while Entry takes the frequency answer.
        const float amount = static_cast<float>(NumberValue(Entry));
        // Repeats until the answer yields a figure: 1200 with M gives 300 a week. After an E
        // answer the grid has run and Entry is "E" again, so the amount is kept in its own
        // variable throughout.
        for (;;) {
            AskFrequency();
            IncomeCommand();
            if (AbortToMenu != 0 || AnswerIs(Entry, "ZzDd")) return;
            if (const std::optional<float> figure = WeeklyFigure(amount, Entry)) {
                weekly = *figure;
                break;
            }
        }
    }
    if (!SourceInRange()) return;  // the grid of an E answer may have moved the source
    IncomeAmounts[CurrentItem][IncomeWeekly] = weekly;
    PrintAt(CursorRow, CursorCol, 2, " ");
    MoveCursor(CursorRow, CursorCol + 1);
    PrintOverFigure(AmountMask, weekly, shown_before);
    if (CorrectingField == 1) CorrectingField = 0;
}

void IncomeCommand() {
    if (AnswerIs(Entry, "Ee")) {
        SetColourPair(4);
        ClearRow(StatusRow);
        PrintAt(StatusRow, 1, StatusGridCorrect);
        SetColourPair(3);
        ClearRow(PromptRow);
        // The grid can reach this point again, through R and another E. The helper puts cursor and
        // source back, so the interrupted question goes on where it was.
        OpenGridFromQuestion(IncomeGrid);
        return;
    }
    if (AnswerIs(Entry, "Zz")) AskSaveAndLeave();
}

void IncomeGrid() {
    if (CursorRow < FirstSourceRow) CursorRow = FirstSourceRow;
    if (CursorRow > LastSourceRow) CursorRow = LastSourceRow;
    if (CursorCol != BlockAmountCol) CursorCol = BlockCodeCol;
    for (;;) {
        PrintAt(CursorRow, CursorCol, 1, ">");
        WaitKey();
        if (AnswerIs(KeyIn, "6428")) {
            PrintAt(CursorRow, CursorCol, 2, " ");
            if (KeyIn == "6") CursorCol = BlockAmountCol;
            if (KeyIn == "4") CursorCol = BlockCodeCol;
            if (KeyIn == "2" && CursorRow < LastSourceRow) ++CursorRow;
            if (KeyIn == "8" && CursorRow > FirstSourceRow) --CursorRow;
        } else if (AnswerIs(KeyIn, "Rr")) {
            SetColourPair(4);
            ClearRow(StatusRow);
            IncomeGridReenter();
            if (AbortToMenu != 0) return;
            SetColourPair(4);
            ClearRow(StatusRow);
            SetColourPair(3);
            ClearRow(PromptRow);
            PrintAt(PromptRow, 1, StatusGridCorrect);
        } else if (AnswerIs(KeyIn, "Dd")) {
            PrintAt(CursorRow, CursorCol, 2, " ");
            SetColourPair(4);
            ClearRow(StatusRow);
            return;
        } else if (AnswerIs(KeyIn, "Zz")) {
            Entry = KeyIn;
            IncomeCommand();
            return;
        }
    }
}

void IncomeGridReenter() {
    SetColourPair(2);
    CurrentItem = CursorRow - FirstSourceRow + 1;
    CorrectingField = 1;
    if (CursorCol == BlockCodeCol) {
        PrintAt(CursorRow, BlockCodeCol + 1, std::string(6, ' '));
        EnterIncomeCode();
    } else {
        PrintAt(CursorRow, BlockAmountCol + 1, std::string(8, ' '));
        EnterIncomeAmount();
    }
    CorrectingField = 0;
}

void AskIncomeChanges() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "Any Income changes (Y/N)? (Z=Menu)");
    WaitYesNo();
    Entry = KeyIn;
    IncomeCommand();
    if (AbortToMenu != 0) return;
    SetColourPair(3);
    ClearRow(PromptRow);
    if (AnswerIs(KeyIn, "Nn")) {
        AskAgain = 0;
        return;
    }
    PrintAt(PromptRow, 1, StatusGridCorrect);
    CursorRow = FirstSourceRow;
    CursorCol = BlockCodeCol;
    IncomeGrid();
    if (AbortToMenu != 0) return;
    SetColourPair(4);
    ClearRow(StatusRow);
    SetColourPair(3);
    ClearRow(PromptRow);
    const float total_before = TotalIncome;
    PrintAt(11, 11, 2, std::string(7, ' '));
    AddUpTotalIncome();
    MoveCursor(11, 11);
    PrintOverFigure(TotalMask, TotalIncome, total_before);
}

}  // namespace purs
