#include "items/item_editors.h"

#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/entry_command.h"
#include "items/frequency_entry.h"
#include "items/help_screens.h"
#include "items/row_fields.h"
#include "items/sheet_fields.h"
#include "items/status_texts.h"
#include "store/budget_model.h"
#include "store/item_figures.h"

namespace purs {

namespace {

const std::string CodeQuestion = "Enter code (5 letters or less). If none, press <ENTER>.";
const std::string RateQuestion = "Enter ANNUAL Interest Rate (Format `.000').If none, enter '0' ";
const std::string EscrowQuestion = "Enter  Escrow (ENTER '0' IF NONE)";
const std::string BalanceQuestion = "Enter Balance (Omit '$') ";
const std::string PaymentQuestion = "Enter payment required when due. ";

// The left-half row on CursorRow belongs to a time-payment account.
bool OnTimePaymentRow() {
    return LeftSlotOnRow(CursorRow) <= TimePayCount;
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
    if (!HoldsDoubleQuote(Entry)) return false;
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
    if (AnswerIs(KeyIn, "Yy")) return false;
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
    if (i <= LeftHalfSlots) {
        if (OnTimePaymentRow()) {
            ItemTerms[i][TermRate] = 0;
            PrintValueAt(CursorRow, RateCol + 1, FieldMask(RateCol), 0);
            ItemTerms[i][TermEscrow] = 0;
            PrintValueAt(CursorRow, EscrowCol + 1, FieldMask(EscrowCol), 0);
        }
        ItemAmounts[i][AmountBalance] = 0;
        PrintValueAt(CursorRow, BalanceCol + 1, FieldMask(BalanceCol), 0);
        ItemAmounts[i][AmountPayment] = 0;
        ItemAmounts[i][AmountWeekly] = 0;
        PrintValueAt(CursorRow, PaymentCol + 1, FieldMask(PaymentCol), 0);
        MoveCursor(CursorRow, FrequencyCol + 1);
    } else {
        ItemAmounts[i][AmountPayment] = 0;
        ItemAmounts[i][AmountWeekly] = 0;
        PrintValueAt(CursorRow, RightPaymentCol + 1, FieldMask(RightPaymentCol), 0);
        MoveCursor(CursorRow, RightFrequencyCol + 1);
    }
    PrintText("-");
    ItemFreq[i] = "-";
}

// Moves to the code field of the next item and prints its number; from item 19 that is item
// 20 at the top of the right half. The last slot has no next row and stays where it is.
void MoveToNextCode(int i) {
    SetColourPair(2);
    if (i <= LeftHalfSlots) {
        if (CursorRow >= LastSheetRow) {
            CursorRow = FirstSheetRow;
            PrintValueAt(CursorRow, RightNumberCol, "##", FirstRightSlot);
            CursorCol = RightCodeCol;
        } else {
            CursorRow += 1;
            PrintValueAt(CursorRow, LeftNumberCol, "##", LeftSlotOnRow(CursorRow));
            CursorCol = CodeCol;
        }
    } else if (i < MaxItems && CursorRow < LastSheetRow) {
        CursorRow += 1;
        PrintValueAt(CursorRow, RightNumberCol, "##", RightSlotOnRow(CursorRow));
        CursorCol = RightCodeCol;
    }
}

}  // namespace

void EnterItemCode() {
    const int i = CurrentItem;
    if (!IsItemSlot(i)) {
        AddMode = 0;
        return;
    }
    for (;;) {
        if (i <= LeftHalfSlots && LeftSlotOnRow(CursorRow) >= TimePayCount + 1) {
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
        // On to the rate of a time-payment account, the payment of any other item.
        CursorCol += RateCol - CodeCol;
        if (CursorCol < RightPaymentCol && LeftSlotOnRow(CursorRow) > TimePayCount)
            CursorCol = PaymentCol;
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
    if (!IsItemSlot(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(RateQuestion, false, true, value)) return;
    ItemTerms[CurrentItem][TermRate] = value;
    ShowStoredValue(FieldMask(RateCol), value);
    MoveToField(EscrowCol);
}

void EnterEscrow() {
    if (!IsItemSlot(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(EscrowQuestion, false, false, value)) return;
    ItemTerms[CurrentItem][TermEscrow] = value;
    ShowStoredValue(FieldMask(EscrowCol), value);
    MoveToField(BalanceCol);
}

void EnterBalance() {
    if (!IsItemSlot(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(BalanceQuestion, false, false, value)) return;
    ItemAmounts[CurrentItem][AmountBalance] = value;
    ShowStoredValue(FieldMask(BalanceCol), value);
    MoveToField(PaymentCol);
}

void EnterPayment() {
    if (!IsItemSlot(CurrentItem)) return;
    float value = 0;
    if (!AskFieldNumber(PaymentQuestion, true, false, value)) return;
    ItemAmounts[CurrentItem][AmountPayment] = value;
    ShowStoredValue(FieldMask(PaymentCol), value);
    // The payment always moves on to the frequency, also in a one-field correction, because
    // the weekly amount and the arrears depend on it.
    CursorCol += FrequencyCol - PaymentCol;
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
