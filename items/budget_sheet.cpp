#include "items/budget_sheet.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "items/entry_command.h"
#include "items/frequency_entry.h"
#include "items/item_editors.h"
#include "items/row_fields.h"
#include "store/budget_model.h"

namespace purs {

namespace {

// The count question screen, rows 10 to 15. Rows 12 to 15 are one run of pieces: the fit
// rule breaks them into rows.
constexpr std::array<std::string_view, 6> CountExplanation = {
    "Time-Payment accounts are those accounts like",
    " Mortgage, car-payments, and",
    " loan payment",
    " accounts. This type of an account is not paid off in full",
    " every time you make a payment. In other words, your payment",
    " leaves an",
};

// The long form of the week question, rows 3 to 23 (an empty text is an empty row).
constexpr std::array<std::string_view, 21> WeekExplanation = {
    "    For the purpose of determining which week of the month it is, pick",
    "    a day of the week, usually payday, that will be your budget-day",
    "    every week. Let's pick Friday, for an example. There are 4 Fridays ",
    "    in a month, and sometimes 5. When asked what week it is, note which ",
    "    Friday the current date is. If it's the 1st Friday, enter 1; if the",
    "    2nd Friday, enter; 2, etc.",
    "",
    "    The reason for the question is to enable the program to compute a",
    "    particular account's arrears (how much behind you are). This does not",
    "    mean that you have to do your budget on any particular day, although ",
    "    having one is a good idea. It keeps things simple! However, if, for",
    "    example your chosen budget-day is Friday, but you do your budget the",
    "    next Monday, you would consider the week to be determined by the last",
    "    Friday, the chosen budget-day.",
    "",
    "",
    "    For example, in January of 1992, there are 5 Fridays in the month, on ",
    "    the 3rd, the 10th, the 17th, the 24th, and the 31st. If you are doing",
    "    your budget between the 3rd and the 9, then the week is 1 because you're",
    "    not yet to the 2nd Friday. If between the 10th and the 16th, the",
    "    week is 2 because you're not yet to the 3rd Friday, etc.",
};

// ItemCount as a slot bound the arrays can hold, whatever the data file said.
int LastSlot() {
    return std::clamp(static_cast<int>(ItemCount), 0, MaxItems);
}

// The run ends after a Z or a D at any question.
bool RunEnds() {
    return AbortToMenu != 0 || AnswerIs(Entry, "Dd");
}

void ShowStatusFor(int s) {
    SetColourPair(4);
    ClearRow(StatusRow);
    MoveCursor(StatusRow, 1);
    PrintText(s <= TimePayCount ? StatusTimePay : StatusOtherItems);
}

// How many time-payment accounts, asked until the answer is a number or Z. Returns false
// after Z. The screen is cleared in the colours current at that moment (after a refused count
// those of the error line), and only then is the text colour chosen.
bool AskTimePayCount() {
    for (;;) {
        ClearScreen();
        SetColourPair(2);
        MoveCursor(10, 1);
        PrintLine("How many Time-Payment accounts? (Z=Menu)");
        PrintLine("");
        for (std::string_view piece : CountExplanation) PrintText(piece);
        PrintLine("");
        PrintLine(" unpaid balance on which you pay interest.");
        MoveCursor(16, 1);
        Entry = ReadLine();
        CheckNumberEntry();
        if (StepSignal == 1) {
            StepSignal = 0;
            continue;
        }
        if (AnswerIs(Entry, "Zz")) {
            HandleEntryCommand();
            return false;
        }
        // D, E and H are not acted on here; their number value 0 is taken.
        TimePayCount = RoundToInteger(NumberValue(Entry));
        return true;
    }
}

// The week question with its long explanation first. Returns false after Z.
bool AskWeekOfMonthFully() {
    for (;;) {
        SetColourPair(2);
        ClearScreen();
        PrintLine("Which Week of the month is it? (1-5) (Z=Menu)");
        PrintLine("");
        for (std::string_view row : WeekExplanation) PrintLine(row);
        PrintText("    End of explanation. (To continue, press any key.)");
        WaitKey();
        ClearScreen();
        MoveCursor(10, 1);
        PrintText("Which week of the month is it? (1-5) (Z=Menu)");
        PrintLine(" (H=Help)");
        WaitKey();
        if (KeyIn == "H" || KeyIn == "h") continue;  // the explanation again
        Entry = KeyIn;
        HandleEntryCommand();
        if (AbortToMenu != 0) return false;
        const double value = NumberValue(KeyIn);
        if (value >= 1 && value <= 5) {
            WeekOfMonth = RoundToInteger(value);
            return true;
        }
        // A wrong key is reported under the question, then the explanation comes again.
        MoveCursor(11, 1);
        PrintText("Your entry, " + KeyIn + ", is not acceptable. Please enter 1,2,3,4, or 5.");
        PrintLine(" Press any key.");
        WaitKey();
    }
}

// The week question on the prompt rows, over the drawn sheet. Returns false after Z.
bool AskWeekOfMonthShortly() {
    for (;;) {
        SetColourPair(3);
        ClearRow(PromptRow);
        ClearRow(ContinueRow);
        ClearRow(StatusRow);
        MoveCursor(PromptRow, 1);
        PrintText("Which Week of the month? (1-5) (Z=Menu)");
        WaitKey();
        Entry = KeyIn;
        HandleEntryCommand();
        if (AbortToMenu != 0) return false;
        const double value = NumberValue(KeyIn);
        if (value < 1 || value > 5) {
            ClearRow(PromptRow);
            MoveCursor(PromptRow, 1);
            PrintText("Your entry, " + KeyIn + ", is not acceptable. ");
            PrintText("Please enter 1,2,3,4, or 5. Press any key.");
            WaitKey();
            continue;
        }
        WeekOfMonth = RoundToInteger(value);
        return true;
    }
}

void PrintItemNumber(int row, int col, int i) {
    SetColourPair(2);
    MoveCursor(row, col);
    PrintMasked("##", i);
    PrintLine("");
}

void RunRightBlockFrom(int s, bool added_row);

// The left-half run from RunFirst to RunLast, then on into the right half. An Enter-only code
// on item 19 carries the run into item 20, whose row is finished here.
void RunLeftBlock() {
    int i = RunFirst;
    while (i <= RunLast && SlotInRange(i)) {
        CurrentItem = i;
        if (i > TimePayCount) ShowStatusFor(i);
        PrintItemNumber(CursorRow, CursorCol, i);
        CursorCol = 3;
        bool row_done = false;
        const int add_mode = AddMode;
        for (;;) {
            CurrentItem = i;
            EnterItemCode();
            if (MiscMissing == 1) {
                MiscMissing = 0;
                // The code question lowered the add mode on its way out; the restarted row is
                // still the added item's, whose Enter-only code must end the entry on its own
                // row rather than move on to the next item's code.
                AddMode = add_mode;
                ShowStatusFor(i);
                if (i > 19) {
                    RunRightBlockFrom(i, false);
                    return;
                }
                CursorRow = i + 3;
                CursorCol = 1;
                RunLast = 19;
                break;
            }
            if (RunEnds()) return;
            PrintMarkerAt(CursorRow, CursorCol, true);
            SetColourPair(2);
            if (!Entry.empty()) {
                row_done = true;
                break;
            }
            if (i == ItemCount || MenuChoice == 7 || i >= MaxItems) return;
            ++i;
        }
        if (!row_done) continue;  // the row is asked again from its number
        if (i <= 19 && CursorRow - 3 > TimePayCount) {
            CursorCol = 32;
            PrintMarkerAt(CursorRow, CursorCol, true);
        } else if (i <= 19) {
            EnterInterestRate();
            if (RunEnds()) return;
            EnterEscrow();
            if (RunEnds()) return;
            EnterBalance();
            if (RunEnds()) return;
        }
        EnterPayment();
        if (RunEnds()) return;
        EnterFrequency();
        if (RunEnds()) return;
        if (StepSignal == 1) {
            StepSignal = 0;
        } else {
            EnterPaymentsInArrears();
            if (RunEnds()) return;
        }
        if (MenuChoice == 7) return;
        if (IsClosingCode(ItemCode[i])) {
            ItemCount = static_cast<std::int16_t>(i);
            return;
        }
        CursorCol = 1;
        CursorRow += 1;
        ++i;
    }
    for (int s = 20; s <= LastSlot(); ++s) {
        if (IsBlankSlot(s)) {
            RunRightBlockFrom(s, false);
            return;
        }
    }
}

// The right-half run from slot s: to ItemCount, or the one added row.
void RunRightBlockFrom(int s, bool added_row) {
    if (!SlotInRange(s) || s < 20) return;
    CursorRow = s - 16;
    CursorCol = 54;
    RunFirst = s;
    RunLast = added_row ? s : LastSlot();
    StepSignal = 0;
    int i = RunFirst;
    while (i <= RunLast && SlotInRange(i)) {
        CurrentItem = i;
        PrintItemNumber(CursorRow, 54, i);
        CursorCol = 56;
        PrintMarkerAt(CursorRow, CursorCol, true);
        bool row_done = false;
        const int add_mode = AddMode;
        for (;;) {
            CurrentItem = i;
            EnterItemCode();
            if (MiscMissing == 1) {
                MiscMissing = 0;
                AddMode = add_mode;  // as in the left half
                CursorRow = i - 16;
                CursorCol = 54;
                RunFirst = i;
                if (!added_row) RunLast = LastSlot();
                break;
            }
            if (RunEnds()) return;
            PrintMarkerAt(CursorRow, CursorCol, true);
            if (!Entry.empty()) {
                row_done = true;
                break;
            }
            if (i == ItemCount || added_row || i >= MaxItems) return;
            ++i;
        }
        if (!row_done) continue;
        EnterPayment();
        if (RunEnds()) return;
        PrintMarkerAt(CursorRow, CursorCol, true);
        EnterFrequency();
        if (RunEnds()) return;
        SetColourPair(3);
        ClearRow(PromptRow);
        ClearRow(ContinueRow);
        if (StepSignal == 1) {
            StepSignal = 0;
        } else {
            EnterPaymentsInArrears();
            if (RunEnds()) return;
        }
        if (IsClosingCode(ItemCode[i])) {
            ItemCount = static_cast<std::int16_t>(i);
            return;
        }
        CursorCol = 54;
        CursorRow += 1;
        SetColourPair(3);
        ClearRow(PromptRow);
        ++i;
    }
    SetColourPair(4);
    ClearRow(StatusRow);
}

// Starts the creation run at the never-entered slot s where the drawing stopped.
void StartCreationRun(int s) {
    if (MenuChoice == 7 && s >= 2 && s <= 20) return;
    ShowStatusFor(s);
    if (s <= 19) {
        RunFirst = s;
        RunLast = 19;
        CursorRow = s + 3;
        CursorCol = 1;
        RunLeftBlock();
    } else {
        RunRightBlockFrom(s, false);
    }
}

// The row of one added item, after the short week question.
void EnterAddedRow() {
    if (!AskWeekOfMonthShortly()) {
        // The add ends before its code question: its signals must not reach the next screen,
        // where an add mode left on would leave an Enter-only code on the wrong row.
        AddMode = 0;
        StepSignal = 0;
        return;
    }
    CurrentItem = ResumeItem;
    if (!SlotInRange(CurrentItem)) return;
    if (StepSignal == 1 && CurrentItem <= 19) {
        ShowStatusFor(CurrentItem);
        RunFirst = CurrentItem;
        RunLast = CurrentItem;
        CursorRow = CurrentItem + 3;
        CursorCol = 1;
        StepSignal = 0;
        RunLeftBlock();
    } else {
        RunRightBlockFrom(CurrentItem, true);
    }
}

}  // namespace

int ItemRowOf(int i) {
    return i <= 19 ? i + 3 : i - 16;
}

void DrawItemRow(int i) {
    if (!SlotInRange(i)) return;
    SetColourPair(2);
    if (i <= 19) {
        MoveCursor(ItemRowOf(i), 1);
        PrintMasked("##", i);
        PrintText(" ");
        PrintMasked("\\   \\", ItemCode[i]);
        PrintText(" ");
        PrintMasked(".###", ItemTerms[i][1]);
        PrintText(" ");
        PrintMasked("###.##", ItemTerms[i][2]);
        PrintText(" ");
        PrintMasked("#######.##", ItemAmounts[i][5]);
        PrintText(" ");
        PrintMasked("#####.##", ItemAmounts[i][1]);
        PrintText(" ");
        PrintText(ItemFreq[i]);
        PrintText(" ");
        PrintMasked("######.##", ItemAmounts[i][6]);
        PrintLine("");
    } else {
        MoveCursor(ItemRowOf(i), 53);
        PrintMasked("###", i);
        PrintText(" ");
        PrintMasked("\\   \\", ItemCode[i]);
        PrintText(" ");
        PrintMasked("#####.##", ItemAmounts[i][1]);
        PrintText(" ");
        PrintText(ItemFreq[i]);
        PrintText(" ");
        PrintMasked("####.##", ItemAmounts[i][6]);
    }
}

int DrawBudgetSheet() {
    ClearScreen();
    SetColourPair(2);
    MoveCursor(1, 1);
    TabTo(35);
    PrintText("-");
    PrintText(" BUDGET ");
    PrintText("-");
    PrintText(std::string(27, ' '));
    PrintLine(TodayText);
    MoveCursor(2, 1);
    PrintText("#  CODE   INT  ESCROW   BALANCE  PAYMENT FRQ ARREARS  ");
    if (ItemCount > 19) {
        PrintText("#  CODE  PAYMENT FRQ ARRS ");
        MoveCursor(3, 1);
        PrintText(std::string(80, '~'));
    } else {
        MoveCursor(3, 1);
        PrintLine(std::string(52, '~'));
    }
    const int last = LastSlot();
    for (int i = 1; i <= std::min(last, 19); ++i) {
        if (IsBlankSlot(i)) return i;
        DrawItemRow(i);
    }
    if (last <= 19) return 0;
    for (int i = 20; i <= last; ++i) {
        if (IsBlankSlot(i)) return i;
        DrawItemRow(i);
    }
    return 0;
}

namespace {

// A run ended with D, or by a code left empty (the added item's, or the last slot's), leaves the
// field marker of its last question; the sheet then stays on the screen under the questions
// that follow (and under the correction grid, which shows a marker of its own), so the marker
// is taken away. A marker column holds no value of a drawn row, and the balance marker's first
// place was covered by the marker already.
void TakeAwayMarkerAtRunEnd() {
    if (AbortToMenu != 0 || !(Entry.empty() || AnswerIs(Entry, "Dd"))) return;
    if (CursorRow < 4 || CursorRow > 22 || CursorCol < 1 || CursorCol > 80) return;
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol);
    PrintText(" ");
}

}  // namespace

void ShowBudgetSheet() {
    // No change question is open when a budget screen starts. A Z inside the grid of "Any
    // changes? (Y/N)" left AskAgain at 2, which would keep the first row's help away from a
    // new budget and give the grid opened by E the status line of a correction.
    AskAgain = 0;
    if (StepSignal == 0) {
        SetColourPair(2);
        ClearScreen();
    }
    if (MenuChoice == 7 && (StepSignal == 1 || StepSignal == 2)) {
        EnterAddedRow();
        TakeAwayMarkerAtRunEnd();
        return;
    }
    StepSignal = 0;
    if (MenuChoice == 1 && !AskTimePayCount()) return;
    if ((MenuChoice == 1 || MenuChoice == 2) && !AskWeekOfMonthFully()) return;
    const int s = DrawBudgetSheet();
    if (s == 0) return;
    StartCreationRun(s);
    TakeAwayMarkerAtRunEnd();
}

}  // namespace purs
