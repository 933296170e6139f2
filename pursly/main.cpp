// pursly: takes the data directory, installs the terminal and the machine, then runs.
#include "console/curses_display.h"
#include "platform/linux_machine.h"
#include "pursly/pursly.h"
#include "store/dir_lock.h"

int main() {
    // Before the terminal is taken: a refusal is one plain line on the terminal as it is.
    if (!purs::LockDataDirectoryFor("pursly")) return purs::DirectoryInUseExitStatus;
    auto display = purs::MakeCursesDisplay();
    purs::InstallDisplay(display.get());
    auto machine = purs::MakeLinuxMachine();
    purs::InstallMachine(machine.get());
    return purs::RunPursly();
}
