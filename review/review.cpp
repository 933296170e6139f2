#include "review/review.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/field_masks.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "store/budget_model.h"
#include "store/weekly_figure.h"
#include "term/screen.h"

namespace purs {

namespace {

// The review's own tilde rules (fixed texts, ready whatever ran before).
const std::string Rule6(6, '~');
const std::string Rule24(24, '~');

constexpr int ListCol = 24;
constexpr int SummaryRow = 20;
constexpr int SummaryCol = 61;
constexpr int FirstAnswerRow = 20;
constexpr int KeyLetterColour = 14;

// The advice under "You have budgeted $...": pieces printed one after another from row 6,
// each followed by a line end where marked. A piece that does not fit behind the one before
// starts a new row by the print rules, which is how the two indented continuations of the
// longer suggestions get rows of their own.
struct AdvicePiece {
    std::string_view text;
    bool line_end;
};
constexpr AdvicePiece AdvicePieces[] = {
    {"", true},
    {"Suggestions: ", true},
    {"    * Reduce some of the 'indefinite ", false},
    {"expense' items such as clothes, recrea-", true},
    {"      tion, miscellaneous. (menu option 2)", true},
    {"    * Eliminate budget items. (menu-option 5)", true},
    {"    * Adjust any estimated income-items. (menu-option 3)", true},
    {"    * If you have a time-payment item with a small balance, but a ", false},
    {"large ", false},
    {"      payment, consider refinancing the item.", true},
    {"    * Last resort, consider obtaining a 'consolidation' loan  to pay ", false},
    {"      off your debts, if the resulting payment is less than the total ", false},
    {"      payments now being made.", true},
    {"    * Pay off an account using your savings, if any.", true},
    {"", true},
};

// One entry of the list: number, code and weekly amount through the given amount mask.
void PrintListEntry(int item, std::string_view amount_mask) {
    PrintMasked("##", item);
    PrintText(" ");
    PrintMasked(CodeMask, ItemCode[item]);
    PrintText(" ");
    PrintMasked(amount_mask, ItemAmounts[item][AmountWeekly]);
}

// The list's three columns of ListRows items each; the third holds the rest.
constexpr int ListRows = 13;
// This item is listed with its payment taken as a monthly amount; its stored weekly amount is
// kept in its AmountSpare meanwhile and put back afterwards.
constexpr int ItemListedMonthly = 2;

void PrintWeeklyList() {
    auto& listed = ItemAmounts[ItemListedMonthly];
    listed[AmountSpare] = listed[AmountWeekly];
    listed[AmountWeekly] =
        static_cast<float>(CutToCents(listed[AmountPayment], BudgetWeeksOfMonth));
    for (int r = 1; r <= ListRows; ++r) {
        MoveCursor(CursorRow, ListCol);
        PrintListEntry(r, "###.##");
        PrintText(" ");
        PrintListEntry(r + ListRows, "###.##");
        if (r + 2 * ListRows <= MaxItems) {
            PrintText(" ");
            PrintListEntry(r + 2 * ListRows, AmountMask);
            ++CursorRow;
        }
    }
    listed[AmountWeekly] = listed[AmountSpare];
}

void DrawReview(float difference_shown) {
    CursorRow = 1;
    PrintAt(1, ListCol, 2, Rule51);
    PrintAt(1, 45, 5, " BUDGET ");
    PrintAt(2, ListCol, 2, "#  CODE  WEEKLY  #  CODE  WEEKLY  # ");
    PrintText(" CODE    WEEKLY");
    PrintAt(3, ListCol, Rule51);
    CursorRow = 4;
    PrintWeeklyList();
    PrintAt(16, 67, 2, Rule6);
    CursorRow = 17;
    PrintAt(17, 60, "Total");
    MoveCursor(17, 65);
    PrintMasked(AmountMask, TotalWeeklyExpenses());
    PrintAt(18, ListCol, Rule51);
    PrintAt(19, ListCol, Rule51);
    PrintAt(19, 45, 5, " Summary ");
    PrintAt(SummaryRow, 26, 2, "Total Income Minus Total Expenses =");
    SetColourPair(1);
    PrintMasked(AmountMask, difference_shown);
    PrintAt(21, ListCol, 2, Rule51);
    CursorRow = 21;
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "To continue, press any key");
    WaitKey();
}

// The key letters B and I in yellow on the ground of pair 2.
void PrintKeyLetter(std::string_view letter) {
    SetColours(KeyLetterColour, ColourPair[2].bg);
    PrintText(letter);
    SetColourPair(2);
}

void DrawAdvice() {
    SetColourPair(2);
    ClearScreen();
    PrintAt(3, 30, 5, "Welcome to Quandry Alley");
    MoveCursor(4, 30);
    SetColourPair(2);
    PrintLine(Rule24);
    PrintText("You have budgeted $");
    PrintMasked("####.##", OverBudgetDollars);
    PrintLine(" more than your income.");
    for (const AdvicePiece& piece : AdvicePieces) {
        if (piece.line_end) {
            PrintLine(piece.text);
        } else {
            PrintText(piece.text);
        }
    }
    PrintText("Do you wish to revise your ");
    PrintKeyLetter("B");
    PrintText("udget or ");
    PrintKeyLetter("I");
    PrintLine("ncome (B,I,(N)o)");
}

// Asks until the whole answer is one of B b I i N n; every refused answer stays on its row
// and the next "? " comes one row lower. The bottom row is never ended with a line end, so
// once the answers reach it the question is asked there again on a cleared row.
void AskRevision() {
    int row = FirstAnswerRow;
    for (;;) {
        if (row < ContinueRow) {
            MoveCursor(row, 1);
            Entry = AskLine("", true);
        } else {
            SetColourPair(2);
            ClearRow(ContinueRow);
            MoveCursor(ContinueRow, 1);
            Entry = AskLine("", false);
        }
        if (AnswerIs(Entry, "BbIiNn")) return;
        if (row < ContinueRow) ++row;
    }
}

void ShowFreeMoney() {
    SetColourPair(3);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, "The flashing figure is your Power. According to the budget ");
    PrintText("you have set up, ");
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "this is the only amount of your income ");
    PrintText("that is free to improve your ");
    ClearRow(ContinueRow);
    PrintAt(ContinueRow, 1, "financial status. May you use it wisely. Press any key ");
    PrintText("to continue.");
    WaitKey();
}

