// pursly: shows the week's budget from PURSFILE in the current directory, read-only, until
// a key is pressed. It stands in for the everyday budgeting program.
#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/program_exit.h"
#include "console/console.h"
#include "console/curses_display.h"
#include "console/keys.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "store/dir_lock.h"
#include "tools/week_summary.h"

namespace {

constexpr const char* kHelp =
    "Usage: pursly [--help | --version]\n"
    "\n"
    "The everyday budgeting program: shows the week's budget of the current directory's\n"
    "PURSFILE, read-only, until a key is pressed. A full-screen program for a terminal of\n"
    "at least 80 columns by 25 rows.\n"
    "\n"
    "It works on the current directory and reads no other options:\n"
    "  PURSFILE   the budget that pursprep builds, only read\n"
    "  CLRVALUE   the colour scheme that pursconf writes, only read\n"
    "\n"
    "pursconf prepares a directory and pursprep builds the budget in it; pursprep hands\n"
    "over to pursly from its menu (Load PURSLY Program), or pursly is started by itself.\n"
    "\n"
    "The manual: man pursly; the data file: man 5 PURSFILE.\n";

bool Exists(const char* name) {
    struct stat st {};
    return stat(name, &st) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto status = purs::AnswerCommandLine(argc, argv, "pursly", kHelp, std::cout, std::cerr))
        return *status;
    // Held from here to the end, or adopted from the pursprep that started this program.
    if (!purs::LockDataDirectoryFor("pursly")) return purs::DirectoryInUseExitStatus;
    // The data file is read before the terminal is taken, so its errors show plainly.
    if (!Exists(purs::DataFileName)) {
        std::cerr << "pursly: there is no PURSFILE in this directory; run pursconf and "
                     "pursprep here first.\n";
        return 1;
    }
    try {
        purs::LoadDataFile();
    } catch (const purs::FatalError& error) {
        std::cerr << "pursly: cannot read PURSFILE: " << error.what() << '\n';
        return 1;
    }

    std::unique_ptr<purs::Display> display = purs::MakeCursesDisplay();
    if (!display) {
        std::cerr << "pursly: this terminal cannot show the budget screen.\n";
        return 1;
    }
    purs::InstallDisplay(display.get());
    std::string failure;
    try {
        purs::ColourPair = purs::DefaultColourScheme;
        if (Exists("CLRVALUE")) purs::ReadColourScheme();
        purs::CheckColourScheme();
        purs::ShowWeekSummary();
        purs::WaitKey();
    } catch (const purs::FatalError& error) {
        failure = error.what();  // e.g. a colour scheme with a colour out of range
    } catch (const purs::ProgramEnd& end) {
        display->Release();  // left at the size message, or the terminal hung up
        return end.status;
    }
    display->Release();
    purs::InstallDisplay(nullptr);
    if (failure.empty()) return 0;
    std::cerr << "pursly: " << failure << '\n';
    return 1;
}
