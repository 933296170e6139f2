#include "items/item_editors.h"

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "items/entry_command.h"
#include "items/frequency_entry.h"
#include "items/help_screens.h"
#include "items/row_fields.h"
#include "store/budget_model.h"

namespace purs {

namespace {

const std::string CodeQuestion = "Enter code (5 letters or less). If none, press <ENTER>.";
const std::string RateQuestion = "Enter ANNUAL Interest Rate (Format `.000').If none, enter '0' ";
const std::string EscrowQuestion = "Enter  Escrow (ENTER '0' IF NONE)";
const std::string BalanceQuestion = "Enter Balance (Omit '$') ";
const std::string PaymentQuestion = "Enter payment required when due. ";

// The left-half row on CursorRow belongs to a time-payment account.
bool OnTimePaymentRow() {
    return CursorRow - 3 <= TimePayCount;
}

// One number question of the row. Returns true with the typed value in `value` when it is to
// be stored; false after D (Entry "D"/"d") or Z (AbortToMenu set).
bool AskFieldNumber(const std::string& question, bool left_half_only, bool below_one,
                    float& value) {
    for (;;) {
        const bool first_row = FirstRowHelpApplies(left_half_only);
        if (first_row) ShowHelp();
        AskOnPromptRow(question);
        Entry = ReadLine();
        if (first_row) ClearLowerRows();
        CheckNumberEntry();
        if (StepSignal == 1) {
            StepSignal = 0;
            AskOnPromptRow("");
            continue;
        }
        if (below_one && NumberValue(Entry) >= 1) {
            StepSignal = 0;  // asked again silently, as after a refused entry
            continue;
        }
        HandleEntryCommand();
        if (AbortToMenu != 0) return false;
        if (AnswerIs(Entry, "EeHh")) continue;
        if (AnswerIs(Entry, "Dd")) return false;
        value = ToSingle(NumberValue(Entry));
        return true;
    }
}

// Pair 2: a space over the marker and the stored value right of it.
void ShowStoredValue(std::string_view mask, double value) {
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol);
    PrintText(" ");
    PrintValueAt(CursorRow, CursorCol + 1, mask, value);
}

// After a stored field: a one-field correction ends here, a row entry moves the marker on.
void MoveToField(int next_col) {
    if (CorrectingField == 1) {
        CorrectingField = 0;
        return;
    }
    CursorCol = next_col;
    PrintMarkerAt(CursorRow, CursorCol);
}

// Refuses an over-long code until "/" is pressed. Returns true when the code was refused.
bool RefuseLongCode() {
    if (Entry.size() <= 5) return false;
    AskOnPromptRow("Your entry, " + Entry + ", is over 5 characters. Press '/'");
    do {
        WaitKey();
    } while (KeyIn != "/");
    return true;
}

// A double quote would end the code early when the data file is read back (texts are written
// between quotes, unescaped), so such a code is refused like a wrong number.
bool RefuseQuotedCode() {
    if (Entry.find('"') == std::string::npos) return false;
    AskOnPromptRow("Your entry, " + Entry + " is in error. Press any key");
    WaitKey();
    return true;
}

// A closing code must be confirmed. Returns true when it was not, and the code is asked again.
bool RefuseUnconfirmedClosingCode() {
    if (!IsClosingCode(Entry)) return false;
    ItemCount = static_cast<std::int16_t>(CurrentItem);
    AskOnPromptRow("Is this your last Code entry? (Y/N)");
    WaitYesNo();
    if (KeyIn == "Y" || KeyIn == "y") return false;
    AskOnPromptRow("Please entitle your LAST account 'Misc'. To continue, press any key");
    WaitKey();
    ItemCount = MaxItems;
    return true;
}

// Enter alone: the slot becomes a placeholder, zeros shown in its amount columns.
void MakePlaceholder(int i) {
    ItemCode[i] = PlaceholderCode;
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol + 1);
    PrintText(PlaceholderCode);
    if (i <= 19) {
        if (OnTimePaymentRow()) {
            ItemTerms[i][1] = 0;
            PrintValueAt(CursorRow, 10, ".###", 0);
            ItemTerms[i][2] = 0;
            PrintValueAt(CursorRow, 15, "###.##", 0);
        }
        ItemAmounts[i][5] = 0;
        PrintValueAt(CursorRow, 23, "######.##", 0);
        ItemAmounts[i][1] = 0;
        ItemAmounts[i][2] = 0;
        PrintValueAt(CursorRow, 33, "#####.##", 0);
        MoveCursor(CursorRow, 42);
    } else {
        ItemAmounts[i][1] = 0;
        ItemAmounts[i][2] = 0;
        PrintValueAt(CursorRow, 63, "#####.##", 0);
        MoveCursor(CursorRow, 72);
    }
    PrintText("-");
    ItemFreq[i].assign(1, '-');  // assign: g++ 12 warns falsely (-Wrestrict) on = "-"
}

