#include "items/add_delete.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/budget_sheet.h"
#include "items/entry_command.h"
#include "items/sheet_fields.h"
#include "store/budget_model.h"
#include "store/weekly_figure.h"

namespace purs {
namespace {

// The counts as the add and the delete work with them. A data file may hold any numbers; no
// slot outside 1..38 is ever read or written.
int SlotsInUse() {
    return std::clamp<int>(ItemCount, 0, MaxItems);
}
int TimePaySlots() {
    return std::clamp<int>(TimePayCount, 0, MaxItems);
}

// A slot an add may give to the new item: a placeholder, and also a slot never entered, which
// carries the same code (a budget fresh from Zero all values has only such slots).
bool IsFreeSlot(int i) {
    return ItemCode[static_cast<size_t>(i)] == PlaceholderCode;
}

// The first free slot from..to (clamped to 1..38), or 0.
int FirstFreeSlot(int from, int to) {
    for (int i = std::max(from, 1); i <= std::min(to, MaxItems); ++i)
        if (IsFreeSlot(i)) return i;
    return 0;
}

// Copies one item from slot s to slot t; ItemMarks and ItemNotes belong to the slot number.
void CopyItem(int s, int t) {
    if (!IsItemSlot(s) || !IsItemSlot(t)) return;
    const auto from = static_cast<size_t>(s);
    const auto to = static_cast<size_t>(t);
    ItemFreq[to] = ItemFreq[from];
    ItemCode[to] = ItemCode[from];
    for (size_t j = 1; j <= TermColumns; ++j) ItemTerms[to][j] = ItemTerms[from][j];
    for (size_t j = 1; j <= WeeksOfMonth; ++j) WeekTable[to][j] = WeekTable[from][j];
    for (size_t j = 1; j <= AmountColumns; ++j) ItemAmounts[to][j] = ItemAmounts[from][j];
    for (size_t j = 1; j <= MonthsOfYear; ++j) DueMonths[to][j] = DueMonths[from][j];
}

// The slot handed to a new item starts as a clean placeholder. Its row asks only some fields
// (no rate, escrow or balance for an other item, no arrears for a W, I or "-" item, no month
// flags for a monthly one), and whatever it does not ask would otherwise be inherited silently
// from the item that left the slot or from the placeholder. Columns 3 and 4, the amounts kept
// for the sibling program, are cleared only when the slot holds a copy left behind by a move
// (the item took its own amounts along); a placeholder reused in place keeps them, since nothing
// else of this program discards them.
void ClearForNewItem(int n, bool copy_left_behind) {
    if (!IsItemSlot(n)) return;
    const auto i = static_cast<size_t>(n);
    ItemCode[i] = PlaceholderCode;
    ItemFreq[i] = "-";
    ItemTerms[i][TermRate] = ItemTerms[i][TermEscrow] = 0;
    for (size_t j : {1u, 2u, 5u, 6u}) ItemAmounts[i][j] = 0;
    if (copy_left_behind) ItemAmounts[i][AmountEnvelope] = ItemAmounts[i][AmountSpare] = 0;
    for (size_t j = 1; j <= WeeksOfMonth; ++j) WeekTable[i][j] = 0;
    for (size_t j = 1; j <= MonthsOfYear; ++j) DueMonths[i][j] = 0;
}

// After items moved, the whole sheet is drawn again. Only the drawing: a creation run started
// here would ask other rows and end the add before the new item's code.
void RedrawSheet() {
    StepSignal = 0;
    SetColourPair(2);
    DrawBudgetSheet();
}

// The two rows of the no-room message, then any key. The time-payment and the other-item forms
// break the last words differently but read the same.
void ShowNoRoom(const char* tail, const char* last_words) {
    SetColourPair(3);
    ClearRow(PromptRow);
    ClearRow(ContinueRow);
    MoveCursor(PromptRow, 1);
    PrintText("There is no room for a new item. You may want to combine with ");
    MoveCursor(ContinueRow, 1);
    PrintText(tail);
    PrintText(last_words);
    WaitKey();
}

std::int16_t Count(int value) {
    return static_cast<std::int16_t>(value);
}

// The delete question with the number of items in the plain number form.
void AskDeleteNumber(int last) {
    SetColourPair(3);
    ClearRow(ContinueRow);  // what a long answer ran on into at the previous asking
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText("Enter # of Budget-item you wish to delete.(1-");
    PrintNumber(last);
    PrintText(") (Z=Menu)");
    Entry = ReadLine();
}

void ShowDeleteRange(int last) {
    SetColourPair(3);
    ClearRow(ContinueRow);
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText("Your entry, " + Entry + ", is not within range of 1 to ");
    PrintNumber(last);
    PrintText(" Press any key.");
    StepSignal = 1;
    WaitKey();
}

// Slot n becomes a placeholder: exactly these fields are cleared; AmountSpare, ItemMarks and
// ItemNotes stay.
void MakeDeletedPlaceholder(int n) {
    const auto i = static_cast<size_t>(n);
    ItemCode[i] = PlaceholderCode;
    ItemTerms[i][TermRate] = ItemTerms[i][TermEscrow] = 0;
    for (const int j : {AmountBalance, AmountPayment, AmountWeekly, AmountEnvelope, AmountArrears})
        ItemAmounts[i][j] = 0;
    ItemFreq[i] = "-";
    for (int j = 1; j <= BudgetWeeksOfMonth; ++j) WeekTable[i][j] = 0;
    for (size_t j = 1; j <= MonthsOfYear; ++j) DueMonths[i][j] = 0;
}

void BlankDeletedRow(int n) {
    SetColourPair(2);
    if (n <= LeftHalfSlots) {
        CursorRow = ItemRowOf(n);
        CursorCol = CodeCol;
        MoveCursor(CursorRow, CursorCol);
        PrintText(std::string(49, ' '));
    } else {
        CursorRow = ItemRowOf(n);
        CursorCol = RightCodeCol;
        MoveCursor(CursorRow, CursorCol);
        PrintText(std::string(24, ' '));
    }
}

}  // namespace

void AddItem() {
    StepSignal = 0;
    SetColourPair(3);
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText("Is new item a Time-Payment account? (Y/N) (Z=Menu)");
    WaitYesNo();
    Entry = KeyIn;
    HandleEntryCommand();
    if (AbortToMenu != 0) {
        AddMode = 0;
        return;
    }
    if (AnswerIs(KeyIn, "Nn"))
        AddOtherItem();
    else
        AddTimePaymentItem();
    // PositionNewItem is the only way StepSignal becomes 1 or 2 here: 0 means no room.
    if (StepSignal == 0) AddMode = 0;
}

void AddTimePaymentItem() {
    const int count = SlotsInUse();
    const int accounts = TimePaySlots();
    if (const int s = FirstFreeSlot(1, accounts); s != 0) {
        ClearForNewItem(s, false);
        PositionNewItem(s);
        return;
    }
    if (const int s = FirstFreeSlot(accounts + 1, count); s != 0) {
        const int slot = accounts + 1;
        TimePayCount = Count(slot);
        MoveItemsDown(slot, s - 1, s);
        ClearForNewItem(slot, s > slot);
        RedrawSheet();
        PositionNewItem(slot);
        return;
    }
    if (count <= MaxItems - 1 && accounts + 1 <= MaxItems) {
        const int n = count;
        const int slot = accounts + 1;
        ItemCount = Count(n + 1);
        TimePayCount = Count(slot);
        MoveItemsDown(slot, n, n + 1);
        ClearForNewItem(slot, true);
        RedrawSheet();
        PositionNewItem(slot);
        return;
    }
    ShowNoRoom("another item, or delete an item. To continue, ", "press any key.");
}

void AddOtherItem() {
    const int count = SlotsInUse();
    const int accounts = TimePaySlots();
    if (const int s = FirstFreeSlot(accounts + 1, count); s != 0) {
        ClearForNewItem(s, false);
        PositionNewItem(s);
        return;
    }
    if (count <= MaxItems - 1) {
        // With no item at all there is no closing item to move: the new one takes slot 1.
        const int n = std::max(count, 1);
        ItemCount = Count(count + 1);
        MoveItemsDown(n, count, n + 1);
        ClearForNewItem(n, true);
        RedrawSheet();
        PositionNewItem(n);
        return;
    }
    const int e = FirstFreeSlot(1, accounts);
    if (e != 0 && e < accounts) {
        const int t = accounts;
        MoveItemsUp(e + 1, t, e);
        TimePayCount = Count(t - 1);
        ClearForNewItem(t, true);
        RedrawSheet();
        PositionNewItem(t);
        return;
    }
    if (e != 0) {
        TimePayCount = Count(accounts - 1);
        ClearForNewItem(e, false);
        PositionNewItem(e);
        return;
    }
    ShowNoRoom("another item, or delete an item. To continue, press ", "any key.");
}

void MoveItemsDown(int l, int h, int d) {
    for (int s = h; s >= l; --s, --d) CopyItem(s, d);
}

void MoveItemsUp(int l, int h, int d) {
    for (int s = l; s <= h; ++s, ++d) CopyItem(s, d);
}

void PositionNewItem(int n) {
    if (!IsItemSlot(n)) return;
    ResumeItem = n;
    SetColourPair(2);
    if (n <= LeftHalfSlots) {
        CursorRow = ItemRowOf(n);
        CursorCol = CodeCol + 1;  // the row wiped from its code on; its number stays
        MoveCursor(CursorRow, CursorCol);
        PrintText(std::string(49, ' '));
        StepSignal = 1;
    } else {
        CursorRow = ItemRowOf(n);
        CursorCol = RightNumberCol;
        MoveCursor(CursorRow, RightNumberCol);
        PrintText(std::string(27, ' '));
        StepSignal = 2;
    }
}

void DeleteItem() {
    // The range and the last item are those of the slots that exist, whatever ItemCount a data
    // file holds.
    const int last = SlotsInUse();
    do {
        StepSignal = 0;
        AskDeleteNumber(last);
        CheckNumberEntry();
        HandleEntryCommand();
        if (AbortToMenu != 0) return;
        const int n = RoundToInteger(NumberValue(Entry));
        if (n < 1 || n > last) ShowDeleteRange(last);
        if (StepSignal != 0) continue;
        // The deleted item's envelope passes to the last item. Deleting the last item
        // itself keeps the amount in its slot: adding it to itself and then clearing the slot
        // would lose it.
        const auto i = static_cast<size_t>(n);
        const float kept = ItemAmounts[i][AmountEnvelope];
        if (n != last) ItemAmounts[static_cast<size_t>(last)][AmountEnvelope] += kept;
        MakeDeletedPlaceholder(n);
        if (n == last) ItemAmounts[i][AmountEnvelope] = kept;
        BlankDeletedRow(n);
    } while (StepSignal != 0);
}

}  // namespace purs
