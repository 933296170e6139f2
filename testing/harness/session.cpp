#include "testing/harness/session.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/save_prompts.h"
#include "platform/machine.h"
#include "platform/test_machine.h"
#include "pursly/core/budget_file.h"
#include "pursly/core/register.h"
#include "pursly/core/register_mark.h"
#include "pursly/pursly.h"
#include "pursly/session.h"
#include "shell/shell.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/screen.h"
#include "testing/harness/fixture.h"

// libofx and its SGML parser, loaded by pursly's first import of an OFX file in a session of
// either key fuzzer, keep a few allocations for the life of the process (their tables), which
// are no fault of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libofx.so\nleak:libosp.so\n";
}

namespace purs::harness {

namespace {

// The classic messages of a stopped run, and the few of files that cannot be the program's;
// it has no others.
const char* const kFatalMessages[] = {
    "File not found",
    "Input past end of file",
    "Disk not ready",
    "Permission denied",
    "Disk full",
    "Device timeout",
    "Out of paper",
    "Device fault",
    "Device I/O error",
    "Path not found",
    "Bad file name",
    "Illegal function call",
    "Too many files",
    "Path/File access error",
    "Bad file mode",
    "Device unavailable",
    "PURSFILE was changed by another program: not saved",
    "PURSFILE is not a regular file",
    "PURSFILE is too large",
    "CLRVALUE is not a regular file",
    "CLRVALUE is too large",
};

const char kFatalTail[] = "Hit any key to return to system";

// The hand-overs followed in one session; the programs could pass it back and forth for
// as long as the keys last.
constexpr int kMaxPrograms = 6;

// The program polls for a waiting key in a few places; once the keys are used up, a run
// that keeps polling is waiting for a key that will never come.
constexpr long kEmptyPollsAsWaiting = 10000;

bool trace_screens = false;
bool print_summary = false;

// The fixture files, made once per fixture and backup place: every session starts from the
// same bytes.
std::string fixture_texts[4][6];

void WriteFixture(const std::filesystem::path& dir, int fixture, int disk_setup) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name == "CLRVALUE") continue;
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(entry.path(), ec);
    }
    std::string& text = fixture_texts[fixture][disk_setup];
    if (text.empty()) text = FormatDataFile(FixtureModel(fixture, disk_setup));
    std::ofstream(dir / "PURSFILE", std::ios::binary | std::ios::trunc) << text;
    if (fixture != 0) WriteBankStatements(dir);
    if (fixture == 3) {
        std::filesystem::create_directory(dir / "DRIVEA", ec);
        std::filesystem::create_directory(dir / "DRIVEB", ec);
    }
    if (!std::filesystem::exists(dir / "CLRVALUE"))
        std::ofstream(dir / "CLRVALUE", std::ios::binary)
            << purs::ColourSchemeText(DefaultColourScheme);
}

