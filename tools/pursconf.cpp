// pursconf: prepares the current directory as a data directory (CLRVALUE, PURSFILE, the
// backup drives). Plain line questions on the terminal; --defaults asks nothing.
#include <iostream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "tools/setup_program.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    purs::SetupOptions options;
    std::string error;
    if (!purs::ParseSetupArguments(arguments, options, error)) {
        std::cerr << purs::SetupRefusal(error);
        return purs::UsageExitStatus;
    }
    return purs::RunSetup(options, std::cin, std::cout, std::cerr);
}
