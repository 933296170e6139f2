#include "shell/zero_all_values.h"

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "store/fresh_budget.h"

namespace purs {

void ZeroAllValues() {
    ClearScreen();
    SetColourPair(5);
    MoveCursor(10, 1);
    PrintText("This action will cause all values ");
    PrintLine("to equal `0'. Proceed? (Y/N)");
    WaitYesNo();
    if (AnswerIs(KeyIn, "Nn")) return;

    // Pair 5 is still selected here, so the saving message keeps the question's colours until
    // SetColourPair(2).
    ClearScreen();
    ZeroBudgetValues();
    MoveCursor(10, 1);
    PrintLine("All values=0. Data is being saved");
    SaveDataFile();
    SetColourPair(2);
}

}  // namespace purs
