// How fuzzer bytes become a session at the keyboard.
//
// Byte 0 chooses the session: bits 0-3 the month of the date typed at start-up (12..15 are
// months 1..4 with the sibling program missing, so the hand-over stops with "File not
// found"), bits 4-5 the data file (blank slots, a small budget, a full budget, or the small
// budget with its backup on the drives: DiskSetup 1..5 by the month, 1, 2 and 5 with the
// disk prompts and the drive directories DRIVEA and DRIVEB present), bit 6 a refused date
// before the good one, bit 7 a printer fitted. Every session starts with a valid date,
// so the menu is always reached. The other bytes are keys, readable so that seeds can be written by
// hand:
//   printable ASCII        that character (digits, letters, '"', ',' ...)
//   '\n' and '\r'          Enter
//   0x7F and '\b'          Backspace
//   0x00 then a byte       a key without a character code: "\0" + that scan code
//   other control bytes    themselves (Ctrl-C is 0x03, Escape 0x1b)
//   0x80..0x9F             a token from a table weighted towards the keys that finish
//                          or save an action (Z, Y, D, N, Enter, the arrows, F1)
//   0xA0..0xFF             that byte as a code page 437 character
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/budget_model.h"

namespace purs::harness {

struct Session {
    std::string date;  // typed at the date question, Enter included
    bool refused_date_first = false;
    int fixture = 0;     // 0 blank slots, 1 small budget, 2 full budget, 3 drives
    int disk_setup = 4;  // where the backup goes (fixture 3 varies it)
    bool printer = false;
    bool sibling_missing = false;
    std::vector<std::string> keys;  // after the date
};

Session SessionFromBytes(const std::uint8_t* data, size_t size);
BudgetModel FixtureModel(int fixture, int disk_setup = 4);

}  // namespace purs::harness
