#include "items/help_screens.h"

namespace purs {

void ShowHelp() {}

}  // namespace purs
