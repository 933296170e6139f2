#include "items/frequency_entry.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/entry_command.h"
#include "items/help_screens.h"
#include "items/row_fields.h"
#include "items/sheet_fields.h"
#include "store/budget_model.h"
#include "store/item_figures.h"
#include "store/weekly_figure.h"

namespace purs {

namespace {

const std::string DueWeekQuestion = "Wk of month bill is due (1-4) ";
const std::string DueMonthQuestion = "In which month is this item next due? (1-12) ";
const std::string ArrearsQuestion = "Enter No. of payments in arrears";

// The arrears of the row through the mask of its half.
void ShowArrears(int i) {
    PrintValueAt(CursorRow, CursorCol + 1, ArrearsMask(CursorCol), ItemAmounts[i][AmountArrears]);
}

// One piece of the frequency question: its key letter in the pair-1 foreground on the
// pair-3 background, the rest of the word in pair 3.
void PrintKeyedWord(std::string_view key, std::string_view rest) {
    SetColours(ColourPair[1].fg, ColourPair[3].bg);
    PrintText(key);
    SetColourPair(3);
    PrintText(rest);
}

void PrintFrequencyQuestion() {
    AskOnPromptRow("Enter how often paid ");
    PrintKeyedWord("W", "eekly, ");
    PrintKeyedWord("M", "onthly, ");
    PrintKeyedWord("Q", "uarterly, ");
    PrintKeyedWord("S", "emiannually ");
    SetColourPair(3);
    ClearRow(ContinueRow);
    MoveCursor(ContinueRow, 1);
    PrintKeyedWord("A", "nnually,");
    PrintKeyedWord("I", "ndefinite, ");
    PrintKeyedWord("-", " not applicable ");
}

// The month answer of a Q, S or A item, asked until it is a month or a command. Returns the
// answer; Entry keeps the value it had (the frequency letter) whatever was typed.
std::string AskDueMonth() {
    const int i = CurrentItem;
    for (;;) {
        AskOnPromptRow(DueMonthQuestion);
        const std::string answer = AskLine();
        const std::string frequency = Entry;
        Entry = answer;
        HandleEntryCommand();
        Entry = frequency;
        if (AbortToMenu != 0 || AnswerIs(answer, "DdZz")) return answer;
        if (AnswerIs(answer, "EeHh")) continue;
        const double value = NumberValue(answer);
        if (value < 1 || value > 12) {
            AskOnPromptRow("Your entry=" + answer + ". Please enter 1 - 12 after pressing key. ");
            WaitKey();
            continue;
        }
        const int m = RoundToInteger(value);
        // An earlier answer's months must not linger: the item falls due in the new months only.
        SetDueMonths(i, m);
        ComputePeriodArrears(i, m);
        ShowArrears(i);
        return answer;
    }
}

}  // namespace

void CheckFrequencyEntry() {
    // "0" marks a slot that was never entered; as an answer it would keep a stale weekly
    // amount and ask a due week as if monthly, so it is refused like any other wrong letter.
    if (AnswerIs(Entry, "WwMmQqSsAaIi-DdEeZzHh")) return;
    SetColourPair(3);
    ClearRow(PromptRow);
    ClearRow(ContinueRow);
    MoveCursor(PromptRow, 1);
    PrintText("You entered " + Entry + ". Please enter W,M,Q,S,A,I,or -." + "Press any key.");
    WaitKey();
    StepSignal = 1;
    AskOnPromptRow("");
}

void EnterFrequency() {
    const int i = CurrentItem;
    if (!IsItemSlot(i)) return;
    for (;;) {
        if (ItemCount == i) {
            // The closing item is budgeted weekly without a question.
            Entry = "W";
        } else {
            const bool first_row = FirstRowHelpApplies(true);
            if (first_row) ShowHelp();
            PrintFrequencyQuestion();
            Entry = AskLine();
            // The question's second row has served once answered; a command answer brings its
            // own rows (the save question of Z blanks only the rows above).
            SetColourPair(3);
            ClearRow(ContinueRow);
            if (first_row) ClearLowerRows();
            CheckFrequencyEntry();
        }
        if (StepSignal == 1) {
            StepSignal = 0;
            continue;
        }
        HandleEntryCommand();
        if (AbortToMenu != 0) return;
        if (AnswerIs(Entry, "EeHh")) continue;
        if (AnswerIs(Entry, "ZzDd")) return;
        break;
    }
    ComputeWeeklyAmount(i, Entry);
    SetColourPair(3);
    ClearRow(ContinueRow);
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol);
    PrintText(" ");
    PrintText(Entry);
    if (AnswerIs(Entry, "-IiWw")) {
        if (CorrectingField == 1)
            CorrectingField = 0;
        else
            StepSignal = 1;
        return;
    }
    CursorCol += 2;
    PrintMarkerAt(CursorRow, CursorCol);
    AskOnPromptRow("");
    if (MonthsPerPeriod(FrequencyOf(ItemFreq[i])) > 0) {
        const std::string answer = AskDueMonth();
        if (AbortToMenu != 0 || AnswerIs(answer, "DdZz")) return;
    } else {
        EnterDueWeek();
        if (AbortToMenu != 0 || AnswerIs(Entry, "DdZz")) return;
    }
    SetColourPair(2);
    if (CorrectingField == 1) EnterPaymentsInArrears();
}

