// Data directories for the shell's tests: the colour scheme file and a small budget in the
// data file, written the way the set-up program leaves them.
#pragma once

#include <string>

#include "console/console.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "testing/test_support.h"

namespace purs::shell_testing {

inline void WriteColourScheme() {
    purs::WriteColourScheme(DefaultColourScheme);
}

// Five items, the last the closing item, the other slots never entered; no backup copy,
// so a save asks nothing.
inline BudgetModel SmallBudget() {
    BudgetModel model;
    const char* codes[] = {"", "RENT", "FOOD", "GAS", "PHONE", "MISC"};
    for (int i = 1; i <= MaxItems; ++i) {
        model.ItemCode[i] = i <= 5 ? codes[i] : PlaceholderCode;
        model.ItemFreq[i] = i <= 5 ? "W" : "0";
        model.ItemAmounts[i][AmountPayment] = i <= 5 ? 10.0f * static_cast<float>(i) : 0.0f;
        model.ItemAmounts[i][AmountWeekly] = model.ItemAmounts[i][AmountPayment];
    }
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c)
            model.ArrearsWeeks[r][c] = static_cast<std::int16_t>(-((r + c) % 4));
    model.ItemCount = 5;
    model.DiskSetup = 3;
    model.SetupDone = 1;
    model.IncomeSavingsDone = 1;
    return model;
}

inline void WriteDataFile(const BudgetModel& model) {
    testing_support::WriteFileText(DataFileName, FormatDataFile(model));
}

}  // namespace purs::shell_testing
