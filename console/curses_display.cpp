#include "console/curses_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/glyph_fallback.h"
#include "console/key_map.h"
#include "console/mono_look.h"
#include "console/pc_colours.h"

namespace purs {

namespace {

// The terminal is in raw mode while the program runs, so it must be given back however the
// process ends. Release() does it on the normal ways; an exit() or std::terminate does it
// through the hooks below; a signal that ends the process (SIGTERM, SIGHUP, SIGINT, SIGUSR1
// and the others sent from outside, or a crash) does it in the handler. A handler may only use
// async-signal-safe calls, so it cannot ask curses: it writes the terminal's own reset
// strings, prepared when curses started, puts back the terminal modes saved before curses
// touched them, and then lets the signal end the process as it would have (its earlier
// disposition, so a parent still sees death by that signal). The data file needs nothing
// here: every save replaces the file in one rename.

struct TerminalRecord {
    volatile sig_atomic_t active = 0;  // the terminal is in the program's modes
    bool modes_saved = false;
    termios modes{};                // as found before curses started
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

void InstallHooks() {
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

void AppendCapability(const char* name) {
    char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
    size_t length = std::strlen(text);
    if (terminal.reset_length + length > terminal.reset.size()) return;
    std::memcpy(terminal.reset.data() + terminal.reset_length, text, length);
    terminal.reset_length += length;
}

// TerminalColoursOf counts colours as terminals do, which is also curses' numbering.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
              COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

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

class CursesDisplay : public Display {
  public:
    CursesDisplay() { wanted_.fill(Cell{}); }
    ~CursesDisplay() override {
        Release();
        if (live_display == this) live_display = nullptr;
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
        if (!shown_valid_ || last_blank_held_) Draw();
        return key;
    }

    void SetNumLock(bool on) override { num_lock_ = on; }

    void Release() override {
        if (!active_) return;
        active_ = false;
        terminal.active = 0;
        if (last_blank_held_) {
            EndOnBlankAlone();
            return;
        }
        if (cursor_state_ == 0) PutCapability("cnorm");  // curses does not know it is hidden
        cursor_state_ = -1;
        endwin();
        if (terminal.modes_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.modes);
        std::fflush(stdout);
    }

  private:
    void Take(const Screen& screen) {
        wanted_ = screen.cells;
        cursor_row_ = screen.cursor_row;
        cursor_col_ = screen.cursor_col;
        cursor_visible_ = screen.cursor_visible;
    }

    // The last screen before the end is cleared in one colour. Through curses its update and
    // then curses' own end would be three writes and several times the work of all the rest
    // of the program's end; the terminal's own strings for that colour, the clear and the
    // reset go out in one write instead. Only where the clear fills in the current
    // background (bce) and the colours are the terminal's; otherwise curses draws it.
    bool CanEndOnBlankAlone() const {
        return end_.usable && colours_ >= 8 && !TooSmall() && IsOneBlank(wanted_);
    }

    // The terminal's strings for EndOnBlankAlone, looked up once at the start.
    struct EndStrings {
        bool usable = false;
        const char* sgr0 = nullptr;
        const char* bold = nullptr;
        const char* blink = nullptr;
        const char* setaf = nullptr;
        const char* setab = nullptr;
        const char* clear = nullptr;
        const char* cup = nullptr;
        const char* el = nullptr;
    };

    static EndStrings FindEndStrings() {
        auto find = [](const char* name) -> const char* {
            return HasCapability(name) ? tigetstr(name) : nullptr;
        };
        EndStrings e;
        e.sgr0 = find("sgr0");
        e.bold = find("bold");
        e.blink = find("blink");
        e.setaf = find("setaf");
        e.setab = find("setab");
        e.clear = find("clear");
        e.cup = find("cup");
        e.el = find("el");
        e.usable = tigetflag("bce") > 0 && e.sgr0 != nullptr && e.setaf != nullptr &&
                   e.setab != nullptr && e.clear != nullptr && e.cup != nullptr && e.el != nullptr;
        return e;
    }

    // Curses is not ended: it is left as the last update left it, and the terminal is given
    // its modes back directly. Its idea of the attributes is brought to the plain ones the
    // reset leaves, so that curses could take up again (see Start) without a wrong colour.
    void EndOnBlankAlone() {
        last_blank_held_ = false;
        shown_valid_ = false;
        cursor_state_ = -1;
        ended_alone_ = true;
        vidattr(A_NORMAL);
        const TerminalColours colours = TerminalColoursOf(wanted_[0].fg, wanted_[0].bg, colours_);
        putp(end_.sgr0);
        if (colours.bold && end_.bold) putp(end_.bold);
        if (colours.blink && end_.blink) putp(end_.blink);
        putp(tiparm(end_.setaf, colours.fg));
        putp(tiparm(end_.setab, colours.bg));
        putp(end_.clear);
        // As curses leaves it: the last line in the terminal's own colours, the cursor at its
        // start, for the shell's prompt on a terminal without an alternate screen.
        putp(end_.sgr0);
        putp(tiparm(end_.cup, LINES - 1, 0));
        putp(end_.el);
        std::fwrite(terminal.reset.data(), 1, terminal.reset_length, stdout);
        std::fflush(stdout);
        if (terminal.modes_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.modes);
    }

    // Curses starts at the first screen shown or key read, so a program that stops before
    // its first question never touches the terminal.
    void Start() {
        if (active_) return;
        if (unusable_) throw FatalError("Device timeout");
        if (!started_) {
            Open();
        } else {
            if (ended_alone_) {
                // Curses never left: the alternate screen and the keypad mode it would have
                // set again on its own are set here.
                PutCapability("smcup");
                PutCapability("smkx");
                std::fflush(stdout);
                ended_alone_ = false;
            }
            // Back after Release(): the next refresh restores the program's modes, and the
            // terminal's contents are unknown, so everything is drawn again.
            reset_prog_mode();
            clearok(curscr, TRUE);
            shown_valid_ = false;
        }
        active_ = true;
        terminal.active = 1;
        live_display = this;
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
        terminal.modes_saved = tcgetattr(STDIN_FILENO, &terminal.modes) == 0;
        // Before curses starts, so that curses keeps its own exit-on-signal handlers out.
        InstallHooks();
        // The window's real size counts: LINES and COLUMNS in the environment (left by a
        // shell of another window) would otherwise hold curses to their size for good.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        // Only the character type is taken from the environment: the numeric and other
        // categories stay "C", so numbers are read and written with a point everywhere.
        // Under a character set other than UTF-8 the terminal gets only what that set has.
        std::setlocale(LC_CTYPE, "");
        utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        screen_ = newterm(nullptr, stdout, stdin);
        if (screen_ == nullptr) RefuseTerminal();
        set_term(screen_);
        // A terminal that cannot move its cursor (TERM=dumb, an editor's shell buffer) would
        // show a screen of rubbish and a program that seems to hang: it is refused as well.
        if (!CanPlaceCursor()) {
            endwin();
            if (terminal.modes_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.modes);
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
        if (has_colors()) {
            start_color();
            colours_ = COLORS;
            colour_pairs_ = COLOR_PAIRS;
        }
        for (int code = 0; code < 256; ++code) MakeGlyph(static_cast<unsigned char>(code));
        pairs_.fill(-1);
        wgetbkgrnd(stdscr, &plain_blank_);
        end_ = FindEndStrings();
        AppendCapability("sgr0");
        AppendCapability("cnorm");
        AppendCapability("rmkx");
        AppendCapability("rmcup");
        // Until its screen has once been suspended, curses flushes its output after every
        // cursor movement: a full screen would leave in dozens of small writes. Suspended
        // once here, before anything is drawn, it sends each update in one write when the
        // first refresh resumes it. Its check for typed-ahead keys between rows is off too:
        // a key waiting is read after the update, which is then whole on the terminal.
        endwin();
        started_ = true;
    }

    // The glyph of each code: its Unicode character where the terminal's character set has
    // it; otherwise the terminal's alternate character set (curses' ACS table, which holds an
    // ASCII look-alike when the terminal has no such glyph) or an ASCII stand-in.
    void MakeGlyph(unsigned char code) {
        wchar_t glyph = static_cast<wchar_t>(Cp437ToUnicode(code));
        attr_t& extra = glyph_attributes_[code];
        extra = A_NORMAL;
        char bytes[MB_LEN_MAX];
        (void)wctomb(nullptr, 0);
        bool in_character_set = glyph < 0x7F || (utf8_ ? true : wctomb(bytes, glyph) == 1);
        if (in_character_set && wcwidth(glyph) == 1) {
            glyphs_[code] = glyph;
        } else if (utf8_) {
            glyphs_[code] = L'?';
        } else if (char key = AlternateGlyphKey(code); key != 0) {
            chtype alternate = NCURSES_ACS(key);
            glyphs_[code] = static_cast<wchar_t>(alternate & A_CHARTEXT);
            extra = static_cast<attr_t>(alternate & A_ALTCHARSET);
        } else {
            glyphs_[code] = static_cast<wchar_t>(AsciiStandIn(code));
        }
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

    void ShowSizeMessage() {
        char message[120];
        std::snprintf(message, sizeof message,
                      "Please make this window at least 80 columns by 25 rows (now %dx%d).", COLS,
                      LINES);
        erase();
        mvaddstr(0, 0, message);
        addstr("\n\nOr press Esc to end the program without saving.");
        SetCursorVisible(false);
        refresh();
        shown_valid_ = false;
    }

    // Writes the cells that differ from what the terminal shows, then places the cursor.
    void Draw() {
        last_blank_held_ = false;
        if (TooSmall()) {
            ShowSizeMessage();
            return;
        }
        // Each run of changed cells of a row goes to curses in one call that copies the cells
        // as they are (no cursor movement, no wrapping), which a full screen makes felt.
        std::array<cchar_t, Screen::Cols> run{};
        int changed = 0;
        last_fg_ = -1;  // the monochrome look depends on the scheme, which may have changed
        const bool blank = IsOneBlank(wanted_) && !(shown_valid_ && shown_ == wanted_);
        if (blank) {
            // A screen cleared in one colour, as the last one before the end is: one erase.
            cchar_t ground;
            CursesCellOf(wanted_[0], ground);
            wbkgrndset(stdscr, &ground);
            werase(stdscr);
            wbkgrndset(stdscr, &plain_blank_);
        }
        for (int row = 0; row < Screen::Rows && !blank; ++row) {
            int col = 0;
            while (col < Screen::Cols) {
                const int start = col;
                int length = 0;
                for (; col < Screen::Cols; ++col) {
                    size_t at = static_cast<size_t>(row * Screen::Cols + col);
                    if (shown_valid_ && wanted_[at] == shown_[at]) break;
                    CursesCellOf(wanted_[at], run[static_cast<size_t>(length++)]);
                }
                if (length > 0) mvadd_wchnstr(row, start, run.data(), length);
                changed += length;
                if (length == 0) ++col;
            }
        }
        shown_ = wanted_;
        shown_valid_ = true;
        SetCursorVisible(cursor_visible_);
        if (cursor_visible_) {
            int row = std::min(std::max(cursor_row_, 1), Screen::Rows);
            int col = std::min(std::max(cursor_col_, 1), Screen::Cols);
            move(row - 1, col - 1);
        }
        // A screen that is mostly new is sent whole, as curses repaints: cheaper than
        // comparing it line by line with what was there and looking for rows to scroll.
        if (changed > Screen::Rows * Screen::Cols / 2) clearok(curscr, TRUE);
        refresh();
    }

    // Compared a row at a time: it is asked of every screen drawn.
    static bool IsOneBlank(const Screen::Page& cells) {
        if (cells[0].code != ' ') return false;
        std::array<Cell, Screen::Cols> row;
        row.fill(cells[0]);
        static_assert(sizeof(Cell) == 3, "cells are compared as bytes");
        for (size_t at = 0; at < cells.size(); at += Screen::Cols)
            if (std::memcmp(&cells[at], row.data(), sizeof row) != 0) return false;
        return true;
    }

    // Runs mostly share their colours, and a screen repeats few characters: each character
    // is made up once for the colours in use and copied after that.
    void CursesCellOf(const Cell& cell, cchar_t& shown) {
        if (cell.fg != last_fg_ || cell.bg != last_bg_) {
            last_fg_ = cell.fg;
            last_bg_ = cell.bg;
            last_attributes_ = A_NORMAL;
            last_pair_ = 0;
            ColoursOf(cell, last_attributes_, last_pair_);
            ++made_for_colours_;
        }
        const size_t code = cell.code;
        if (made_[code] != made_for_colours_) {
            wchar_t text[2] = {glyphs_[code], L'\0'};
            setcchar(&made_cells_[code], text, last_attributes_ | glyph_attributes_[code],
                     last_pair_, nullptr);
            made_[code] = made_for_colours_;
        }
        shown = made_cells_[code];
    }

    void ColoursOf(const Cell& cell, attr_t& attributes, short& pair) {
        if (colours_ < 8) {
            // No colours: a ground other than the usual one in reverse, so the menu bar is
            // still seen under the colour scheme, whose text is all on a blue ground.
            MonoLook look = MonoLookOf(cell, ColourPair[2].bg);
            if (look.bold) attributes |= A_BOLD;
            if (look.blink) attributes |= A_BLINK;
            if (look.reverse) attributes |= A_REVERSE;
            return;
        }
        TerminalColours colours = TerminalColoursOf(cell.fg, cell.bg, colours_);
        if (colours.bold) attributes |= A_BOLD;
        if (colours.blink) attributes |= A_BLINK;
        pair = PairFor(static_cast<short>(colours.fg), static_cast<short>(colours.bg));
    }

    // Pairs are made as colour combinations are first used. Pair 0 is white on black from
    // the start, so a terminal with 64 pairs still has room for every 8-colour combination.
    short PairFor(short fg, short bg) {
        if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
        short& pair = pairs_[static_cast<size_t>(fg * 8 + bg)];
        if (pair < 0) {
            if (next_pair_ >= colour_pairs_) return 0;
            pair = static_cast<short>(next_pair_++);
            init_pair(pair, fg, bg);
        }
        return pair;
    }

    void SetCursorVisible(bool visible) {
        int state = visible ? 1 : 0;
        if (state == cursor_state_) return;
        cursor_state_ = state;
        // putp goes through stdio's stdout, not curses' buffer, and nothing else flushes
        // stdout while curses runs: sent now, just before the update it belongs to, or the
        // terminal would only see it at the end. Only a change of visibility costs a write.
        PutCapability(visible ? "cnorm" : "civis");
        std::fflush(stdout);
        leaveok(stdscr, visible ? FALSE : TRUE);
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
            clear();
            shown_valid_ = false;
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
    int colours_ = 0;
    int colour_pairs_ = 0;
    int next_pair_ = 1;
    int cursor_state_ = -1;
    int last_fg_ = -1;  // the colours CursesCellOf worked out last
    int last_bg_ = -1;
    attr_t last_attributes_ = A_NORMAL;
    short last_pair_ = 0;
    unsigned made_for_colours_ = 1;     // which colours made_cells_ holds characters for
    std::array<unsigned, 256> made_{};  // the colours each of made_cells_ was made for
    std::array<cchar_t, 256> made_cells_{};
    cchar_t plain_blank_{};  // the window's own background, kept while it erases in another
    int read_errors_ = 0;
    std::array<short, 16 * 8> pairs_{};
    std::array<wchar_t, 256> glyphs_{};
    std::array<attr_t, 256> glyph_attributes_{};  // A_ALTCHARSET for an alternate glyph
    bool utf8_ = true;
    Screen::Page wanted_{};  // the grid last given to Show
    Screen::Page shown_{};   // what the terminal shows, when shown_valid_
    bool shown_valid_ = false;
    EndStrings end_{};
    bool last_blank_held_ = false;  // the last screen waits to go out with the release
    bool ended_alone_ = false;      // released without curses' end (EndOnBlankAlone)
    int cursor_row_ = 1;
    int cursor_col_ = 1;
    bool cursor_visible_ = false;
};

}  // namespace

std::unique_ptr<Display> MakeCursesDisplay() {
    return std::make_unique<CursesDisplay>();
}

}  // namespace purs
