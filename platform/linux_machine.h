// The machine on Linux: printer count from the local print server, Num Lock as the
// cursor-key translation of the display, Ctrl-Break and Ctrl-C kept from breaking in,
// the printer port handing pages to the print server, and exec of the sibling program.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace purs {

std::unique_ptr<Machine> MakeLinuxMachine();

}  // namespace purs
