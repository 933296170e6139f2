// The row-23 texts of the budget sheet while its items are entered, fixed for the run.
#pragma once

#include <string>

namespace purs {

inline const std::string StatusTimePay =
    "Enter all Time-Payment Accounts 1st.  D=Done  E=Error  Z=Menu  H=Help";
inline const std::string StatusOtherItems =
    "Enter other items to be budgeted .  D=Done  E=Error  Z=Menu  H=Help";

}  // namespace purs
