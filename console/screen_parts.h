// Small pieces shared by the income, savings, checking and review screens, which draw one
// composite screen: its tilde rules and masks, the row-24 question, the "Your entry" message
// and the refusal of a code holding a double quote.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen.h"

namespace purs {

// The tilde rules of the income/savings screen. They are fixed texts, so every screen that
// draws one has it ready whatever ran before.
inline const std::string Rule6(6, '~');
inline const std::string Rule7(7, '~');
inline const std::string Rule8(8, '~');
inline const std::string Rule16(16, '~');
inline const std::string Rule24(24, '~');
inline const std::string Rule51(51, '~');

inline constexpr std::string_view CodeMask = "\\   \\";
inline constexpr std::string_view AmountMask = "#####.##";
inline constexpr std::string_view TotalMask = "####.##";
inline constexpr std::string_view NumberMask = "#";

// A question of row 24 answered with AskLine. An answer typed past the end of the row runs
// on to row 25, which the questions that follow do not clear: it is cleared here, in the
// question's colours, once the answer is taken. The ending keys end the answer as AskLine
// has them.
inline std::string AskPromptRowAnswer(EndingKeys ending_keys = {}) {
    std::string answer = AskLine("", false, ending_keys);
    if (TheScreen().cursor_row == ContinueRow) ClearRow(ContinueRow);
    return answer;
}

// "Your entry, " + the entry + the rest, as one text (so the fit rule treats it as one item).
inline std::string EntryMessage(std::string_view entry, std::string_view rest) {
    std::string text = "Your entry, ";
    text.append(entry);
    text.append(rest);
    return text;
}

// The data file writes texts between double quotes without escaping, so a code holding one
// would spoil the file: such codes are refused like a mistyped number.
inline bool HoldsDoubleQuote(std::string_view text) {
    return text.find('"') != std::string_view::npos;
}

}  // namespace purs
