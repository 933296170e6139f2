/*
 * Holds one process-wide pointer to the current machine, borrowed and never deleted here;
 * CurrentMachine throws while it is null.
 */
#include "platform/machine.h"

#include <stdexcept>

namespace purs {

namespace {
Machine* installed = nullptr;
}

void InstallMachine(Machine* machine) {
    installed = machine;
}

Machine& CurrentMachine() {
    if (installed == nullptr) throw std::logic_error("no machine installed");
    return *installed;
}

}  // namespace purs
