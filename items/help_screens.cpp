#include "items/help_screens.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/row_fields.h"
#include "items/sheet_fields.h"
#include "store/budget_model.h"

namespace purs {

namespace {

// Rows not given here are empty views, which PrintHelpText skips. A row has room for 63
// characters, columns 11 to 73, before it runs past the box.
constexpr HelpText RateText = {
    "The Interest rate is usually stated on your monthly",
    "statements. Be sure you enter the ANNUAL rate and not",
    "the monthly rate. A 16% rate is entered as .16; a",
    " 13.9% rate is entered as .139.",
};
constexpr HelpText EscrowText = {
    "The escrow of a mortgage account is an amount charged",
    "by the bank for the payment of insurance and/or taxes",
    "for you. It is usually found on your monthly statement.",
    "If there is no escrow charge, enter '0'.",
};
constexpr HelpText BalanceText = {
    "The balance of this account can usually be found on your",
    "last monthly statement. Each time you make a payment, the",
    "program calculates your interest, and deducts it and your",
    "escrow, if any, from your payment. The balance is then",
    "calculated. This is all done in the PURSLY program.",
};
constexpr HelpText PaymentText = {
    "If you make your payments monthly, enter the monthly",
    "payment; if quarterly, enter your quarterly payment;",
    "etc. The program will convert this figure to a weekly",
    "budget figure which will show in the PURSLY program.",
};
constexpr HelpText FrequencyText = {
    "Frq stands for frequency of payment. If you make your",
    "payment monthly, enter M; if quarterly, enter Q; if semi-",
    "annually, enter S; if annually, enter A; if weekly (like",
    "Groceries), enter W. Some things you may wish to budget",
    "for have an indefinite due date, like clothes. Enter I.",
    "The last account must be 'Misc'. Designate this as a W.",
};
constexpr HelpText PaymentsInArrearsText = {
    "The current arrears value (above) is the arrears just ",
    "for the current month. If you are behind, say one pay-",
    "ment, then your total arrears is the above arrears plus",
    "one full payment. Note that the question asks how many",
    "PAYMENTS behind are you. If none, enter '0'. Don't be",
    "discouraged by high arrears. You'll whittle them down!",
};
// The last row asks for a key because ShowArrearsExplanation waits for one before it turns to the
// second page.
constexpr HelpText ArrearsPageOne = {
    "Ideally, when starting a budget, one has the money to bring",
    "it up to date. However, this is seldom the case. So this",
    "program keeps track of the up-to-date status of each account",
    "by calculating its ARREARS. When the arrears is 0, the ac-",
    "count is up to date.In your sessions, wise use of leftover",
    "money will whittle the arrears down to 0. Press any key.",
};
// The last row is the question that the Y/N wait after this page answers.
constexpr HelpText ArrearsPageTwo = {
    "By being told in which week the account is due, the program ",
    "refers to a table which tells how many weeks behind the account",
    "is. It then calculates the account arrears, and prints it under",
    "ARREARS. Consider the 1st to the 8th, the 1st week; the 8th",
    "to the 14th, the 2nd; the 14th to the 21st, the 3rd week;",
    "and the rest of the month, the 4th week. Reread? (Y/n)",
};

// The code text names the time-payment accounts, so it is made when shown.
HelpText CodeText(std::string& accounts_row) {
    // The fixed words take 59 characters, which leaves four for the number before the row outgrows
    // the box.
    accounts_row = "Time-Payment accts first (Accts 1 to " + FormatNumber(TimePayCount) +
                   "). New accounts may be";
    // The fifth row is a view into accounts_row, not a copy. The caller's string must therefore
    // outlive the returned text and stay unchanged until it is printed.
    return {
        "CODE means the abbreviated name of this account, limited to 5",
        "characters. IT IS REQUIRED THAT THE NAME OF YOUR LAST ACCOUNT",
        "BE 'MISC' (spelled M I S C...jot down a reminder). A Fleet Bank",
        "Mortgage could be 'Flmtg'; Master Card, 'Mstcd', etc. Enter the",
        accounts_row,
        "added later (option 'Add/Delete), not to exceed 38 accounts.",
    };
}

// The white box over rows 13 to 19 with its shadow on the left and at the bottom.
void DrawHelpBox() {
    // At 64 blanks from column 10 the box reaches column 73.
    const std::string box(64, ' ');
    SetColours(0, 7);
    MoveCursor(13, 10);
    PrintLine(box);
    // The shadow fills columns 8 and 9 and starts one row below the top, which makes the box look
    // raised. The colours switch twice per row, since shadow and box share the line.
    for (int row = 14; row <= 18; ++row) {
        MoveCursor(row, 8);
        SetBackground(0);
        PrintText("  ");
        SetColours(0, 7);
        PrintLine(box);
    }
    // The bottom shadow has the same width but starts two columns further left, so it ends in
    // column 71.
    MoveCursor(19, 8);
    SetBackground(0);
    PrintText(box);
    // The help text is printed next and takes whatever colours are set, so those of the box must
    // be back in force.
    SetColours(0, 7);
}

void PrintHelpText(const HelpText& text) {
    for (size_t row = 0; row < text.size(); ++row) {
        if (text[row].empty()) continue;
        // Index 0 lands on screen row 13 and index 5 on row 18, the last white row.
        MoveCursor(13 + static_cast<int>(row), 11);
        PrintText(text[row]);
    }
}

// The two-page arrears explanation, reread as often as the user asks.
void ShowArrearsExplanation() {
    // The first page relies on a box that is already drawn: by ShowHelp on the first round, and by
    // the reread branch on later ones.
    for (;;) {
        PrintHelpText(ArrearsPageOne);
        WaitKey();
        ClearLowerRows();
        // Printing does not blank the rest of a row, so a new box is needed to remove the first
        // page before the shorter rows of the second.
        DrawHelpBox();
        PrintHelpText(ArrearsPageTwo);
        WaitYesNo();
        // Only Y repeats the explanation; with another answer the lower rows are cleared and the
        // loop ends.
        if (AnswerIs(KeyIn, "Yy")) {
            DrawHelpBox();
            continue;
        }
        ClearLowerRows();
        return;
    }
}

// The due date and arrears of a right-half row mean the same as on the left, so they get the
// same explanation, as every field of the right half does.
void ShowFieldHelp(FieldHelp help) {
    // Declared outside the switch so that the string behind the code text is still alive while it
    // is printed.
    std::string accounts_row;
    switch (help) {
        case FieldHelp::Code:
            PrintHelpText(CodeText(accounts_row));
            break;
        case FieldHelp::Rate:
            PrintHelpText(RateText);
            break;
        case FieldHelp::Escrow:
            PrintHelpText(EscrowText);
            break;
        case FieldHelp::Balance:
            PrintHelpText(BalanceText);
            break;
        case FieldHelp::Payment:
            PrintHelpText(PaymentText);
            break;
        case FieldHelp::Frequency:
            PrintHelpText(FrequencyText);
            break;
        case FieldHelp::Arrears:
            ShowArrearsExplanation();
            break;
        case FieldHelp::PaymentsInArrears:
            PrintHelpText(PaymentsInArrearsText);
            break;
    }
}

// The end of the help on request: the box stands until a key, then the saved screen is back.
void WaitAndRestore() {
    SetColourPair(3);
    ClearRow(PromptRow);
    ClearRow(ContinueRow);
    MoveCursor(PromptRow, 1);
    PrintText("To continue, press any key");
    SetColourPair(2);
    WaitKey();
    RestoreScreen();
}

}  // namespace

void ShowHelp() {
    const bool on_request = AnswerIs(Entry, "Hh");
    if (on_request)
        SaveScreen();
    else if (IncomeSavingsDone != 0 || AskAgain == 2)
        return;
    DrawHelpBox();
    const SheetField* field = SheetFieldAt(CursorCol);
    if (CursorCol == PaymentsInArrearsHelpCol)
        ShowFieldHelp(FieldHelp::PaymentsInArrears);
    else if (field != nullptr)
        ShowFieldHelp(field->help);
    if (on_request) WaitAndRestore();
}

void ShowHelpBox(const HelpText& text) {
    SaveScreen();
    DrawHelpBox();
    PrintHelpText(text);
    WaitAndRestore();
}

}  // namespace purs
