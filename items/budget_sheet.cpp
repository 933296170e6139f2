#include "items/budget_sheet.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/entry_command.h"
#include "items/frequency_entry.h"
#include "items/item_editors.h"
#include "items/row_fields.h"
#include "items/sheet_fields.h"
#include "items/status_texts.h"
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
        if (AnswerIs(KeyIn, "Hh")) continue;  // the explanation again
        Entry = KeyIn;
        HandleEntryCommand();
        if (AbortToMenu != 0) return false;
        const double value = NumberValue(KeyIn);
        if (value >= 1 && value <= WeeksOfMonth) {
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

// What the creation run does differently in each half of the sheet. The left half holds the
// time-payment accounts: their terms are asked, the status line follows the kind of each row,
// and the run goes on into the right half. The right half's questions are cleared after the
// frequency and after each row, and its status line once the run is through.
struct SheetHalf {
    int number_col;  // where a row's item number goes; a restarted row starts there
    int code_col;    // the code's marker column
    bool holds_time_payments;
};
constexpr SheetHalf LeftHalf{LeftNumberCol, CodeCol, true};
constexpr SheetHalf RightHalf{RightNumberCol, RightCodeCol, false};

void RunHalf(const SheetHalf& half, bool one_row);

// The right-half run from slot s: to ItemCount, or only the one added row.
void RunRightHalfFrom(int s, bool added_row) {
    if (!IsItemSlot(s) || s <= LeftHalfSlots) return;
    CursorRow = ItemRowOf(s);
    CursorCol = RightNumberCol;
    RunFirst = s;
    RunLast = added_row ? s : LastSlot();
    StepSignal = 0;
    RunHalf(RightHalf, added_row);
}

enum class CodeOutcome { Entered, AskedAgain, RunOver };

// The code of slot i and, while codes are left empty, of the slots after it (i moves on with
// them). AskedAgain: the closing item was missing at a D, the row starts again at i.
CodeOutcome AskRowCode(const SheetHalf& half, bool one_row, int& i) {
    const int add_mode = AddMode;
    for (;;) {
        CurrentItem = i;
        EnterItemCode();
        if (MiscMissing == 1) {
            MiscMissing = 0;
            // The code question lowered the add mode on its way out; the restarted row is
            // still the added item's, whose Enter-only code must end the entry on its own row
            // rather than move on to the next item's code.
            AddMode = add_mode;
            if (half.holds_time_payments) {
                ShowStatusFor(i);
                if (i > LeftHalfSlots) {
                    RunRightHalfFrom(i, false);
                    return CodeOutcome::RunOver;
                }
                RunLast = LeftHalfSlots;
            } else if (!one_row) {
                RunLast = LastSlot();
            }
            CursorRow = ItemRowOf(i);
            CursorCol = half.number_col;
            return CodeOutcome::AskedAgain;
        }
        if (RunEnds()) return CodeOutcome::RunOver;
        PrintMarkerAt(CursorRow, CursorCol, true);
        SetColourPair(2);
        if (!Entry.empty()) return CodeOutcome::Entered;
        if (i == ItemCount || one_row || i >= MaxItems) return CodeOutcome::RunOver;
        ++i;
    }
}

// The rate, escrow and balance of a time-payment row; any other row of the left half goes on
// at its payment. False when the run ends.
bool AskTerms(int i) {
    if (i > LeftHalfSlots) return true;  // item 20, reached from item 19 by an empty code
    if (LeftSlotOnRow(CursorRow) > TimePayCount) {
        CursorCol = PaymentCol;
        PrintMarkerAt(CursorRow, CursorCol, true);
        return true;
    }
    EnterInterestRate();
    if (RunEnds()) return false;
    EnterEscrow();
    if (RunEnds()) return false;
    EnterBalance();
    return !RunEnds();
}

void ClearQuestionRows() {
    SetColourPair(3);
    ClearRow(PromptRow);
    ClearRow(ContinueRow);
}

// The creation run of one half from RunFirst to RunLast, with CursorRow on RunFirst's row:
// each row's code, terms, payment, frequency (the weekly amount) and payments in arrears.
// one_row: the run ends after a single row (the added item's). An Enter-only code on item 19
// carries the left run into item 20, whose row is finished by it.
void RunHalf(const SheetHalf& half, bool one_row) {
    const bool left = half.holds_time_payments;
    int i = RunFirst;
    while (i <= RunLast && IsItemSlot(i)) {
        CurrentItem = i;
        if (left && i > TimePayCount) ShowStatusFor(i);
        PrintItemNumber(CursorRow, half.number_col, i);
        CursorCol = half.code_col;
        if (!left) PrintMarkerAt(CursorRow, CursorCol, true);
        const CodeOutcome code = AskRowCode(half, one_row, i);
        if (code == CodeOutcome::RunOver) return;
        if (code == CodeOutcome::AskedAgain) continue;  // from its number
        if (left && !AskTerms(i)) return;
        EnterPayment();
        if (RunEnds()) return;
        if (!left) PrintMarkerAt(CursorRow, CursorCol, true);
        EnterFrequency();
        if (RunEnds()) return;
        if (!left) ClearQuestionRows();
        if (StepSignal == 1) {
            StepSignal = 0;
        } else {
            EnterPaymentsInArrears();
            if (RunEnds()) return;
        }
        if (left && one_row) return;
        if (IsClosingCode(ItemCode[i])) {
            ItemCount = static_cast<std::int16_t>(i);
            return;
        }
        CursorCol = half.number_col;
        CursorRow += 1;
        if (!left) {
            SetColourPair(3);
            ClearRow(PromptRow);
        }
        ++i;
    }
    if (!left) {
        SetColourPair(4);
        ClearRow(StatusRow);
        return;
    }
    for (int s = LeftHalfSlots + 1; s <= LastSlot(); ++s) {
        if (IsBlankSlot(s)) {
            RunRightHalfFrom(s, false);
            return;
        }
    }
}

// Starts the creation run at the never-entered slot s where the drawing stopped.
void StartCreationRun(int s) {
    if (MenuChoice == 7 && s >= 2 && s <= FirstRightSlot) return;
    ShowStatusFor(s);
    if (s <= LeftHalfSlots) {
        RunFirst = s;
        RunLast = LeftHalfSlots;
        CursorRow = ItemRowOf(s);
        CursorCol = LeftNumberCol;
        RunHalf(LeftHalf, MenuChoice == 7);
    } else {
        RunRightHalfFrom(s, false);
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
    if (!IsItemSlot(CurrentItem)) return;
    if (StepSignal == 1 && CurrentItem <= LeftHalfSlots) {
        ShowStatusFor(CurrentItem);
        RunFirst = CurrentItem;
        RunLast = CurrentItem;
        CursorRow = ItemRowOf(CurrentItem);
        CursorCol = LeftNumberCol;
        StepSignal = 0;
        RunHalf(LeftHalf, MenuChoice == 7);
    } else {
        RunRightHalfFrom(CurrentItem, true);
    }
}

}  // namespace

void DrawItemRow(int i) {
    if (!IsItemSlot(i)) return;
    SetColourPair(2);
    if (i <= LeftHalfSlots) {
        MoveCursor(ItemRowOf(i), LeftNumberCol);
        PrintMasked("##", i);
        PrintText(" ");
        PrintMasked(FieldMask(CodeCol), ItemCode[i]);
        PrintText(" ");
        PrintMasked(FieldMask(RateCol), ItemTerms[i][TermRate]);
        PrintText(" ");
        PrintMasked(FieldMask(EscrowCol), ItemTerms[i][TermEscrow]);
        PrintText(" ");
        // The balance is drawn one place wider than it is entered, from its marker column.
        PrintMasked("#######.##", ItemAmounts[i][AmountBalance]);
        PrintText(" ");
        PrintMasked(FieldMask(PaymentCol), ItemAmounts[i][AmountPayment]);
        PrintText(" ");
        PrintText(ItemFreq[i]);
        PrintText(" ");
        PrintMasked(FieldMask(ArrearsCol), ItemAmounts[i][AmountArrears]);
        PrintLine("");
    } else {
        MoveCursor(ItemRowOf(i), RightNumberCol - 1);
        PrintMasked("###", i);
        PrintText(" ");
        PrintMasked(FieldMask(RightCodeCol), ItemCode[i]);
        PrintText(" ");
        PrintMasked(FieldMask(RightPaymentCol), ItemAmounts[i][AmountPayment]);
        PrintText(" ");
        PrintText(ItemFreq[i]);
        PrintText(" ");
        PrintMasked(FieldMask(RightArrearsCol), ItemAmounts[i][AmountArrears]);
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
    if (ItemCount > LeftHalfSlots) {
        PrintText("#  CODE  PAYMENT FRQ ARRS ");
        MoveCursor(3, 1);
        PrintText(std::string(80, '~'));
    } else {
        MoveCursor(3, 1);
        PrintLine(std::string(52, '~'));
    }
    const int last = LastSlot();
    for (int i = 1; i <= std::min(last, LeftHalfSlots); ++i) {
        if (IsBlankSlot(i)) return i;
        DrawItemRow(i);
    }
    if (last <= LeftHalfSlots) return 0;
    for (int i = FirstRightSlot; i <= last; ++i) {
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
    if (CursorRow < FirstSheetRow || CursorRow > LastSheetRow || CursorCol < 1 || CursorCol > 80)
        return;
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
