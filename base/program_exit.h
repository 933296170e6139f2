// The two ways out of the program that unwind to main: a fatal error with its classic
// message, and a normal end with an exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace purs {

// File, disk, printer and program-start errors. main shows the message, then
// "Hit any key to return to system", waits for a key and exits non-zero.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

// Thrown to end the program normally (End Session, the set-up message, handing over).
struct ProgramEnd {
    int status = 0;
};

}  // namespace purs
