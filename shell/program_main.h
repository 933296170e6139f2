// The main of a program of the family, for the programs' own main.cpp only: it installs the
// real terminal and machine, so it is the one place that needs the curses backend and the
// Linux machine besides the executables' link lines.
#pragma once

#include <cstdio>

#include "base/command_line.h"
#include "console/save_prompts.h"
#include "platform/linux_machine.h"
#include "shell/program_parts.h"
#include "store/dir_lock.h"
#include "term/curses_display.h"

namespace purs {

// Answers --help, --version and the program's own option, takes the data directory's lock
// (held to the end, or adopted from the program that started this one), installs the display
// and the machine (whose hand-over to the sibling keeps keys from ending either program), runs
// the program and ends the process with its status.
inline int ProgramMain(int argc, char** argv, const char* name, const char* help, int (*run)(),
                       const ProgramOption* own = nullptr) {
    if (auto status = AnswerCommandLine(argc, argv, name, help, stdout, stderr, own))
        return *status;
    // The display takes the terminal only when it is first used.
    auto display = MakeCursesDisplay();
    // Before the terminal is taken: a refusal is plain lines on the terminal as it is (as it
    // was before the hand-over, when this program was started by its sibling).
    if (!LockDataDirectoryFor(name)) {
        display->Release();
        return DirectoryInUseExitStatus;
    }
    InstallDisplay(display.get());
    InstallSavePrompts(&ConsoleSavePrompts());  // a save asks for its disks on the screen
    auto machine = MakeLinuxMachine(ReleaseTerminalForHandOver);
    InstallMachine(machine.get());
    return EndProcess(run());
}

}  // namespace purs
