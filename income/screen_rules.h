// The tilde rules and the total's mask of the income and savings screen. They are fixed texts,
// so every screen that draws one has it ready whatever ran before.
#pragma once

#include <string>
#include <string_view>

namespace purs {

inline const std::string Rule7(7, '~');
inline const std::string Rule8(8, '~');
inline const std::string Rule16(16, '~');

inline constexpr std::string_view TotalMask = "####.##";

}  // namespace purs
