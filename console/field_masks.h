// The masks the income, savings, checking, review and pursly screens print their fields with,
// and the long tilde rule under the income and review screens' headings. They are fixed texts,
// so every screen that draws one has it ready whatever ran before.
#pragma once

#include <string>
#include <string_view>

namespace purs {

inline constexpr std::string_view CodeMask = "\\   \\";
inline constexpr std::string_view AmountMask = "#####.##";
inline constexpr std::string_view NumberMask = "#";

inline const std::string Rule51(51, '~');

}  // namespace purs