void EnterDueWeek() {
    const int i = CurrentItem;
    if (!IsItemSlot(i)) return;
    for (;;) {
        AskOnPromptRow(DueWeekQuestion);
        const bool first_row = FirstRowHelpApplies(true);
        if (first_row) {
            ShowHelp();
            SetColourPair(3);
            MoveCursor(PromptRow, 1);
            PrintText(DueWeekQuestion);
        }
        WaitKey();
        if (first_row) ClearLowerRows();
        Entry = KeyIn;
        HandleEntryCommand();
        if (AbortToMenu != 0 || AnswerIs(Entry, "DdZz")) return;
        if (AnswerIs(Entry, "EeHh")) continue;
        if (Entry == "-") return;  // the week flags and the arrears stay as they are
        const double value = NumberValue(KeyIn);
        if (value < 1 || value > 4) {
            AskOnPromptRow("Your entry was " + KeyIn + ". Please enter 1,2,3, or 4." +
                           " Press any key.");
            WaitKey();
            continue;
        }
        const int w = RoundToInteger(NumberValue(Entry));
        for (int week = 1; week <= WeeksOfMonth; ++week) WeekTable[i][week] = 0;
        WeekTable[i][w] = 1;
        if (const std::optional<float> arrears = ComputeWeekArrears(i, w))
            PrintValueAt(CursorRow, CursorCol + 1, ArrearsMask(CursorCol), *arrears);
        return;
    }
}

void EnterDueMonth() {
    AskDueMonth();
}

void EnterPaymentsInArrears() {
    const int i = CurrentItem;
    if (!IsItemSlot(i)) return;
    for (;;) {
        AskOnPromptRow(ArrearsQuestion);
        const bool first_row = FirstRowHelpApplies(true);
        if (first_row) {
            const int marker_col = CursorCol;
            CursorCol = PaymentsInArrearsHelpCol;  // rather than the arrears explanation
            ShowHelp();
            CursorCol = marker_col;
        }
        AskOnPromptRow(ArrearsQuestion);
        Entry = AskLine();
        if (first_row) ClearLowerRows();
        HandleEntryCommand();
        if (AbortToMenu != 0) return;
        if (AnswerIs(Entry, "EeHh")) continue;
        if (AnswerIs(Entry, "Dd")) return;
        break;
    }
    AddPaymentsInArrears(i, NumberValue(Entry));
    ShowArrears(i);
    if (CorrectingField == 1) {
        CorrectingField = 0;
    } else {
        SetColourPair(2);
        MoveCursor(CursorRow, CursorCol);
        PrintText(" ");
    }
}

}  // namespace purs
