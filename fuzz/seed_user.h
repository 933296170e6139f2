// A scripted user for making seeds: it starts the whole program on a fixture, chooses a
// menu entry (or a few in turn), answers every question of the action as a sensible user would
// (reading the screen), and ends the session once the menu is back. The keys it typed become a seed
// of the key fuzzer, so the seeds follow the screens as they change.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace purs::harness {

struct UserRun {
    std::vector<std::string> keys;     // every key typed after the date
    std::vector<std::string> unknown;  // questions it had no answer for (answered Enter)
    bool completed = false;            // the menu came back (or the action ended the program)
};

// Runs menu entry `row` (0 = Create Budget .. 9 = End Session) on `fixture` (see
// FixtureModel) in dir. `changes` answers yes once to each change question and corrects
// one field; `printer` fits a printer, so the print offer is answered too.
// disk_setup places the backup (the drive directories are made for 1, 2 and 5).
UserRun RunMenuEntryAsUser(const std::filesystem::path& dir, int fixture, int row, bool changes,
                           bool printer, int disk_setup = 4);
// The same in pursly: menu entry `row` (0 = Deposit .. 7 = End Session, 8 = Import). With `changes`
// the user takes the other way through the action (an income typed, savings, a move from savings,
// a statement that differs, the item chosen by number).
UserRun RunPurslyEntryAsUser(const std::filesystem::path& dir, int fixture, int row, bool changes);
// The same for several entries in turn in one session (a deposit, then the Register's void of
// it). `statement` is typed at Import's file question ("" takes the newest: the OFX file); the
// list of new transactions is recorded as proposed, or with changes given an envelope, a move
// to savings and a skip first.
UserRun RunPurslyEntriesAsUser(const std::filesystem::path& dir, int fixture,
                               const std::vector<int>& rows, bool changes,
                               const std::string& statement = "");

}  // namespace purs::harness
