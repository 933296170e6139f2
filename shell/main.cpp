// pursprep: answers --help and --version, else installs the terminal and the machine and
// runs the program.
#include "shell/program_main.h"
#include "shell/shell.h"

namespace {

constexpr const char* kHelp =
    "Usage: pursprep [-h | --help | --version]\n"
    "\n"
    "Builds and revises a household's weekly budget: bills, loans and spending\n"
    "categories, income sources, savings and the checking account, all turned into\n"
    "weekly figures and set against each other. A full-screen program for a terminal\n"
    "of at least 80 columns by 25 rows, driven from the keyboard.\n"
    "\n"
    "It works on the current directory and reads no other options:\n"
    "  PURSFILE       the budget: read at start, written after every completed action\n"
    "  CLRVALUE       the colour scheme, only read\n"
    "  PURSFILE.BAK   the backup copy made at every save (or DRIVEA/PURSFILE,\n"
    "                 DRIVEB/PURSFILE or none, as chosen in pursconf)\n"
    "\n"
    "pursconf prepares a directory for it; run that first. From its menu pursprep\n"
    "hands over to pursly, the everyday program, which works on the same PURSFILE.\n"
    "\n"
    "The manual: man pursprep; the data file: man 5 PURSFILE.\n";

}  // namespace

int main(int argc, char** argv) {
    // RunPursprep is handed over as a pointer, not called here. ProgramMain calls it once the
    // command line has been dealt with, the directory lock taken and the display and machine
    // installed. The name passed beside it goes to the command-line answers and to the lock.
    return purs::ProgramMain(argc, argv, "pursprep", kHelp, purs::RunPursprep);
}
