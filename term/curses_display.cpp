#include "term/curses_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "base/program_exit.h"
#include "term/cell_renderer.h"
#include "term/colour_pairs.h"
#include "term/key_map.h"
#include "term/terminal_end.h"
#include "term/terminfo.h"

namespace purs {

namespace {

struct CursesKey {
    int code;
    TerminalKey key;
};

const CursesKey CursesKeys[] = {
    {KEY_UP, TerminalKey::Up},
    {KEY_DOWN, TerminalKey::Down},
    {KEY_LEFT, TerminalKey::Left},
    {KEY_RIGHT, TerminalKey::Right},
    {KEY_HOME, TerminalKey::Home},
    {KEY_END, TerminalKey::End},
    {KEY_PPAGE, TerminalKey::PageUp},
    {KEY_NPAGE, TerminalKey::PageDown},
    {KEY_IC, TerminalKey::Insert},
    {KEY_DC, TerminalKey::Delete},
    {KEY_A1, TerminalKey::KeypadHome},
    {KEY_A3, TerminalKey::KeypadPageUp},
    {KEY_B2, TerminalKey::KeypadCentre},
    {KEY_C1, TerminalKey::KeypadEnd},
    {KEY_C3, TerminalKey::KeypadPageDown},
    {KEY_F(1), TerminalKey::F1},
    {KEY_F(2), TerminalKey::F2},
    {KEY_F(3), TerminalKey::F3},
    {KEY_F(4), TerminalKey::F4},
    {KEY_F(5), TerminalKey::F5},
    {KEY_F(6), TerminalKey::F6},
    {KEY_F(7), TerminalKey::F7},
    {KEY_F(8), TerminalKey::F8},
    {KEY_F(9), TerminalKey::F9},
    {KEY_F(10), TerminalKey::F10},
    {KEY_F(11), TerminalKey::F11},
    {KEY_F(12), TerminalKey::F12},
    {KEY_BTAB, TerminalKey::BackTab},
    {KEY_ENTER, TerminalKey::Enter},
    {KEY_BACKSPACE, TerminalKey::Backspace},
};

// The exit status when the user leaves at the size message: the program did not get to work.
constexpr int LeftAtSizeMessageStatus = 1;

// Milliseconds curses waits after an Escape for the rest of a key's sequence: long enough
// for a slow remote link, short enough that Escape alone still answers at once.
constexpr int EscapeDelay = 50;

// The terminal through curses for its description, its modes, the keys and its end; the screen
// itself is drawn by the changed-cell renderer from the grid, each update in one write.
// Curses' own screen update compares, converts and looks up its terminal strings for every
// character, several times the work of the rest of a full redraw. Its idea of the screen stays
// blank, in plain colours, its cursor at the top left or not known (see CellRenderer::ToHome).
class CursesDisplay : public Display {
  public:
    CursesDisplay() { wanted_.fill(Cell{}); }
    ~CursesDisplay() override {
        Release();
        ForgetDisplay(this);
    }

    void Show(const Screen& screen) override {
        Take(screen);
        Start();
        Draw();
    }

    void ShowLast(const Screen& screen) override {
        Take(screen);
        Start();
        last_blank_held_ = CanEndOnBlankAlone();
        if (!last_blank_held_) Draw();
    }

    std::string NextKey() override {
        Start();
        for (;;) {
            Draw();
            std::string key = ReadKey();
            if (!key.empty()) return key;
        }
    }

    std::string PollKey() override {
        Start();
        nodelay(stdscr, TRUE);
        std::string key = ReadKey();
        nodelay(stdscr, FALSE);
        if (!Renderer().ShowsGrid() || last_blank_held_) Draw();
        return key;
    }

    void SetNumLock(bool on) override { num_lock_ = on; }

    void Release() override {
        if (!started_) GiveBackHandedOverTerminal();
        if (!active_) return;
        active_ = false;
        TerminalGivenBack();
        if (last_blank_held_) {
            EndOnBlankAlone();
            return;
        }
        Send(Renderer().ToHome(Renderer().CursorHidden()));  // curses does not know it is hidden
        Renderer().ForgetCursor();
        endwin();
        RestoreTerminalModes(ModesWhen::Drained);
        std::fflush(stdout);
    }

