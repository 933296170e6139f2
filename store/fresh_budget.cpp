#include "store/fresh_budget.h"

#include "store/budget_model.h"

namespace purs {

void MakeBlankSlots() {
    for (int i = 1; i <= MaxItems; ++i) {
        ItemCode[i] = PlaceholderCode;
        ItemFreq[i] = "0";
    }
    ItemCount = MaxItems;
    TimePayCount = 0;
    FillArrearsTable();
}

// Empties the budget. DiskSetup, ReservedInt2, ReservedFlag, the arrears table, ItemMarks,
// ItemNotes and WeekTable columns 3 to 5 keep their values.
void ZeroBudgetValues() {
    for (int i = 1; i <= MaxItems; ++i) {
        ItemCode[i] = PlaceholderCode;
        ItemFreq[i] = "0";
        ItemTerms[i][TermRate] = 0;
        ItemTerms[i][TermEscrow] = 0;
    }
    for (int i = 1; i <= MaxSavings; ++i) {
        SavingsCode[i] = "";
        SavingsAmount[i] = 0;
    }
    for (int i = 1; i <= MaxIncome; ++i) {
        IncomeCode[i] = "";
        for (int j = 1; j <= IncomeColumns; ++j) IncomeAmounts[i][j] = 0;
    }
    for (int i = 1; i <= AmountRows; ++i)
        for (int j = 1; j <= AmountColumns; ++j) ItemAmounts[i][j] = 0;
    ItemCount = MaxItems;
    TimePayCount = 0;
    CheckingBalance = 0;
    CheckingAux = 0;
    CheckingCopy = 0;
    TotalSavings = 0;
    TotalReserve = 0;
    FreeSavings = 0;
    // Only a slot's first week flags are cleared here; the others are cleared when a monthly
    // item is next entered there.
    constexpr int WeekFlagsCleared = 2;
    for (int i = 1; i <= MaxItems; ++i)
        for (int w = 1; w <= WeekFlagsCleared; ++w) WeekTable[i][w] = 0;
    for (int i = 1; i <= MaxItems; ++i)
        for (int m = 1; m <= MonthsOfYear; ++m) DueMonths[i][m] = 0;
    ReservedInt1 = 0;
    ReservedText = "0";
    IncomeSavingsDone = 0;
    SetupDone = 0;
}

void PrepareFreshBudget(int disk_setup) {
    ResetBudgetModel();
    MakeBlankSlots();
    ReservedText = "0";
    DiskSetup = static_cast<std::int16_t>(disk_setup);
    SetupDone = 1;
}

}  // namespace purs
