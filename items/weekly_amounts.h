// The weekly and arrears arithmetic of one item. A month counts four budget weeks, a year 48.
// Everything is formed in double precision and stored back as a single.
#pragma once

#include <string>

namespace purs {

// Stores answer in ItemFreq(i) exactly as typed and sets the weekly amount ItemAmounts(i,2) from
// the payment ItemAmounts(i,1); an answer that is no frequency letter leaves the weekly amount.
void ComputeWeeklyAmount(int i, const std::string& answer);
// Monthly item due in week w (1..4) at WeekOfMonth: replaces ItemAmounts(i,6) and prints it at
// (CursorRow, CursorCol + 1). Does nothing for W, I and "-" items.
void ComputeWeekArrears(int i, int w);
// Q, S or A item next due in month m (1..12) at CurrentMonth: replaces ItemAmounts(i,6).
void ComputePeriodArrears(int i, int m);
// Adds payment * -(number value of answer) to ItemAmounts(i,6).
void AddPaymentsInArrears(int i, const std::string& answer);

}  // namespace purs
