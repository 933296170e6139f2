// pursprep: installs the terminal and the machine, then runs the program.
#include "console/curses_display.h"
#include "platform/linux_machine.h"
#include "shell/shell.h"
#include "store/dir_lock.h"

int main() {
    // Before the terminal is taken: a refusal is one plain line on the terminal as it is.
    if (!purs::LockDataDirectoryFor("pursprep")) return purs::DirectoryInUseExitStatus;
    auto display = purs::MakeCursesDisplay();
    purs::InstallDisplay(display.get());
    auto machine = purs::MakeLinuxMachine();
    purs::InstallMachine(machine.get());
    return purs::RunPursprep();
}
