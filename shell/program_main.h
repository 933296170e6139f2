// The main of a program of the family, for the programs' own main.cpp only: it installs the
// real terminal and machine, so it is the one place that needs the curses backend and the
// Linux machine besides the executables' link lines.
#pragma once

#include <cstdio>

#include "base/command_line.h"
#include "console/curses_display.h"
#include "platform/linux_machine.h"
#include "shell/program_parts.h"
#include "store/dir_lock.h"

namespace purs {

// Answers --help, --version and the program's own option, takes the data directory's lock
// (held to the end, or adopted from the program that started this one), installs the display
// and the machine, runs the program and ends the process with its status.
inline int ProgramMain(int argc, char** argv, const char* name, const char* help, int (*run)(),
                       const ProgramOption* own = nullptr) {
    if (auto status = AnswerCommandLine(argc, argv, name, help, stdout, stderr, own))
        return *status;
    // Before the terminal is taken: a refusal is one plain line on the terminal as it is.
    if (!LockDataDirectoryFor(name)) return DirectoryInUseExitStatus;
    auto display = MakeCursesDisplay();
    InstallDisplay(display.get());
    auto machine = MakeLinuxMachine();
    InstallMachine(machine.get());
    return EndProcess(run());
}

}  // namespace purs
