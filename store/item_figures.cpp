#include "store/item_figures.h"

#include <cfloat>

#include "store/budget_model.h"
#include "store/weekly_figure.h"

namespace purs {

float ToSingle(double value) {
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    if (value != value) return 0.0f;
    return static_cast<float>(value);
}

void ComputeWeeklyAmount(int i, const std::string& answer) {
    if (!IsItemSlot(i)) return;
    ItemFreq[i] = answer;
    const float payment = ItemAmounts[i][AmountPayment];
    // An indefinite item is budgeted weekly as it stands.
    if (FrequencyOf(answer) == Frequency::Indefinite) {
        ItemAmounts[i][AmountWeekly] = payment;
    } else if (const std::optional<float> weekly = WeeklyFigure(payment, answer)) {
        ItemAmounts[i][AmountWeekly] = *weekly;
    }
}

std::optional<float> ComputeWeekArrears(int i, int w) {
    if (!IsItemSlot(i)) return std::nullopt;
    const Frequency frequency = FrequencyOf(ItemFreq[i]);
    if (frequency == Frequency::Indefinite || frequency == Frequency::Weekly || ItemFreq[i] == "-")
        return std::nullopt;
    // The fifth budget day of a month counts like the first, as the table's last row does; a
    // week that was never asked (0) or a due week outside 1..4 leaves the arrears alone.
    if (WeekOfMonth >= 1 && WeekOfMonth <= ArrearsRows && w >= 1 && w <= ArrearsCols) {
        const double weeks_behind =
            ArrearsWeeks[static_cast<size_t>(WeekOfMonth)][static_cast<size_t>(w)];
        ItemAmounts[i][AmountArrears] =
            ToSingle(static_cast<double>(ItemAmounts[i][AmountWeekly]) * weeks_behind);
    }
    return ItemAmounts[i][AmountArrears];
}

void SetDueMonths(int i, int m) {
    if (!IsItemSlot(i) || m < 1 || m > MonthsOfYear) return;
    for (int month = 1; month <= MonthsOfYear; ++month) DueMonths[i][month] = 0;
    DueMonths[i][m] = 1;
    const int period = MonthsPerPeriod(FrequencyOf(ItemFreq[i]));
    if (period == 0) return;
    for (int k = period; k < MonthsOfYear; k += period)
        DueMonths[i][(m - 1 + k) % MonthsOfYear + 1] = 1;
}

void ComputePeriodArrears(int i, int m) {
    if (!IsItemSlot(i)) return;
    const int period = MonthsPerPeriod(FrequencyOf(ItemFreq[i]));
    if (period == 0) return;
    const int due = CurrentMonth > m ? m + MonthsOfYear : m;
    const int months_since_due = period - (due - CurrentMonth);
    const double monthly_share = CutToCents(ItemAmounts[i][AmountPayment], period);
    // The current month's part: the weekly amounts of the budget weeks of this month that are
    // already behind us (the current week comes from its own budget, and a fifth budget day
    // starts a new four-week round, as for monthly bills). When the item falls due this month
    // the months part already holds the whole payment, so nothing more is owed for it yet.
    double current_month = 0.0;
    if (months_since_due < period && WeekOfMonth >= 1 && WeekOfMonth <= WeeksOfMonth)
        current_month = static_cast<double>(ItemAmounts[i][AmountWeekly]) *
                        ((WeekOfMonth - 1) % BudgetWeeksOfMonth);
    ItemAmounts[i][AmountArrears] = ToSingle(-(months_since_due * monthly_share + current_month));
}

void AddPaymentsInArrears(int i, double payments_behind) {
    if (!IsItemSlot(i)) return;
    ItemAmounts[i][AmountArrears] =
        ToSingle(static_cast<double>(ItemAmounts[i][AmountArrears]) +
                 static_cast<double>(ItemAmounts[i][AmountPayment]) * -payments_behind);
}

void AddUpSavingsTotals() {
    float reserve = 0;
    for (int j = 1; j <= MaxSavings; ++j) reserve += SavingsAmount[j];
    TotalReserve = reserve;
    FreeSavings = TotalSavings - TotalReserve;
}

}  // namespace purs
