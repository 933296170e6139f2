// The row-23 texts of the income, savings and checking screens, fixed for the run.
#pragma once

#include <string>

namespace purs {

inline const std::string StatusErrorMenu = "E=Error  Z=Menu";
inline const std::string StatusSavingsGrid =
    "Arrow keys move cursor. R=Ready to correct. D=Done. Z=Menu";

}  // namespace purs
