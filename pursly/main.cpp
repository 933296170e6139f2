// pursly: installs the terminal and the machine, then runs the program.
#include "console/curses_display.h"
#include "platform/linux_machine.h"
#include "pursly/pursly.h"

int main() {
    auto display = purs::MakeCursesDisplay();
    purs::InstallDisplay(display.get());
    auto machine = purs::MakeLinuxMachine();
    purs::InstallMachine(machine.get());
    return purs::RunPursly();
}
