#include "items/weekly_amounts.h"

#include <optional>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "items/row_fields.h"
#include "items/sheet_fields.h"
#include "store/budget_model.h"
#include "store/weekly_figure.h"

namespace purs {

namespace {

// Months per payment period of a quarterly, semiannual or annual item; 0 for any other letter.
int MonthsPerPeriod(const std::string& letter) {
    if (AnswerIs(letter, "Qq")) return 3;
    if (AnswerIs(letter, "Ss")) return 6;
    if (AnswerIs(letter, "Aa")) return 12;
    return 0;
}

}  // namespace

void ComputeWeeklyAmount(int i, const std::string& answer) {
    if (!SlotInRange(i)) return;
    ItemFreq[i] = answer;
    const float payment = ItemAmounts[i][AmountPayment];
    // An indefinite item is budgeted weekly as it stands.
    if (AnswerIs(answer, "Ii")) {
        ItemAmounts[i][AmountWeekly] = payment;
    } else if (const std::optional<float> weekly = WeeklyFigure(payment, answer)) {
        ItemAmounts[i][AmountWeekly] = *weekly;
    }
}

void ComputeWeekArrears(int i, int w) {
    if (!SlotInRange(i)) return;
    if (AnswerIs(ItemFreq[i], "IW-iw")) return;
    // The fifth budget day of a month counts like the first, as the table's last row does; a
    // week that was never asked (0) or a due week outside 1..4 leaves the arrears alone.
    if (WeekOfMonth >= 1 && WeekOfMonth <= 5 && w >= 1 && w <= 4) {
        const double weeks_behind =
            ArrearsWeeks[static_cast<size_t>(WeekOfMonth)][static_cast<size_t>(w)];
        ItemAmounts[i][AmountArrears] =
            ToSingle(static_cast<double>(ItemAmounts[i][AmountWeekly]) * weeks_behind);
    }
    PrintValueAt(CursorRow, CursorCol + 1, ArrearsMask(CursorCol), ItemAmounts[i][AmountArrears]);
}

void ComputePeriodArrears(int i, int m) {
    if (!SlotInRange(i)) return;
    const int period = MonthsPerPeriod(ItemFreq[i]);
    if (period == 0) return;
    const int due = CurrentMonth > m ? m + 12 : m;
    const int months_since_due = period - (due - CurrentMonth);
    const double monthly_share = CutToCents(ItemAmounts[i][AmountPayment], period);
    // The current month's part: the weekly amounts of the budget weeks of this month that are
    // already behind us (the current week comes from its own budget, and a fifth budget day
    // starts a new four-week round, as for monthly bills). When the item falls due this month
    // the months part already holds the whole payment, so nothing more is owed for it yet.
    double current_month = 0.0;
    if (months_since_due < period && WeekOfMonth >= 1 && WeekOfMonth <= 5)
        current_month = static_cast<double>(ItemAmounts[i][AmountWeekly]) * ((WeekOfMonth - 1) % 4);
    ItemAmounts[i][AmountArrears] = ToSingle(-(months_since_due * monthly_share + current_month));
}

void AddPaymentsInArrears(int i, const std::string& answer) {
    if (!SlotInRange(i)) return;
    const double payments_behind = NumberValue(answer);
    ItemAmounts[i][AmountArrears] =
        ToSingle(static_cast<double>(ItemAmounts[i][AmountArrears]) +
                 static_cast<double>(ItemAmounts[i][AmountPayment]) * -payments_behind);
}

}  // namespace purs