std::string Printable(const std::string& key) {
    std::string out;
    for (unsigned char c : key) {
        char buf[8];
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

// Whether the text stands anywhere on the screen, found without building the rows (this runs
// at every key).
bool ScreenShows(const char* text) {
    const Screen::Page& cells = TheScreen().cells;
    size_t n = std::strlen(text);
    for (size_t row = 0; row < Screen::Rows; ++row) {
        const Cell* line = &cells[row * Screen::Cols];
        for (size_t col = 0; col + n <= Screen::Cols; ++col) {
            if (line[col].code != static_cast<unsigned char>(text[0])) continue;
            size_t k = 1;
            while (k < n && line[col + k].code == static_cast<unsigned char>(text[k])) ++k;
            if (k == n) return true;
        }
    }
    return false;
}

std::string ScreenText() {
    std::string text;
    for (int row = 1; row <= Screen::Rows; ++row) text += TheScreen().RowText(row) + "\n";
    return text;
}

}  // namespace

void SetTraceScreens(bool on) {
    trace_screens = on;
}
void SetPrintSummary(bool on) {
    print_summary = on;
}

void ReportFault(const std::string& what) {
    std::fprintf(stderr, "\n*** invariant broken: %s\n*** screen:\n%s", what.c_str(),
                 ScreenText().c_str());
    std::fflush(stderr);
    std::abort();
}

bool IsDocumentedFatalMessage(const std::string& message) {
    for (const char* known : kFatalMessages)
        if (message.find(known) != std::string::npos) return true;
    return false;
}

CheckedDisplay::CheckedDisplay(ScriptedKeys& keys, std::filesystem::path dir, Program program)
    : keys_(keys), dir_(std::move(dir)), last_(StampOf()) {
    in_pursly_ = program == Program::Pursly;
}

CheckedDisplay::FileStamp CheckedDisplay::StampOf() const {
    struct stat st {};
    if (::stat((dir_ / "PURSFILE").c_str(), &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, true};
}

void CheckedDisplay::CheckScreen() const {
    const Screen& s = TheScreen();
    if (s.cursor_row < 1 || s.cursor_row > Screen::Rows || s.cursor_col < 1 ||
        s.cursor_col > Screen::Cols) {
        ReportFault("cursor at row " + std::to_string(s.cursor_row) + ", column " +
                    std::to_string(s.cursor_col));
    }
    if (s.fg > 31 || s.bg > 7) ReportFault("current colours out of range");
    for (size_t k = 0; k < s.cells.size(); ++k) {
        const Cell& c = s.cells[k];
        if (c.fg > 31 || c.bg > 7) {
            ReportFault("cell " + std::to_string(k / Screen::Cols + 1) + "," +
                        std::to_string(k % Screen::Cols + 1) + " has colours " +
                        std::to_string(c.fg) + " on " + std::to_string(c.bg));
        }
    }
}

void CheckedDisplay::CheckSavedFile() {
    FileStamp now = StampOf();
    if (now == last_) return;
    last_ = now;
    if (!now.exists) ReportFault("PURSFILE disappeared");
    std::string text = ReadWholeFile(dir_ / "PURSFILE");
    std::string fault = CheckDataFileText(text);
    if (!fault.empty()) ReportFault("after a save: " + fault);
    if (in_pursly_) {
        fault = register_.CheckAtSave(dir_, text);
        if (!fault.empty()) ReportFault("after a save of pursly: " + fault);
    }
    pending_backup_ = text;
    ++saves_checked_;
}

void CheckedDisplay::CheckBackup() {
    if (pending_backup_.empty()) return;
    // The backup is written after the file, behind its disk prompts: it must match once
    // the program is past them (the next key that is not read at a disk prompt).
    if (ScreenShows("Place back-up disk in Drive") || ScreenShows("Place program disk")) return;
    const char* backup = DiskSetup == 4                     ? "PURSFILE.BAK"
                         : DiskSetup == 1 || DiskSetup == 5 ? "DRIVEA/PURSFILE"
                         : DiskSetup == 2                   ? "DRIVEB/PURSFILE"
                                                            : nullptr;
    if (backup != nullptr && ReadWholeFile(dir_ / backup) != pending_backup_)
        ReportFault(std::string("after a save: ") + backup + " differs from PURSFILE");
    pending_backup_.clear();
}

void CheckedDisplay::CheckDirectory() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        std::string name = entry.path().filename().string();
        if (name != "PURSFILE" && name != "PURSFILE.BAK" && name != "CLRVALUE" &&
            name != "DRIVEA" && name != "DRIVEB" && name != pursly::RegisterFileName &&
            name != pursly::BudgetFileName && name != pursly::RegisterMarkFileName &&
            !IsImportFile(name))
            ReportFault("file left in the data directory: " + name);
    }
    if (!std::filesystem::exists(dir_ / "PURSFILE")) ReportFault("PURSFILE is gone");
}

void CheckedDisplay::CheckRegisterFile() {
    const std::string fault = register_.CheckRegisterAlone(dir_);
    if (!fault.empty()) ReportFault(fault);
}

void CheckedDisplay::StartProgram(bool pursly, const std::string& date) {
    in_pursly_ = pursly;
    for (char c : date) typed_first_.push_back(std::string(1, c));
}

void CheckedDisplay::BeforeKey() {
    CheckScreen();
    bool at_menu = TheScreen().RowText(5).compare(37, 4, "MENU") == 0;
    if (!at_menu && MenuChoice >= 1 && MenuChoice <= (in_pursly_ ? kImportStatement : 8))
        (in_pursly_ ? pursly_actions_seen_ : actions_seen_) |= 1u << MenuChoice;
    CheckSavedFile();
    CheckBackup();
    if (fatal_message_.empty() && ScreenShows(kFatalTail)) {
        std::string text = ScreenText();
        fatal_message_ = text;
        if (!IsDocumentedFatalMessage(text)) ReportFault("a stop with an undocumented message");
    }
}

std::string CheckedDisplay::NextKey() {
    BeforeKey();
    empty_polls_ = 0;
    std::string key;
    if (typed_first_.empty()) {
        key = keys_.NextKey();
    } else {
        key = typed_first_.front();
        typed_first_.pop_front();
    }
    ++keys_read_;
    if (trace_screens)
        std::fprintf(stderr, "---- key %ld: %s\n%s", keys_read_, Printable(key).c_str(),
                     ScreenText().c_str());
    return key;
}

std::string CheckedDisplay::PollKey() {
    std::string key = keys_.PollKey();
    if (!key.empty()) {
        BeforeKey();
        ++keys_read_;
        empty_polls_ = 0;
    } else if (keys_.KeysLeft() == 0 && ++empty_polls_ > kEmptyPollsAsWaiting) {
        BeforeKey();
        throw KeysExhausted();
    }
    return key;
}

