// The machine on Linux: printer count from the local print server, Num Lock as the
// cursor-key translation of the display, Ctrl-Break and Ctrl-C kept from breaking in,
// the printer port handing pages to the print server, and exec of the sibling program.
#pragma once

#include <memory>

#include "platform/machine.h"
#include "platform/print_server.h"

namespace purs {

// The machine printing through the local CUPS server. StartProgram gives the terminal up for
// the exec through release_for_hand_over (the terminal's ReleaseTerminalForHandOver,
// which keeps keys from ending either program meanwhile), or through the display's Release()
// when it is null.
std::unique_ptr<Machine> MakeLinuxMachine(void (*release_for_hand_over)() = nullptr);
// The same machine printing through the given server (tests pass a recorder).
std::unique_ptr<Machine> MakeLinuxMachine(std::unique_ptr<PrintServer> server);

// The executable that StartProgram runs for a program name: the lower-case name next to
// the running executable, else in the first absolute directory of PATH that has it, never
// in the current directory; "" when there is none or the name is not a plain program name.
std::string FindSiblingProgram(const std::string& name);

}  // namespace purs
