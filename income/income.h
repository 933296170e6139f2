// The income block at the upper left of the income/savings screen: six income sources, each
// a code and a weekly figure, their TOTAL, the entry of missing sources and the correction
// grid over the block. Rows 1..12; questions on row 24 from column 1.
#pragma once

namespace purs {

// Clears the screen and draws the block. With MenuChoice 3 it asks the sources from the
// first one without a code (empty or "-----") through source 6. Sets TotalIncome; returns
// early with AbortToMenu set after a Z answer, or without the closing lines after D.
void ShowIncome();
// Asks the code of source CurrentItem with the marker at (CursorRow, CursorCol). Enter makes
// the source "-----" with 0.00 and goes on to the next source by itself (not when
// CorrectingField is 1, nor after source 6). A typed code leaves CursorCol at the amount field.
void EnterIncomeCode();
// Asks the amount and how often it is received; stores the weekly figure in
// IncomeAmounts[CurrentItem][IncomeWeekly] and shows it. Z and D answers store nothing.
void EnterIncomeAmount();
// Acts on Entry: E runs the correction grid and sets Entry back to "E" (unless the grid
// ended in a Z), Z asks "Save data? (Y/N)" and sets AbortToMenu. Other answers: nothing.
void IncomeCommand();
// Marker grid over the codes (column 3) and amounts (column 9) of rows 4..9, starting at
// (CursorRow, CursorCol); R re-enters a field, D or Z ends it.
void IncomeGrid();
// Re-enters the one field under the grid marker (CorrectingField is 0 afterwards).
void IncomeGridReenter();
// "Any Income changes (Y/N)? (Z=Menu)": N sets AskAgain 0; Y runs the grid and shows the
// recomputed TOTAL.
void AskIncomeChanges();

// TotalIncome = the six weekly figures added in source order in single precision.
void AddUpTotalIncome();
}  // namespace purs
