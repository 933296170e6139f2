// One whole run of the program on the scripted display and the test machine, in a data
// directory made from a fixture, with the invariants checked at every key the program
// waits for. Shared by the key fuzzer and the long-use check.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "term/display.h"
#include "term/scripted_display.h"
#include "testing/harness/key_stream.h"
#include "testing/harness/pursly_checks.h"

namespace purs::harness {

// Which program of the family a session runs.
enum class Program { Pursprep, Pursly };

// How the run ended. Anything else (a fault found by a check, an unexpected exception)
// is reported through the fault handler and never returns.
enum class Ending { KeysRanOut, Returned, ProgramEnded, FatalError };

struct SessionResult {
    Ending ending = Ending::KeysRanOut;
    int status = 0;
    std::string fatal_message;  // for Ending::FatalError
    int saves_checked = 0;
    long keys_read = 0;
    unsigned actions_seen = 0;         // bit n: a key was read inside menu action n
    unsigned pursly_actions_seen = 0;  // the same for pursly's menu
    int programs_run = 0;              // 1, and one more for each hand-over followed
};

// Called with a description of a broken invariant; must not return (the fuzzer aborts so
// the input is kept as a crash).
[[noreturn]] void ReportFault(const std::string& what);

// The messages with which the program may stop on a file, disk, printer or start error.
bool IsDocumentedFatalMessage(const std::string& message);

// A display that hands out the scripted keys and, before every key, checks the screen
// model and whether PURSFILE was saved since the last key (and if so, checks the file).
class CheckedDisplay : public Display {
  public:
    CheckedDisplay(ScriptedKeys& keys, std::filesystem::path dir, Program program);
    void Show(const Screen& screen) override { keys_.Show(screen); }
    std::string NextKey() override;
    std::string PollKey() override;
    void SetNumLock(bool on) override { keys_.SetNumLock(on); }
    void Release() override { keys_.Release(); }

    // Checks PURSFILE now if it changed since the last check.
    void CheckSavedFile();
    // Checks the backup copy of the last save once the program is past its disk prompts.
    void CheckBackup();
    // Checks that only the program's own files are left in the directory.
    void CheckDirectory() const;
    // Checks the register on its own: it reads back whole and has only grown.
    void CheckRegisterFile();
    void CheckScreen() const;
    // A program starts: pursly's files are checked at its saves; the date is typed first.
    void StartProgram(bool pursly, const std::string& date);
    bool InPursly() const { return in_pursly_; }
    const std::string& FatalScreenMessage() const { return fatal_message_; }
    int SavesChecked() const { return saves_checked_; }
    unsigned ActionsSeen() const { return actions_seen_; }
    unsigned PurslyActionsSeen() const { return pursly_actions_seen_; }
    long KeysRead() const { return keys_read_; }

  private:
    struct FileStamp {
        std::uint64_t ino = 0, size = 0;
        std::int64_t mtime_ns = 0;
        bool exists = false;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp StampOf() const;
    void BeforeKey();

    ScriptedKeys& keys_;
    std::filesystem::path dir_;
    FileStamp last_;
    std::string fatal_message_;
    std::string pending_backup_;  // the saved text whose backup is still to be checked
    int saves_checked_ = 0;
    long keys_read_ = 0;
    long empty_polls_ = 0;
    unsigned actions_seen_ = 0;
    unsigned pursly_actions_seen_ = 0;
    bool in_pursly_ = false;
    std::deque<std::string> typed_first_;  // the date of a program started by a hand-over
    RegisterWatch register_;
};

// When on, the screen is written to stderr at every key wait, with the key that follows
// (for replaying a seed or a crash by hand: PURS_FUZZ_TRACE=1 build-fuzz/fuzz_keys FILE).
void SetTraceScreens(bool on);
// When on, one line per input: how it ended, the saves checked, the menu actions reached
// (PURS_FUZZ_SUMMARY=1 build-fuzz/fuzz_keys FILE...).
void SetPrintSummary(bool on);

// Runs the whole program once for the session in dir (made afresh from the session's
// fixture, without a register), and the sibling it hands over to, afresh, with the rest of
// the keys (the date typed again), for as many hand-overs as kMaxPrograms allows. Every piece
// of program-wide state is reset first. For pursly every save is also checked against the
// register (pursly_checks.h).
SessionResult RunSession(const Session& session, const std::filesystem::path& dir,
                         Program program = Program::Pursprep);

}  // namespace purs::harness
