// For the store's tests: a budget in which every stored value is set and no two values of
// one kind are alike, so a value read into the wrong place shows.
#pragma once

#include <string>

#include "store/budget_model.h"

namespace purs::testing_support {

// Depends on no outside state, so a test can save one result and compare what it loads with a
// second.
inline BudgetModel PopulatedModel() {
    const auto f = [](int n) { return static_cast<float>(n); };
    BudgetModel m;
    for (int i = 1; i <= MaxItems; ++i) {
        m.ItemCode[i] = "C" + std::to_string(i);
        // Slot 1 gets M and slot 6 wraps round to W; WeeklyFigure has no period for I.
        m.ItemFreq[i] = std::string(1, "WMQSAI"[i % 6]);
        m.ItemMarks[i] = static_cast<std::int16_t>(-i * 7);
        for (int k = 1; k <= NotesPerItem; ++k)
            m.ItemNotes[i][k] = "note " + std::to_string(i) + ", part " + std::to_string(k);
        // Item 12, column 2 gives about 0.122.
        for (int j = 1; j <= TermColumns; ++j) m.ItemTerms[i][j] = f(i) / 100 + f(j) * 0.001f;
        for (int j = 1; j <= WeeksOfMonth; ++j)
            m.WeekTable[i][j] = static_cast<std::int16_t>((i + j) % 2);
        // Item 1 is due in months 3, 6, 9 and 12, item 3 in every month.
        for (int j = 1; j <= MonthsOfYear; ++j)
            m.DueMonths[i][j] = static_cast<std::int16_t>((i * j) % 3 == 0);
    }
    for (int i = 1; i <= AmountRows; ++i)
        for (int j = 1; j <= AmountColumns; ++j) m.ItemAmounts[i][j] = f(i) * 10.25f - f(j) * 3.5f;
    for (int i = 1; i <= MaxIncome; ++i) {
        m.IncomeCode[i] = "INC" + std::to_string(i);
        for (int j = 1; j <= IncomeColumns; ++j) m.IncomeAmounts[i][j] = 1000.75f * f(i) + f(j);
    }
    for (int i = 1; i <= MaxSavings; ++i) {
        m.SavingsCode[i] = "SAV" + std::to_string(i);
        m.SavingsAmount[i] = 250.5f * f(i);
    }
    // The minus applies before the remainder, so values run from -3 to 0: row 1, column 2 gives
    // -3, column 3 gives 0.
    for (int r = 1; r <= ArrearsRows; ++r)
        for (int c = 1; c <= ArrearsCols; ++c)
            m.ArrearsWeeks[r][c] = static_cast<std::int16_t>(-(r + c) % 4);
    // With 3 a save writes no backup and asks for no disk.
    m.DiskSetup = 3;
    // Lower than the number of slots filled above, so slots past the count hold data too.
    m.ItemCount = 12;
    m.TimePayCount = 2;
    m.CheckingBalance = 150.25f;
    m.CheckingAux = -12.5f;
    m.CheckingCopy = 149.75f;
    m.TotalSavings = 500;
    m.TotalReserve = 300.5f;
    // Equals TotalSavings less TotalReserve: 500 - 300.5.
    m.FreeSavings = 199.5f;
    m.ReservedInt1 = 17;
    m.ReservedText = "kept, with a comma";
    m.ReservedInt2 = -9;
    m.SetupDone = 1;
    m.IncomeSavingsDone = 1;
    m.ReservedFlag = 5;
    return m;
}

}  // namespace purs::testing_support