  private:
    void Take(const Screen& screen) {
        wanted_ = screen.cells;
        cursor_ = CursorPlace{screen.cursor_row, screen.cursor_col, screen.cursor_visible};
    }

    CellRenderer& Renderer() {
        renderer_->SetSize(LINES, COLS);
        return *renderer_;
    }

    // The last screen before the end is cleared in one colour: it goes out with the reset of
    // the terminal in one write, curses' end left out (three writes and more work than all
    // the rest of the end). Only where the clear fills in the current background (bce) and
    // the colours are the terminal's; otherwise Draw draws it and curses ends as usual.
    bool CanEndOnBlankAlone() { return Renderer().CanEndOnBlank(wanted_); }

    // Curses is not ended: it has drawn nothing since the start, and the terminal is given
    // its modes back directly (see Start for taking up again).
    void EndOnBlankAlone() {
        last_blank_held_ = false;
        ended_alone_ = true;
        Send(Renderer().EndOnBlank(wanted_[0]));
        RestoreTerminalModes(ModesWhen::Drained);
    }

    // Curses starts at the first screen shown or key read, so a program that stops before
    // its first question never touches the terminal.
    void Start() {
        if (active_) return;
        if (unusable_) throw FatalError("Device timeout");
        if (!started_) {
            Open();
        } else {
            reset_prog_mode();
            if (ended_alone_) {
                // Curses never left: the alternate screen and the keypad mode it would have
                // set again on its own are set here.
                PutCapability("smcup");
                PutCapability("smkx");
                std::fflush(stdout);
                ended_alone_ = false;
            } else {
                // Back after Release(): curses takes up its modes again and clears.
                clearok(curscr, TRUE);
                refresh();
            }
            // The terminal's contents and state are unknown: everything is drawn again.
            Renderer().ForgetScreen();
            Renderer().ForgetCursor();
        }
        active_ = true;
        TerminalTaken(this);
    }

    void Open() {
        // Keys from a file and a screen drawn into one help nobody: said on standard error,
        // before anything is drawn, and the program ends with a non-zero status.
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
            unusable_ = true;
            std::fprintf(stderr, "%s: standard %s is not a terminal.\n",
                         program_invocation_short_name, isatty(STDIN_FILENO) ? "output" : "input");
            throw FatalError("Device timeout");
        }
        SaveTerminalModes();
        // Before curses starts, so that curses keeps its own exit-on-signal handlers out.
        InstallEndHooks();
        // The window's real size counts: LINES and COLUMNS in the environment (left by a
        // shell of another window) would otherwise hold curses to their size for good.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        // Only the character type is taken from the environment: the numeric and other
        // categories stay "C", so numbers are read and written with a point everywhere.
        // Under a character set other than UTF-8 the terminal gets only what that set has.
        std::setlocale(LC_CTYPE, "");
        const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        screen_ = newterm(nullptr, stdout, stdin);
        if (screen_ == nullptr) RefuseTerminal();
        set_term(screen_);
        // A terminal that cannot move its cursor (TERM=dumb, an editor's shell buffer) would
        // show a screen of rubbish and a program that seems to hang: it is refused as well.
        if (!CanPlaceCursor()) {
            endwin();
            RestoreTerminalModes(ModesWhen::Drained);
            RefuseTerminal();
        }
        // raw: Ctrl-C, Ctrl-Z, Ctrl-\ and Ctrl-S/Ctrl-Q arrive as keys; none breaks in.
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        intrflush(stdscr, FALSE);
        typeahead(-1);  // see below
        set_escdelay(EscapeDelay);
        int colours = 0;
        if (has_colors()) {
            start_color();
            colours = COLORS;
        }
        TerminalStrings strings = LookUpTerminalStrings(colours, utf8);
        KeepTerminalReset(strings.reset);
        renderer_.emplace(std::move(strings));
        // Curses has taken the alternate screen; its own window is never drawn (Draw draws the
        // terminal), and marked as drawn so that reading a key never makes curses draw it.
        // Its check for typed-ahead keys is off: an update of its own (after a resize) is then
        // whole on the terminal.
        untouchwin(stdscr);
        started_ = true;
    }

