#include "store/weekly_figure.h"

#include <cmath>

namespace purs {

namespace {

// Budget weeks per period by frequency letter; 1 for weekly, 0 for a letter of no period.
int WeeksPerPeriod(char letter) {
    switch (letter) {
        case 'W':
        case 'w':
            return 1;
        case 'M':
        case 'm':
            return 4;
        case 'Q':
        case 'q':
            return 12;
        case 'S':
        case 's':
            return 24;
        case 'A':
        case 'a':
            return 48;
        default:
            return 0;
    }
}

}  // namespace

double CutToCents(float amount, int divisor) {
    return std::floor(static_cast<double>(amount) * 100.0 / divisor) / 100.0;
}

std::optional<float> WeeklyFigure(float amount, std::string_view frequency) {
    const int weeks = frequency.size() == 1 ? WeeksPerPeriod(frequency[0]) : 0;
    if (weeks == 0) return std::nullopt;
    if (weeks == 1) return amount;
    // Never larger than the amount itself, so always within the range of a single.
    return static_cast<float>(CutToCents(amount, weeks));
}

}  // namespace purs
