#include "console/curses_display.h"

namespace purs {

std::unique_ptr<Display> MakeCursesDisplay() { return nullptr; }

}  // namespace purs
