// What the user last typed and where the screens' cursor stands: the key and the entry every
// question reads, the signal of a refused entry, and the cursor and home of the budget sheet,
// its grids and the income and savings screens. They last for the run; the screens read and
// write them in place through the names below.
#pragma once

#include <string>

namespace purs {

struct InputState {
    std::string KeyIn;
    std::string Entry;
    int StepSignal = 0;
    int GridHomeRow = 0;
    int GridHomeCol = 0;
    int CursorRow = 0;
    int CursorCol = 0;
};

inline InputState Input;

// Puts it back to its start-up state (everything zero or empty).
void ResetInputState();

inline auto& KeyIn = Input.KeyIn;
inline auto& Entry = Input.Entry;
inline auto& StepSignal = Input.StepSignal;
inline auto& GridHomeRow = Input.GridHomeRow;
inline auto& GridHomeCol = Input.GridHomeCol;
inline auto& CursorRow = Input.CursorRow;
inline auto& CursorCol = Input.CursorCol;

}  // namespace purs
