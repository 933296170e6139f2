#include "items/weekly_amounts.h"

#include <cmath>

namespace purs {

double CutToCents(float payment, int divisor) {
    return std::floor(static_cast<double>(payment) * 100.0 / divisor) / 100.0;
}
void ComputeWeeklyAmount(int, const std::string&) {}
void ComputeWeekArrears(int, int) {}
void ComputePeriodArrears(int, int) {}
void AddPaymentsInArrears(int, const std::string&) {}

}  // namespace purs
