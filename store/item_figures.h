// The figures worked out from others in the model: an item's weekly amount and its arrears,
// and the savings totals. Everything is formed in double precision and stored back as a
// single; nothing is printed, the screens show the figures these return or leave.
#pragma once

#include <optional>
#include <string>

namespace purs {

// The double as a single, kept within the range a single can hold (a value out of range would
// become an infinity, which the data file cannot carry).
float ToSingle(double value);

// Stores answer in ItemFreq(i) exactly as typed and sets the weekly amount ItemAmounts(i,2) from
// the payment ItemAmounts(i,1); an answer that is no frequency letter leaves the weekly amount.
void ComputeWeeklyAmount(int i, const std::string& answer);
// Monthly item due in week w (1..4) at WeekOfMonth: replaces ItemAmounts(i,6) and gives the
// arrears the item holds afterwards, for the screen to show. Nothing for W, I and "-" items
// (their arrears stay as they are).
std::optional<float> ComputeWeekArrears(int i, int w);
// Q, S or A item next due in month m (1..12): DueMonths(i, 1..12) flags m and the other
// months of its period (the months of an earlier answer cleared); any other item only m.
void SetDueMonths(int i, int m);
// Q, S or A item next due in month m (1..12) at CurrentMonth: replaces ItemAmounts(i,6).
void ComputePeriodArrears(int i, int m);
// Adds payment * -payments_behind to ItemAmounts(i,6).
void AddPaymentsInArrears(int i, double payments_behind);

// TotalReserve = the five reserve amounts added in order in single precision; FreeSavings =
// TotalSavings - TotalReserve.
void AddUpSavingsTotals();

}  // namespace purs
