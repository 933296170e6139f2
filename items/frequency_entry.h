// The questions after the payment: how often paid, when next due, how many payments behind.
// Same conventions and promises as the field editors of the item row (item_editors.h).
#pragma once

namespace purs {

// Frequency letter into ItemFreq(i) and the weekly amount; for M the due week, for Q/S/A the due
// month. The closing item gets "W" without a question. StepSignal 1 on return: no due date (W, I
// or "-"), the caller must not ask the payments in arrears. CursorCol 43/73 after M, Q, S, A.
void EnterFrequency();
// Refuses (message, key, StepSignal 1) an Entry that is not a frequency letter or a command.
void CheckFrequencyEntry();
// The due-week key of a monthly item: WeekTable(i, 1..5) and the arrears. Reached from
// EnterFrequency; leaves Entry "D"/"Z" (either case) or AbortToMenu set when the chain must end.
void EnterDueWeek();
// The month a Q, S or A item is next due: DueMonths(i, 1..12) and the arrears. Entry keeps the
// frequency letter unless the answer was D or Z (either case).
void EnterDueMonth();
// Number of payments behind, added to the arrears ItemAmounts(i,6).
void EnterPaymentsInArrears();

}  // namespace purs
