// The checks of pursly's own files in a fuzzed session: at every save pursly makes, the
// register beside PURSFILE reads back whole, has only grown since the last check (an
// abandoned action appends nothing and no entry is ever lost; an entry's cleared mark and an
// import's bank id after its header are the only changes in place), divides checking among the
// envelopes and the unassigned money to the cent, and agrees with the saved PURSFILE to the
// precision a single holds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace purs::harness {

// Whether the register's text `now` holds all of `was` and more. Two changes in place are
// pursly's own: clearing an entry, its header's status from a blank (or a hand-written "!") to
// "*", the twelfth byte of the line; and an import's bank id, one tag line "    ; bank: ID"
// (ID as BankIdText writes it) right after a header, ended as the header is.
bool RegisterHoldsWhatItHeld(std::string_view now, std::string_view was);

class RegisterWatch {
  public:
    // Forgets the register seen so far (a fresh data directory).
    void Reset() { last_text_.clear(); }
    // Checks the register in dir against the data file text just saved by pursly. Returns ""
    // when sound, else the fault.
    std::string CheckAtSave(const std::filesystem::path& dir, const std::string& pursfile_text);
    // Checks only the register itself (after pursprep ran, or at the end of a session).
    std::string CheckRegisterAlone(const std::filesystem::path& dir);

  private:
    std::string last_text_;
};

}  // namespace purs::harness
