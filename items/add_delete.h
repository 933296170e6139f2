// Adding and deleting whole budget items. The list keeps its shape: time-payment accounts in
// slots 1..TimePayCount, the other items after them, the closing item in slot ItemCount, at most
// 38 slots, placeholders ("-----") anywhere inside. ItemMarks and ItemNotes stay with the slot
// number whenever items move.
#pragma once

namespace purs {

// Asks whether the new item is a time-payment account and finds or makes its slot. On return
// either AbortToMenu is set (Z), or the no-room message was shown and nothing changed, or
// ResumeItem holds the new slot with its row blank and StepSignal 1 (left half) or 2 (right
// half) for the budget sheet to enter it. AddMode is 0 unless the sheet is to enter the row.
void AddItem();
// The slot of a new time-payment account: a placeholder among the accounts, else slot
// TimePayCount + 1 after moving the other items down over a placeholder or one slot further.
void AddTimePaymentItem();
// The slot of a new other item: a placeholder among the other items, else the closing item's slot
// after moving it down, else (38 slots in use) the last time-payment slot given up by the accounts.
void AddOtherItem();
// Copies slots h down to l onto d, d - 1, ...; with d = h + 1 the run moves one slot down the
// list. Copies the item arrays but not ItemMarks and ItemNotes; slots outside 1..38 are skipped.
void MoveItemsDown(int l, int h, int d);
// Copies slots l up to h onto d, d + 1, ...; with d = l - 1 the run moves one slot up the list.
void MoveItemsUp(int l, int h, int d);
// Hands slot n (1..38) to the sheet: ResumeItem = n, its row blanked, CursorRow/CursorCol at its
// start and StepSignal 1 (slot 1..19) or 2 (slot 20..38).
void PositionNewItem(int n);
// Asks the number of the item to delete until it is in range (or Z), makes that slot a
// placeholder and blanks its row; the deleted item's column-3 amount goes to the last item.
void DeleteItem();

}  // namespace purs
