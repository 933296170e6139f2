// A whole program of the family, and its ways out: a normal end with a status (End
// Session, the hand-over, the set-up message), and a stop on a file, disk, printer or
// program-start error.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/keys.h"
#include "platform/machine.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "store/dir_lock.h"
#include "term/display.h"

#if defined(__SANITIZE_ADDRESS__)
#define PURS_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define PURS_LEAK_CHECK_AT_EXIT 1
#endif
#endif

namespace purs {

namespace {

// Shows the error and waits for one key. When the keys or the terminal are gone there is
// nobody left to read the message, so the program just ends: a terminal lost at this key
// ends the wait like any other failure, and the stop keeps its own exit status.
void ShowFatalMessage(const std::string& message) {
    if (!HasDisplay()) return;
    try {
        SetColours(7, 0);
        ClearScreen();
        MoveCursor(PromptRow, 1);
        PrintText(message);
        MoveCursor(ContinueRow, 1);
        PrintText("Hit any key to return to system");
        WaitKey();
    } catch (const std::exception&) {
    } catch (const ProgramEnd&) {
    }
}

// The keyboard and vector changes of start-up are undone here too: the machine is left as
// it was found on every way out but the hand-over to the sibling program.
int StopOnFatalError(const std::string& message, bool answered = false) {
    UndoMachineChanges();
    if (!answered) ShowFatalMessage(message);
    if (HasDisplay()) CurrentDisplay().Release();
    try {
        CurrentMachine().Shutdown();
    } catch (const FatalError&) {
        // Already stopping on an error; a second one has no screen left to be shown on.
    }
    return FatalExitStatus;
}

bool IsReadableFile(const char* name) {
    struct stat st {};
    return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void ReportMissingStartFile(std::string_view program, std::FILE* err) {
    const char* missing = nullptr;
    for (const char* name : {"CLRVALUE", DataFileName})  // in the order start-up reads them
        if (missing == nullptr && !IsReadableFile(name)) missing = name;
    if (missing == nullptr) return;  // it came back in the meantime: nothing sure to say
    std::error_code error;
    std::string here = std::filesystem::current_path(error).string();
    if (error) here = ".";
    std::string command(program);
    for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Two lines, so that each fits an 80-column terminal with a usual directory's path.
    const std::string line = command + ": " + missing + " was not found in " + here + "\n" +
                             command + ": pursconf prepares a directory for " + command +
                             "; run it there first\n";
    std::fputs(line.c_str(), err);
}

namespace {

int EndProgram(int status) {
    try {
        CurrentMachine().Shutdown();  // may still print a pending page
    } catch (const FatalError& error) {
        return StopOnFatalError(error.what());
    }
    if (HasDisplay()) CurrentDisplay().Release();
    return status;
}

}  // namespace

int RunFamilyProgram(const FamilyProgram& program, void (*run)()) {
    bool started = false;
    try {
        StartUp(program);
        started = true;
        run();
    } catch (const ProgramEnd& end) {
        return EndProgram(end.status);
    } catch (const FatalError& error) {
        const bool answered = dynamic_cast<const AnsweredFatalError*>(&error) != nullptr;
        const int status = StopOnFatalError(error.what(), answered);
        // The screen said "File not found" as it always did; with the terminal given back,
        // the line left behind says which file, where, and what makes it.
        if (!started && std::string(error.what()) == "File not found")
            ReportMissingStartFile(program.name, stderr);
        return status;
    }
    return EndProgram(0);
}

// The message is drawn before the terminal is handed over, so it stays visible while the
// sibling loads.
void HandOver(const FamilyProgram& program) {
    const std::string message = "Now Loading " + std::string(program.sibling_name);
    ClearScreen();
    SetColourPair(1);
    MoveCursor(10, (Screen::Cols - static_cast<int>(message.size())) / 2);
    PrintText(message);
    if (HasDisplay()) CurrentDisplay().Show(TheScreen());
    CurrentMachine().StartProgram(std::string(program.sibling));
    throw ProgramEnd{0};  // a machine that cannot replace the process still ends this one
}

// When the run has returned, everything the program keeps outside itself is settled: the
// terminal given back, every save complete and synced to the disk. Only the lock is left, and
// is closed here; what remains is the process's own memory, which the system takes back
// whole. So the process ends at once, without the destructors of every table and string it
// holds and the libraries' own ends (a tenth of the time of leaving, measured). A build with
// LeakSanitizer returns instead, for its check at the exit.
int EndProcess(int status) {
    UnlockDataDirectory();
    std::fflush(nullptr);
#if !defined(PURS_LEAK_CHECK_AT_EXIT)
    _exit(status);
#endif
    return status;
}

void EndSession() {
    RestoreMachineState();
    throw ProgramEnd{0};
}

}  // namespace purs