// Moves to the code field of the next item and prints its number; from item 19 that is item
// 20 at the top of the right half. The last slot has no next row and stays where it is.
void MoveToNextCode(int i) {
    SetColourPair(2);
    if (i <= 19) {
        if (CursorRow >= 22) {
            CursorRow = 4;
            PrintValueAt(CursorRow, 54, "##", 20);
            CursorCol = 56;
        } else {
            CursorRow += 1;
            PrintValueAt(CursorRow, 1, "##", CursorRow - 3);
            CursorCol = 3;
        }
    } else if (i < MaxItems && CursorRow < 22) {
        CursorRow += 1;
        PrintValueAt(CursorRow, 54, "##", CursorRow + 16);
        CursorCol = 56;
    }
}

}  // namespace

void EnterItemCode() {
    const int i = CurrentItem;
    if (!SlotInRange(i)) {
        AddMode = 0;
        return;
    }
    for (;;) {
        if (i <= 19 && CursorRow - 3 >= TimePayCount + 1) {
            SetColourPair(4);
            ClearRow(StatusRow);
            MoveCursor(StatusRow, 1);
            PrintText(StatusOtherItems);
        }
        PrintMarkerAt(CursorRow, CursorCol);
        const bool first_row = FirstRowHelpApplies(true);
        if (first_row) ShowHelp();
        AskOnPromptRow(CodeQuestion);
        ReadShortEntry();
        if (first_row) ClearLowerRows();
        if (RefuseLongCode() || RefuseQuotedCode() || RefuseUnconfirmedClosingCode()) continue;
        HandleEntryCommand();
        if (MiscMissing == 1 || AbortToMenu != 0 || AnswerIs(Entry, "Dd")) {
            AddMode = 0;
            return;
        }
        if (AnswerIs(Entry, "EeHh")) continue;
        break;
    }
    SetColourPair(2);
    MoveCursor(CursorRow, CursorCol);
    PrintText(" ");
    if (!Entry.empty()) {
        ItemCode[i] = Entry;
        PrintText(Entry);
        AddMode = 0;
        if (CorrectingField == 1) {
            CorrectingField = 0;
            return;
        }
        CursorCol += 6;
        if (CursorCol < 62 && CursorRow - 3 > TimePayCount) CursorCol = 32;
        return;
    }
    MakePlaceholder(i);
    if (AddMode == 1) {
        AddMode = 0;
        return;
    }
    MoveToNextCode(i);
    CorrectingField = 0;
}

void EnterInterestRate() {
    if (!SlotInRange(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(RateQuestion, false, true, value)) return;
    ItemTerms[CurrentItem][1] = value;
    ShowStoredValue(".###", value);
    MoveToField(14);
}

void EnterEscrow() {
    if (!SlotInRange(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(EscrowQuestion, false, false, value)) return;
    ItemTerms[CurrentItem][2] = value;
    ShowStoredValue("###.##", value);
    MoveToField(22);
}

void EnterBalance() {
    if (!SlotInRange(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(BalanceQuestion, false, false, value)) return;
    ItemAmounts[CurrentItem][5] = value;
    ShowStoredValue("######.##", value);
    MoveToField(32);
}

void EnterPayment() {
    if (!SlotInRange(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(PaymentQuestion, true, false, value)) return;
    ItemAmounts[CurrentItem][1] = value;
    ShowStoredValue("#####.##", value);
    // The payment always moves on to the frequency, also in a one-field correction, because
    // the weekly amount and the arrears depend on it.
    CursorCol += 9;
    PrintMarkerAt(CursorRow, CursorCol);
    AskOnPromptRow("");
    if (CorrectingField == 1) {
        SetColourPair(2);
        MoveCursor(CursorRow, CursorCol + 1);
        PrintText(" ");
        EnterFrequency();
    }
}

}  // namespace purs
