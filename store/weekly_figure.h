// The weekly figure of an amount that falls due once per period, for the budget items and
// the income sources alike. A month counts four budget weeks, a year 48.
#pragma once

#include <optional>
#include <string_view>

namespace purs {

// The amount cut down to whole cents per period: floor(amount * 100 / divisor) / 100,
// formed in double precision.
double CutToCents(float amount, int divisor);

// The weekly figure of an amount by its frequency, the whole answer in either case: W the
// amount as it is, M a quarter of it, Q a twelfth, S a 24th, A a 48th, each cut down to
// whole cents. No figure for any other answer.
std::optional<float> WeeklyFigure(float amount, std::string_view frequency);

}  // namespace purs
