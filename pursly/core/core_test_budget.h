// For pursly's core tests: a budget as pursprep leaves it, made with the store's weekly and
// arrears arithmetic that pursprep's budget sheet uses. One item of every frequency and two loans:
//   1 MORTG M 1200.00 due week 1, 6.5 % a year, escrow 150.00, balance 150000.00 (beyond what a
//     single holds to the cent)
//   2 CAR   M  350.00 due week 3, 4.9 %, no escrow, balance 9000.00
//   3 FOOD  W  120.00          4 PHONE M 65.99 due week 2   5 INSUR Q 300.00 next due month 2
//   6 TAXES S  250.00 month 6  7 LICEN A 1000.00 month 9   8 GIFTS I 15.00   9 MISC W 25.00
// Income JOB 600.00 and SIDE 40.00 a week; savings 2000.00 of which EMERG holds 1200.00;
// checking 3000.00.
#pragma once

#include <string>

#include "store/budget_model.h"
#include "store/item_figures.h"

namespace purs::testing_support {

struct FixtureItem {
    const char* code;
    const char* frequency;
    float payment;
    int due;  // week 1..4 for M, month next due for Q, S, A
};

inline constexpr FixtureItem kFixtureItems[] = {
    {"MORTG", "M", 1200.00f, 1}, {"CAR", "M", 350.00f, 3},   {"FOOD", "W", 120.00f, 0},
    {"PHONE", "M", 65.99f, 2},   {"INSUR", "Q", 300.00f, 2}, {"TAXES", "S", 250.00f, 6},
    {"LICEN", "A", 1000.00f, 9}, {"GIFTS", "I", 15.00f, 0},  {"MISC", "W", 25.00f, 0},
};

// Fills Model at the given week of the month and month, as pursprep would after entering the
// items, the income and the savings.
inline void MakeFixtureBudget(int week_of_month, int month) {
    ResetBudgetModel();
    FillArrearsTable();
    WeekOfMonth = week_of_month;
    CurrentMonth = month;
    int i = 0;
    for (const FixtureItem& item : kFixtureItems) {
        ++i;
        ItemCode[i] = item.code;
        ItemAmounts[i][AmountPayment] = item.payment;
        ComputeWeeklyAmount(i, item.frequency);
        const char letter = item.frequency[0];
        if (letter == 'M') {
            WeekTable[i][item.due] = 1;
            ComputeWeekArrears(i, item.due);
        } else if (letter == 'Q' || letter == 'S' || letter == 'A') {
            SetDueMonths(i, item.due);
            ComputePeriodArrears(i, item.due);
        }
    }
    for (int k = i + 1; k <= MaxItems; ++k) {
        ItemCode[k] = PlaceholderCode;
        ItemFreq[k] = "0";
    }
    ItemCount = static_cast<std::int16_t>(i);
    TimePayCount = 2;
    ItemTerms[1][TermRate] = 0.065f;
    ItemTerms[1][TermEscrow] = 150.00f;
    ItemAmounts[1][AmountBalance] = 150000.00f;
    ItemTerms[2][TermRate] = 0.049f;
    ItemAmounts[2][AmountBalance] = 9000.00f;
    IncomeCode[1] = "JOB";
    IncomeAmounts[1][IncomeWeekly] = 600.00f;
    IncomeCode[2] = "SIDE";
    IncomeAmounts[2][IncomeWeekly] = 40.00f;
    for (int s = 3; s <= MaxIncome; ++s) IncomeCode[s] = PlaceholderCode;
    SavingsCode[1] = "EMERG";
    SavingsAmount[1] = 1200.00f;
    for (int j = 2; j <= MaxSavings; ++j) SavingsCode[j] = PlaceholderCode;
    TotalSavings = 2000.00f;
    TotalReserve = 1200.00f;
    FreeSavings = 800.00f;
    CheckingBalance = 3000.00f;
    CheckingCopy = 3000.00f;
    CheckingAux = 0;
    ReservedText = "0";
    SetupDone = 1;
    IncomeSavingsDone = 1;
    DiskSetup = 3;
}

}  // namespace purs::testing_support