    static void PutCapability(const char* name) {
        if (HasCapability(name)) putp(tigetstr(name));
    }

    static bool HasCapability(const char* name) {
        char* text = tigetstr(name);
        return text != nullptr && text != reinterpret_cast<char*>(-1);
    }

    static bool CanPlaceCursor() { return HasCapability("cup"); }

    [[noreturn]] void RefuseTerminal() {
        unusable_ = true;
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "This terminal (TERM=%s) cannot show the program.\n",
                     type != nullptr ? type : "");
        throw FatalError("Device timeout");
    }

    bool TooSmall() const { return LINES < Screen::Rows || COLS < Screen::Cols; }

    void Draw() {
        last_blank_held_ = false;
        // The monochrome look follows the scheme: the usual ground is pair 2's.
        Send(Renderer().Draw(wanted_, cursor_, ColourPair[2].bg));
    }

    // The whole update in one write; a terminal that is gone shows nothing, and the next
    // read finds out.
    static void Send(const std::string& out) {
        size_t sent = 0;
        while (sent < out.size()) {
            ssize_t n = write(STDOUT_FILENO, out.data() + sent, out.size() - sent);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
    }

    // One key from curses as the program's key text; "" for nothing usable (a resize, a
    // key with no meaning here, a key typed while the window is too small, or no key at
    // all when polling).
    std::string ReadKey() {
        wint_t ch = 0;
        int kind = get_wch(&ch);
        if (kind == ERR) {
            OnReadError();
            return {};
        }
        read_errors_ = 0;
        if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
            // Curses has taken the new size and would redraw its own (blank) screen at the
            // next read, over this program's: it does so now, and everything is drawn again.
            Send(Renderer().ToHome(false));
            clearok(curscr, TRUE);
            refresh();
            Renderer().ForgetScreen();
            return {};
        }
        if (TooSmall()) {
            // The one way out of the size message, for a window that cannot be made larger.
            if (kind == OK && ch == 27) throw ProgramEnd{LeftAtSizeMessageStatus};
            return {};
        }
        if (kind == KEY_CODE_YES) {
            for (const CursesKey& known : CursesKeys)
                if (known.code == static_cast<int>(ch)) return KeyTextOf(known.key, num_lock_);
            return {};
        }
        return KeyTextOfCharacter(static_cast<char32_t>(ch));
    }

    // A blocking read that fails without a signal means the terminal is gone (its window
    // closed without a hangup signal, or input at its end). Reading on would spin, so the
    // program ends as if it had been hung up.
    void OnReadError() {
        if (is_nodelay(stdscr) || errno == EINTR) return;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        bool gone = poll(&input, 1, 0) < 0 || (input.revents & (POLLHUP | POLLERR | POLLNVAL));
        if (!gone && ++read_errors_ < 3) return;
        raise(SIGHUP);
        Release();  // SIGHUP was ignored by whoever started the program
        throw ProgramEnd{128 + SIGHUP};
    }

    SCREEN* screen_ = nullptr;
    bool started_ = false;
    bool active_ = false;
    bool unusable_ = false;
    bool num_lock_ = false;
    int read_errors_ = 0;
    std::optional<CellRenderer> renderer_;  // made when curses has started (Open)
    Screen::Page wanted_{};                 // the grid last given to Show
    CursorPlace cursor_{};
    bool last_blank_held_ = false;  // the last screen waits to go out with the release
    bool ended_alone_ = false;      // released without curses' end (EndOnBlankAlone)
};

}  // namespace

std::unique_ptr<Display> MakeCursesDisplay() {
    return std::make_unique<CursesDisplay>();
}

}  // namespace purs
