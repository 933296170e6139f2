// The Register view's scrolling list, apart from where its lines come from.
#pragma once

#include <string>
#include <vector>

namespace purs {

inline constexpr int RegisterFirstRow = 4;
inline constexpr int RegisterRows = 18;  // rows 4..21

// Shows the lines (newest first) under the title and the column heads, scrolled with 8 and
// 2, a page at a time with 9 and 3 (the keypad's PgUp and PgDn), until Z, Enter or
// Escape. An empty register says so.
void ShowRegisterLines(const std::string& heads, const std::vector<std::string>& lines);

}  // namespace purs