SessionResult RunSession(const Session& session, const std::filesystem::path& dir,
                         Program program) {
    ResetBudgetModel();
    ResetRunState();
    ResetConsole();
    ResetPurslySession();
    WriteFixture(dir, session.fixture, session.disk_setup);
    std::error_code ec;
    std::filesystem::remove(dir / pursly::RegisterFileName, ec);
    std::filesystem::remove(dir / pursly::RegisterMarkFileName, ec);

    ScriptedKeys keys;
    if (session.refused_date_first) keys.Type("13-01-92\r").Type(" ");
    keys.Type(session.date);
    for (const auto& key : session.keys) keys.Key(key);
    TestMachine machine;
    if (session.printer) machine.memory[EquipmentHighByte] = 0x40;
    machine.program_missing = session.sibling_missing;
    CheckedDisplay display(keys, dir, program);
    InstallDisplay(&display);
    InstallSavePrompts(&ConsoleSavePrompts());
    InstallMachine(&machine);

    SessionResult result;
    bool pursly = program == Program::Pursly;
    unsigned handed_over = 0, handed_over_pursly = 0;
    for (;;) {
        display.StartProgram(pursly, result.programs_run == 0 ? "" : session.date);
        ++result.programs_run;
        try {
            result.status = pursly ? RunPursly() : RunPursprep();
            result.ending = Ending::Returned;
        } catch (const KeysExhausted&) {
            result.ending = Ending::KeysRanOut;
        } catch (const ProgramEnd& end) {
            result.ending = Ending::ProgramEnded;
            result.status = end.status;
        } catch (const FatalError& e) {
            result.ending = Ending::FatalError;
            result.fatal_message = e.what();
            if (!IsDocumentedFatalMessage(e.what()))
                ReportFault(std::string("stopped with an undocumented message: ") + e.what());
        } catch (const std::exception& e) {
            ReportFault(std::string("the program ended by an exception: ") + e.what());
        } catch (...) {
            ReportFault("the program ended by an unknown exception");
        }
        // A hand-over starts the sibling afresh on the same directory, as the real one
        // replaces the process: every piece of program-wide state begins again.
        const std::string next = machine.started_program;
        machine.started_program.clear();
        const bool ended =
            result.ending == Ending::Returned || result.ending == Ending::ProgramEnded;
        if (!ended || next.empty() || result.programs_run >= kMaxPrograms || keys.KeysLeft() == 0)
            break;
        display.CheckSavedFile();
        display.CheckBackup();
        // The hand-over ends its program without waiting for a key inside it.
        if (pursly)
            handed_over_pursly |= 1u << kLoadPursprep;
        else
            handed_over |= 1u << MenuChoice;
        pursly = next == "pursly";
        ResetBudgetModel();
        ResetRunState();
        ResetConsole();
        ResetPurslySession();
    }
    if (result.ending != Ending::FatalError && !display.FatalScreenMessage().empty()) {
        result.ending = Ending::FatalError;
        result.fatal_message = display.FatalScreenMessage();
    }
    display.CheckScreen();
    display.CheckSavedFile();
    display.CheckBackup();
    display.CheckDirectory();
    display.CheckRegisterFile();
    result.saves_checked = display.SavesChecked();
    result.keys_read = display.KeysRead();
    result.actions_seen = display.ActionsSeen() | handed_over;
    result.pursly_actions_seen = display.PurslyActionsSeen() | handed_over_pursly;
    // The hand-over and End Session end the program without waiting for a key inside them.
    if (result.ending != Ending::KeysRanOut) {
        if (!display.InPursly() && (MenuChoice == 5 || MenuChoice == 8))
            result.actions_seen |= 1u << MenuChoice;
        if (display.InPursly() && (MenuChoice == kLoadPursprep || MenuChoice == kEndSession))
            result.pursly_actions_seen |= 1u << MenuChoice;
    }
    if (print_summary) {
        static const char* const kEndings[] = {"keys ran out", "returned", "program end",
                                               "fatal error"};
        auto actions = [](unsigned seen) {
            std::string list;
            for (int n = 1; n <= kImportStatement; ++n)
                if (seen & (1u << n)) list += std::to_string(n);
            return list.empty() ? std::string("none") : list;
        };
        std::fprintf(stderr,
                     "=== %s (status %d), %d programs, %ld keys read, %d saves checked, "
                     "actions %s, pursly actions %s\n",
                     kEndings[static_cast<int>(result.ending)], result.status, result.programs_run,
                     result.keys_read, result.saves_checked, actions(result.actions_seen).c_str(),
                     actions(result.pursly_actions_seen).c_str());
    }
    InstallDisplay(nullptr);
    InstallSavePrompts(nullptr);
    InstallMachine(nullptr);
    return result;
}

}  // namespace purs::harness
