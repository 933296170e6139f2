// The Register view's scrolling list of rows made by the core (pursly/core/register_rows.h).
#pragma once

#include <vector>

#include "pursly/core/register_rows.h"

namespace purs {

inline constexpr int RegisterFirstRow = 4;
inline constexpr int RegisterRows = 18;  // rows 4..21

// Shows the rows (newest first) under the title and the column heads, one line each, scrolled
// with 8 and 2, a page at a time with 9 and 3 (the keypad's PgUp and PgDn), until Z, Enter or
// Escape. An empty register says so.
void ShowRegisterRows(const std::vector<pursly::RegisterRow>& rows);

}  // namespace purs
