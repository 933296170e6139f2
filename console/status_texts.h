// The row-23 text of a grid being corrected, shared by the budget sheet's grid and the income
// screen's, fixed for the run.
#pragma once

#include <string>

namespace purs {

inline const std::string StatusGridCorrect =
    "Use Arrow keys to move Cursor. R=Ready to correct. D=Done  Z=Menu";

}  // namespace purs
