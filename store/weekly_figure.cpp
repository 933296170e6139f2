#include "store/weekly_figure.h"

#include <cmath>

namespace purs {

Frequency FrequencyOf(std::string_view letter) {
    if (letter.size() != 1) return Frequency::None;
    switch (letter[0]) {
        case 'W':
        case 'w':
            return Frequency::Weekly;
        case 'M':
        case 'm':
            return Frequency::Monthly;
        case 'Q':
        case 'q':
            return Frequency::Quarterly;
        case 'S':
        case 's':
            return Frequency::Semiannual;
        case 'A':
        case 'a':
            return Frequency::Annual;
        case 'I':
        case 'i':
            return Frequency::Indefinite;
        default:
            return Frequency::None;
    }
}

int PaymentsPerYear(Frequency frequency) {
    switch (frequency) {
        case Frequency::Weekly:
            return 52;
        case Frequency::Monthly:
            return 12;
        case Frequency::Quarterly:
            return 4;
        case Frequency::Semiannual:
            return 2;
        case Frequency::Annual:
            return 1;
        // An indefinite loan has no period of its own; lenders charge by the month, so it is.
        case Frequency::Indefinite:
            return 12;
        case Frequency::None:
            return 0;
    }
    return 0;
}

int WeeksPerPeriod(Frequency frequency) {
    switch (frequency) {
        case Frequency::Weekly:
            return 1;
        case Frequency::Monthly:
            return BudgetWeeksOfMonth;
        case Frequency::Quarterly:
            return 3 * BudgetWeeksOfMonth;
        case Frequency::Semiannual:
            return 6 * BudgetWeeksOfMonth;
        case Frequency::Annual:
            return 12 * BudgetWeeksOfMonth;
        default:
            return 0;
    }
}

int MonthsPerPeriod(Frequency frequency) {
    switch (frequency) {
        case Frequency::Quarterly:
            return 3;
        case Frequency::Semiannual:
            return 6;
        case Frequency::Annual:
            return 12;
        default:
            return 0;
    }
}

double CutToCents(float amount, int divisor) {
    return std::floor(static_cast<double>(amount) * 100.0 / divisor) / 100.0;
}

std::optional<float> WeeklyFigure(float amount, std::string_view frequency) {
    const int weeks = WeeksPerPeriod(FrequencyOf(frequency));
    if (weeks == 0) return std::nullopt;
    if (weeks == 1) return amount;
    // Never larger than the amount itself, so always within the range of a single.
    return static_cast<float>(CutToCents(amount, weeks));
}

}  // namespace purs
