// The white help box over rows 13 to 19, chosen by CursorCol.
#pragma once

namespace purs {

// On request when Entry is "H"/"h" (screen saved and restored), else the automatic form.
void ShowHelp();

}  // namespace purs
