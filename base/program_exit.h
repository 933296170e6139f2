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

// A fatal error the user has already been shown, with "Hit any key to return to system", and
// has answered with that key: the program ends at once, as after the key of the stop screen.
class AnsweredFatalError : public FatalError {
  public:
    using FatalError::FatalError;
};

// Thrown to end the program normally (End Session, the set-up message, handing over).
struct ProgramEnd {
    int status = 0;
};

}  // namespace purs
