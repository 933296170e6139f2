// pursly's one screen: the week's budget from the data model, read-only.
#pragma once

namespace purs {

// Draws the week's budget over the whole screen: the title, every item in use (slots 1 to
// ItemCount whose code is not "-----") with its weekly amount and arrears, in three columns
// of 13; the weekly income, the weekly expenses (the weekly amounts of all 38 slots, as
// pursprep's review counts them) and their difference; the savings totals; and on row 24
// "Press any key to return to the system." Reads the model only; leaves pair 2 selected.
void ShowWeekSummary();

}  // namespace purs
