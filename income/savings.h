// Total savings and the reserve accounts at the lower left of the income/savings screen
// (rows 13..24, columns 2..17). Every question, status text and message is printed from
// column 20 and cleared from there, so the blocks on the left and the budget list stay.
#pragma once

namespace purs {

// Draws the block. Entry mode (MenuChoice 3, or SavingsCode[1] never entered) asks the total
// savings and the five reserve accounts and stores TotalReserve and FreeSavings; display
// mode shows the stored values. CurrentItem is 6 afterwards; AbortToMenu set after Z.
void ShowSavings();
// "Total Savings? " on row 24 from column 20; sets TotalSavings and shows it at
// (CursorRow, CursorCol + 1).
void EnterTotalSavings();
// Asks the code of reserve account CurrentItem with the marker at (CursorRow, CursorCol).
// Enter makes the account "-----" with 0.00 and goes on to the next account by itself,
// except when re-entering one field from the grid or after account 5.
void EnterReserveCode();
// Asks the amount of reserve account CurrentItem and shows it at (CursorRow, CursorCol + 1).
void EnterReserveAmount();
// Acts on Entry: E runs the savings grid and sets Entry back to "E" (unless the grid ended
// in a Z), Z asks "Save data? (Y/N)" and sets AbortToMenu. Other answers: nothing.
void SavingsCommand();
// Marker grid over (14, 9) and (16..20, 3 or 9), starting at (CursorRow, CursorCol); R
// re-enters a field, D ends it (recomputing the totals when CurrentItem is above 5, that is
// when the block is complete), Z asks the save question.
void SavingsGrid();
// Re-enters the one field under the grid marker (CorrectingField is 0 afterwards).
void SavingsGridReenter();

}  // namespace purs
