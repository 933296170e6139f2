#include "income/question_grid.h"

#include "console/console.h"
#include "console/input_state.h"
#include "store/budget_model.h"

namespace purs {

void OpenGridFromQuestion(void (*grid)()) {
    GridHomeRow = CursorRow;
    GridHomeCol = CursorCol;
    ResumeItem = CurrentItem;
    // A field re-entered inside the grid may open the grid again and overwrite the shared
    // home values, so the interrupted question's place is also held here.
    const int home_row = CursorRow;
    const int home_col = CursorCol;
    const int home_item = CurrentItem;
    grid();
    PrintAt(CursorRow, CursorCol, 2, " ");
    CursorRow = home_row;
    CursorCol = home_col;
    CurrentItem = home_item;
    if (AbortToMenu == 0) Entry = "E";
}

}  // namespace purs
