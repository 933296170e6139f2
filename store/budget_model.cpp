/*
 * Resets the two global objects by assigning into them, which keeps the reference names bound to
 * their members valid, and fills or tests single entries.
 */
#include "store/budget_model.h"

namespace purs {

void ResetBudgetModel() {
    Model = BudgetModel{};
}
void ResetRunState() {
    Run = RunState{};
}

bool IsClosingCode(std::string_view code) {
    return code == "MISC" || code == "Misc" || code == "misc" || code == "MISC." ||
           code == "Misc." || code == "misc.";
}

bool IsBlankSlot(int i) {
    return ItemCode[i] == PlaceholderCode && ItemFreq[i] == "0";
}

void FillArrearsTable() {
    // Row 0 is never read; ArrearsWeeks[1][1] takes '3' and becomes -3.
    static constexpr const char* kRows[6] = {"", "3210", "0321", "1032", "2103", "3210"};
    for (int r = 1; r <= ArrearsRows; ++r)
        for (int c = 1; c <= ArrearsCols; ++c)
            ArrearsWeeks[r][c] = static_cast<std::int16_t>(-(kRows[r][c - 1] - '0'));
}

}  // namespace purs
