// pursconf, the set-up program: prepares the current directory as a data directory for
// pursprep (the colour scheme CLRVALUE, the data file PURSFILE, the backup drives).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace purs {

struct SetupOptions {
    bool help = false;
    bool version = false;
    bool defaults = false;  // ask nothing: for scripts
    bool mono = false;      // the monochrome colour scheme
    bool no_blink = false;  // pair 1 steady instead of flashing
    int backup = 0;         // DiskSetup 1..5 for a new data file; 0 = ask (or 4 with defaults)
};

// Reads the command line (without the program name). False, with a message in error,
// for anything it does not know.
bool ParseSetupArguments(const std::vector<std::string>& arguments, SetupOptions& options,
                         std::string& error);

// The usage text of --help.
std::string SetupUsage();

// What pursconf says to a command line it does not take: the error of ParseSetupArguments,
// then the usage line that names what it takes.
std::string SetupRefusal(const std::string& error);

// Does the set-up in the current directory, asking its questions on out and reading the
// answers from in, line by line. Writes CLRVALUE; writes a new, empty PURSFILE when there is
// none, or when the user answers yes to replacing one; marks an existing PURSFILE whose
// set-up flag is off as set up again, keeping everything else. Never replaces a PURSFILE
// without that yes. Returns the exit status (0 done, 1 failed or refused, 2 bad usage,
// DirectoryInUseExitStatus while another program has the directory).
int RunSetup(const SetupOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace purs
