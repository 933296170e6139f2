#include "term/terminal_end.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace purs {

namespace {

struct TerminalRecord {
    volatile sig_atomic_t active = 0;  // the terminal is in the program's modes
    bool modes_saved = false;
    termios modes{};                // as found before the terminal library started
    std::array<char, 512> reset{};  // attributes off, cursor on, keypad off, leave alternate screen
    size_t reset_length = 0;
};

TerminalRecord terminal;
Display* live_display = nullptr;  // the display holding the terminal, for the exit hooks
bool hooks_installed = false;

// Every signal whose default ends the process, but SIGKILL and SIGSTOP, which cannot be
// caught, and SIGPIPE and SIGXFSZ, which are ignored (a write then fails with an error the
// program reports: a closed pipe, or a file-size limit shown as "Disk full").
constexpr int EndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGSEGV,   SIGBUS,    SIGFPE,
                                 SIGILL,  SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF,
                                 SIGXCPU, SIGSYS,  SIGTRAP, SIGPWR,  SIGSTKFLT, SIGIO};
constexpr int IgnoredSignals[] = {SIGPIPE, SIGXFSZ};
std::array<struct sigaction, NSIG> earlier_actions{};
std::terminate_handler earlier_terminate = nullptr;

// A hand-over to the sibling program by exec. From the moment it is chosen until the started
// program has its handlers and its terminal, no key may end either program: the signals keys
// and a closed window send are held blocked across the exec, and the terminal goes to the
// started program with its interrupt characters still plain keys (ISIG off), so a Ctrl-C,
// Ctrl-\ or Ctrl-Z typed meanwhile waits as a key. The environment tells the started program
// that the terminal had them on before, so that it gives the terminal back so at its end; it
// lets the held signals through once its handlers and its modes are in place.
//
// The keys' signals alone are held from every other release of the terminal on, too: a
// Ctrl-\ typed just as the program gives the terminal back at its end would otherwise end, by
// SIGQUIT, a program that has finished its work.
constexpr const char* HandOverNoteVariable = "PURS_TERMINAL_SIGNALS";

void HoldSignals(int how, bool keys_only = false) {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) sigaddset(&held, sig);
    if (!keys_only) {
        sigaddset(&held, SIGHUP);
        sigaddset(&held, SIGTERM);
    }
    sigprocmask(how, &held, nullptr);
}

// Read once by the started program: true when the terminal had its interrupt characters on
// before the hand-over.
bool TakeHandOverNote() {
    const char* note = std::getenv(HandOverNoteVariable);
    if (note == nullptr) return false;
    const bool on = std::strcmp(note, "on") == 0;
    unsetenv(HandOverNoteVariable);
    return on;
}

void GiveBackTerminal() {
    if (terminal.active == 0) return;
    terminal.active = 0;
    if (terminal.reset_length > 0) {
        ssize_t written = write(STDOUT_FILENO, terminal.reset.data(), terminal.reset_length);
        (void)written;  // nothing more can be done for a terminal that is gone
    }
    if (terminal.modes_saved) tcsetattr(STDIN_FILENO, TCSANOW, &terminal.modes);
}

void OnEndingSignal(int sig) {
    GiveBackTerminal();
    sigaction(sig, &earlier_actions[static_cast<size_t>(sig)], nullptr);
    raise(sig);  // delivered with the earlier disposition as soon as this handler returns
}

void ReleaseLiveDisplay() {
    if (live_display != nullptr) live_display->Release();
}

[[noreturn]] void OnTerminate() {
    ReleaseLiveDisplay();
    if (earlier_terminate != nullptr) earlier_terminate();
    std::abort();
}

void InstallEndingHandler(int sig) {
    struct sigaction earlier {};
    if (sigaction(sig, nullptr, &earlier) != 0) return;
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (earlier.sa_handler == SIG_IGN && (earlier.sa_flags & SA_SIGINFO) == 0) return;
    earlier_actions[static_cast<size_t>(sig)] = earlier;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigfillset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

}  // namespace

bool SaveTerminalModes() {
    terminal.modes_saved = tcgetattr(STDIN_FILENO, &terminal.modes) == 0;
    if (TakeHandOverNote() && terminal.modes_saved) terminal.modes.c_lflag |= ISIG;
    return terminal.modes_saved;
}

void GiveBackHandedOverTerminal() {
    termios now{};
    if (!TakeHandOverNote() || tcgetattr(STDIN_FILENO, &now) != 0) return;
    now.c_lflag |= ISIG;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &now);
}

void RestoreTerminalModes(ModesWhen when) {
    if (terminal.modes_saved)
        tcsetattr(STDIN_FILENO, when == ModesWhen::Now ? TCSANOW : TCSADRAIN, &terminal.modes);
}

void KeepTerminalReset(std::string_view reset) {
    terminal.reset_length = std::min(reset.size(), terminal.reset.size());
    std::memcpy(terminal.reset.data(), reset.data(), terminal.reset_length);
}

void InstallEndHooks() {
    if (hooks_installed) return;
    hooks_installed = true;
    for (int sig : EndingSignals) InstallEndingHandler(sig);
    // The real-time signals end the process too unless handled; their numbers are only known
    // at run time.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig) InstallEndingHandler(sig);
    for (int sig : IgnoredSignals) signal(sig, SIG_IGN);
    std::atexit(ReleaseLiveDisplay);
    earlier_terminate = std::set_terminate(OnTerminate);
}

void TerminalTaken(Display* display) {
    terminal.active = 1;
    live_display = display;
    unsetenv(HandOverNoteVariable);  // a hand-over that failed: this program goes on
    HoldSignals(SIG_UNBLOCK);
}

void TerminalGivenBack() {
    HoldSignals(SIG_BLOCK, true);
    terminal.active = 0;
}

void ReleaseTerminalForHandOver() {
    HoldSignals(SIG_BLOCK);
    if (live_display == nullptr || terminal.active == 0) {
        if (live_display != nullptr) live_display->Release();
        return;
    }
    const termios found = terminal.modes;
    if (terminal.modes_saved && (found.c_lflag & ISIG) != 0) {
        terminal.modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        setenv(HandOverNoteVariable, "on", 1);
    }
    live_display->Release();
    terminal.modes = found;  // for the end of this program, should the exec fail
}

void ForgetDisplay(const Display* display) {
    if (live_display == display) live_display = nullptr;
}

}  // namespace purs
