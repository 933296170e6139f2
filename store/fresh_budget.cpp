#include "store/fresh_budget.h"

#include "store/budget_model.h"

namespace purs {

void MakeBlankSlots() {
    for (int i = 1; i <= MaxItems; ++i) {
        ItemCode[i] = PlaceholderCode;
        ItemFreq[i] = "0";
    }
    ItemCount = 38;
    TimePayCount = 0;
    FillArrearsTable();
}

void PrepareFreshBudget(int disk_setup) {
    ResetBudgetModel();
    MakeBlankSlots();
    ReservedText = "0";
    DiskSetup = static_cast<std::int16_t>(disk_setup);
    SetupDone = 1;
}

}  // namespace purs
