// How often an item or an income falls due, read once from its frequency letter, and the
// weekly figure of an amount that falls due once per period. A month counts four budget weeks,
// a year 48.
#pragma once

#include <optional>
#include <string_view>

namespace purs {

// The budget weeks of a month; a fifth week of the month starts a new round.
inline constexpr int BudgetWeeksOfMonth = 4;

enum class Frequency { None, Weekly, Monthly, Quarterly, Semiannual, Annual, Indefinite };

// The frequency of an answer or of ItemFreq: one of the letters W M Q S A I, either case;
// anything else (none, "-", "0", two letters) is Frequency::None.
Frequency FrequencyOf(std::string_view letter);
// Payments per year: W 52, M 12, Q 4, S 2, A 1, I 12 (an indefinite loan is charged as a monthly
// one); 0 for no frequency.
int PaymentsPerYear(Frequency frequency);
// Budget weeks per period: W 1, M 4, Q 12, S 24, A 48; I and none 0.
int WeeksPerPeriod(Frequency frequency);
// Months per period of the items paid at the start of a month: Q 3, S 6, A 12; any other 0.
int MonthsPerPeriod(Frequency frequency);

// The amount cut down to whole cents per period: floor(amount * 100 / divisor) / 100,
// formed in double precision.
double CutToCents(float amount, int divisor);

// The weekly figure of an amount by its frequency, the whole answer in either case: W the
// amount as it is, M a quarter of it, Q a twelfth, S a 24th, A a 48th, each cut down to
// whole cents. No figure for any other answer.
std::optional<float> WeeklyFigure(float amount, std::string_view frequency);

}  // namespace purs