// Rows 23..25 cleared in the colours in force, the summary figure again in normal colours.
void CloseReview(float difference) {
    ClearRow(StatusRow);
    ClearRow(PromptRow);
    ClearRow(ContinueRow);
    SetColourPair(2);
    const int row = (CursorRow >= 2 && CursorRow <= Screen::Rows + 1) ? CursorRow - 1 : SummaryRow;
    MoveCursor(row, SummaryCol);
    PrintMasked(AmountMask, difference);
    SetColourPair(3);
    MoveCursor(PromptRow, 1);
}

}  // namespace

float TotalWeeklyExpenses() {
    float total = 0;
    for (int i = 1; i <= MaxItems; ++i) total += ItemAmounts[i][AmountWeekly];
    return total;
}

void BudgetReview() {
    DrawReview(TotalIncome - TotalWeeklyExpenses());
    const float difference = TotalIncome - TotalWeeklyExpenses();
    if (difference < 0) {
        SaveScreen();
        OverBudgetDollars = RoundToInteger(static_cast<double>(difference * -1.0f));
        DrawAdvice();
        AskRevision();
        if (AnswerIs(Entry, "Bb")) {
            RevisionRequest = 1;
            return;
        }
        if (AnswerIs(Entry, "Ii")) {
            RevisionRequest = 2;
            // Display Income and Savings revises no income: it goes on to the savings block,
            // so the answer brings the review back as N does instead of leaving the advice
            // under the block.
            if (MenuChoice != 4) return;
        }
        RestoreScreen();
    } else {
        ShowFreeMoney();
    }
    CloseReview(difference);
}

}  // namespace purs
