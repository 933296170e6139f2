// The register's mark: a small file beside the register that lets pursly's start read only the
// register's end, so that opening the books costs the same after forty years as after one.
//
// The register only grows, and every start needs of its earlier entries only what they add up
// to: the last balances, arrears and loans, each account's running sum for the balance
// assertions, the last entry's number, each envelope's last payment, the first entry's date.
// The mark keeps those figures for every entry before the register's last one when the mark
// was made, the byte at which that last entry begins, and what proves the file is still the one
// summed up: its device, inode, birth time and size then, and a hash of the bytes before that
// size. A start whose register is that file, grown but unchanged before the mark, reads from
// the marked entry on and adds the rest to the figures. The mark is never needed: a missing,
// damaged or stale one (another file, one shorter, other bytes before the mark) means one full
// read, as without it, and a new mark. Yearly files included by the tools were the other way:
// they would change the file the household's own reports and backups name, and split every rule
// of the register (a damaged end, the conversion, the cleared marks) over several files.
//
// A register changed by hand before the mark is caught at the next start when the change moves
// or alters the bytes the hash covers (the last MarkWindow bytes before the marked size), or
// when the file was written anew (an editor's save gives it another inode, or another birth
// time); a change of the same length further back is caught by the full read pursly makes at
// least every FullReadInterval, and at once by `pursly --check`, which always reads everything.
// A mark found stale is never reported as damage: whatever changed (cleared marks written into
// old entries, say) is read in full and judged as a whole read judges it.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "pursly/core/register.h"

namespace purs::pursly {

inline constexpr const char* RegisterMarkFileName = "PURSFILE.journal.mark";
// The bytes before the marked size whose hash must be unchanged.
inline constexpr size_t MarkWindow = 16 * 1024;
// A new mark is made once a start has read more than this of the register: a week's entries
// are a few kilobytes, so a mark is written every few months of use, and a start never reads
// much more than this.
inline constexpr size_t MarkAfter = 32 * 1024;
// The longest a mark is trusted after the full read it goes back to.
inline constexpr std::time_t FullReadInterval = 31 * 24 * 60 * 60;

// The register at path as pursly's start reads it: with a mark that still holds, the entries
// from the marked one on (their line numbers the file's) and the earlier ones summed up in
// `earlier`; otherwise the whole register, as ReadRegister reads it. Anything but a sound end
// (a damaged or unreadable entry, an entry dated before the summed-up ones, old accounts or
// amounts) is read in full, so it is judged as before. `now` is the clock's time. The read
// carries a new mark in `mark` when one is due.
RegisterRead ReadRegisterAtStart(const std::string& path, std::time_t now);

// Writes the read's new mark beside the register at path (the atomic write: a stop leaves the
// old mark or the new), if one is due and the register is still the file read. Call it only
// once the read's balance assertions hold, so that a mark never sums up a register in fault.
// A mark that cannot be written is left out: the next start reads in full.
void RenewRegisterMark(const std::string& path, const RegisterRead& read);

}  // namespace purs::pursly
