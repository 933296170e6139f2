#include "platform/linux_machine.h"

#include "platform/test_machine.h"

namespace purs {

// Placeholder until the Linux machine lands.
std::unique_ptr<Machine> MakeLinuxMachine() { return std::make_unique<TestMachine>(); }

}  // namespace purs
