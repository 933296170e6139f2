// The white help box over rows 13 to 19, chosen by CursorCol.
#pragma once

#include <array>
#include <string_view>

namespace purs {

// Up to six rows (screen rows 13 to 18), printed from column 11; an empty row is left blank.
using HelpText = std::array<std::string_view, 6>;

// On request when Entry is "H"/"h" (screen saved and restored), else the automatic form.
void ShowHelp();
// The box with the given text on request, as ShowHelp shows it for an H: the screen saved,
// "To continue, press any key" on row 24 until a key, the screen back as it was.
void ShowHelpBox(const HelpText& text);

}  // namespace purs
