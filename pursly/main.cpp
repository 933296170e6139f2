// pursly: answers --help, --version and --check, else takes the data directory, installs the
// terminal and the machine and runs the program.
#include "pursly/pursly.h"
#include "shell/program_main.h"

namespace {

constexpr const char* kHelp =
    "Usage: pursly [-h | --help | --version | --check]\n"
    "\n"
    "The everyday budgeting program: the week's deposit into the envelopes of the\n"
    "budget, paying bills (a loan's interest and escrow worked out), moving money\n"
    "between envelopes and savings, the envelope sheet, checking against the bank\n"
    "statement, and a register of everything that plain-text accounting tools read.\n"
    "A full-screen program for a terminal of at least 80 columns by 25 rows, driven\n"
    "from the keyboard.\n"
    "\n"
    "--check says in one line whether PURSFILE and the register agree (status 0) or\n"
    "not (status 1, the first difference and their count), without a terminal; it\n"
    "writes nothing and may run while a program of the family is at work in the\n"
    "directory.\n"
    "\n"
    "It works on the current directory and reads no other options:\n"
    "  PURSFILE          the budget that pursprep builds: written after every action\n"
    "  PURSFILE.journal  the register of every action (hledger and ledger read it)\n"
    "  PURSFILE.budget.journal\n"
    "                    the budget with the register included, written at the start\n"
    "                    when the budget changed, for the tools' budget reports:\n"
    "                    hledger -f PURSFILE.budget.journal balance --budget -M\n"
    "  CLRVALUE          the colour scheme that pursconf writes, only read\n"
    "  PURSFILE.BAK      the backup copy made at every save (or DRIVEA/PURSFILE,\n"
    "                    DRIVEB/PURSFILE or none, as chosen in pursconf)\n"
    "\n"
    "pursconf prepares a directory and pursprep builds the budget in it; each program\n"
    "hands over to the other from its menu.\n"
    "\n"
    "The manual: man pursly; the data file: man 5 PURSFILE.\n";

}  // namespace

int main(int argc, char** argv) {
    static constexpr purs::ProgramOption kCheck{"check", purs::CheckFilesAgree};
    return purs::ProgramMain(argc, argv, "pursly", kHelp, purs::RunPursly, &kCheck);
}
