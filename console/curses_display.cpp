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
#include <charconv>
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

// A terminal string as it is sent, without its padding: the "$<5>" delays of terminals
// such as the vt100 waited for the hardware of their day, which no terminal window needs.
void AppendTerminalString(std::string& out, const char* text) {
    if (text == nullptr) return;
    for (const char* c = text; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* close = std::strchr(c + 2, '>');
            if (close != nullptr) {
                c = close;
                continue;
            }
        }
        out += *c;
    }
}

// The bytes that show a code page character on this terminal.
struct Glyph {
    char bytes[4] = {'?'};
    std::uint8_t length = 1;
    bool alternate = false;  // sent in the terminal's alternate character set

    void Set(char c) {
        bytes[0] = c;
        length = 1;
    }
    void SetUtf8(char32_t c) {
        if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            length = 2;
        } else {
            bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            length = 3;  // every glyph of the code page lies below U+10000
        }
    }
};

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
        MoveToCursesIdea(cursor_state_ == 0);  // curses does not know the cursor is hidden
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

    // The last screen before the end is cleared in one colour: it goes out with the reset of
    // the terminal in one write, curses' end left out (three writes and more work than all
    // the rest of the end). Only where the clear fills in the current background (bce) and
    // the colours are the terminal's; otherwise Draw draws it and curses ends as usual.
    bool CanEndOnBlankAlone() const {
        return end_alone_usable_ && colours_ >= 8 && !TooSmall() && IsOneBlank(wanted_);
    }

    // The terminal's strings Draw sends, looked up once at the start (null where the terminal
    // has none; a terminal without cup is refused before).
    struct DrawStrings {
        const char* cup = nullptr;
        const char* clear = nullptr;
        const char* sgr0 = nullptr;
        const char* bold = nullptr;
        const char* blink = nullptr;
        const char* rev = nullptr;
        const char* setaf = nullptr;
        const char* setab = nullptr;
        const char* smacs = nullptr;
        const char* rmacs = nullptr;
        const char* civis = nullptr;
        const char* cnorm = nullptr;
        const char* rmam = nullptr;
        const char* smam = nullptr;
        const char* el = nullptr;
        bool scrolls_at_corner = false;  // writing the last cell wraps and scrolls at once
        bool ansi_cup = false;           // cup is ESC [ row ; col H, counted from 1
    };

    static DrawStrings FindDrawStrings() {
        auto find = [](const char* name) -> const char* {
            return HasCapability(name) ? tigetstr(name) : nullptr;
        };
        DrawStrings d;
        d.cup = find("cup");
        d.clear = find("clear");
        d.sgr0 = find("sgr0");
        d.bold = find("bold");
        d.blink = find("blink");
        d.rev = find("rev");
        d.setaf = find("setaf");
        d.setab = find("setab");
        d.smacs = find("smacs");
        d.rmacs = find("rmacs");
        d.civis = find("civis");
        d.cnorm = find("cnorm");
        d.rmam = find("rmam");
        d.smam = find("smam");
        d.el = find("el");
        d.scrolls_at_corner = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
        std::string cup;
        AppendTerminalString(cup, d.cup);
        d.ansi_cup = cup == "\x1b[%i%p1%d;%p2%dH";
        return d;
    }

    // Curses is not ended: it has drawn nothing since the start, and the terminal is given
    // its modes back directly (see Start for taking up again).
    void EndOnBlankAlone() {
        last_blank_held_ = false;
        shown_valid_ = false;
        cursor_state_ = -1;
        ended_alone_ = true;
        BeginUpdate();
        if (in_alternate_) Emit(strings_.rmacs);
        in_alternate_ = false;
        out_ += LookOf(wanted_[0]);
        Emit(strings_.clear);
        // As curses leaves it: the last line in the terminal's own colours, the cursor at its
        // start, for the shell's prompt on a terminal without an alternate screen.
        Emit(strings_.sgr0);
        at_row_ = -1;
        MoveTo(LINES - 1, 0);
        Emit(strings_.el);
        out_.append(terminal.reset.data(), terminal.reset_length);
        SendUpdate();
        look_ = -1;
        at_row_ = -1;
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
            shown_valid_ = false;
            look_ = -1;
            at_row_ = -1;
            in_alternate_ = false;
            cursor_state_ = -1;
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
        }
        alternate_set_.fill(0);
        if (HasCapability("acsc") && HasCapability("smacs") && HasCapability("rmacs")) {
            const char* pairs = tigetstr("acsc");
            for (size_t i = 0; pairs[i] != '\0' && pairs[i + 1] != '\0'; i += 2)
                alternate_set_[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
        }
        for (int code = 0; code < 256; ++code) MakeGlyph(static_cast<unsigned char>(code));
        strings_ = FindDrawStrings();
        end_alone_usable_ = tigetflag("bce") > 0 && strings_.sgr0 != nullptr &&
                            strings_.setaf != nullptr && strings_.setab != nullptr &&
                            strings_.clear != nullptr && strings_.el != nullptr;
        // What the terminal holds after a clear, where drawing the plain blank can be left
        // out: the blank in the terminal's own colours (white on black, drawn with no colour
        // of its own), unless the look of that cell has more to it (bold, blink, reverse).
        cleared_ = Cell{' ', 7, 0};
        std::string plain;
        AppendTerminalString(plain, strings_.sgr0);
        if (strings_.clear == nullptr || LookOf(cleared_) != plain)
            cleared_ = Cell{0, 255, 255};  // never a cell of the grid
        AppendCapability("sgr0");
        AppendCapability("cnorm");
        AppendCapability("rmkx");
        AppendCapability("rmcup");
        // Curses has taken the alternate screen; its own window is never drawn (Draw draws the
        // terminal), and marked as drawn so that reading a key never makes curses draw it.
        // Its check for typed-ahead keys is off: an update of its own (after a resize) is then
        // whole on the terminal.
        untouchwin(stdscr);
        started_ = true;
    }

    // The glyph of each code: its Unicode character where the terminal's character set has
    // it; otherwise the terminal's alternate character set where it has that glyph (its acsc
    // pairs each VT100 letter with the character that shows it), or an ASCII stand-in. Kept as
    // the bytes the terminal is sent.
    void MakeGlyph(unsigned char code) {
        const char32_t glyph = Cp437ToUnicode(code);
        Glyph& made = glyph_bytes_[code];
        made = Glyph{};
        char bytes[MB_LEN_MAX];
        // Back to the initial shift state; whether the encoding has shift states is not needed
        // (a plain (void) does not quiet the fortified header's unused-result check).
        [[maybe_unused]] const int stateful = wctomb(nullptr, 0);
        const bool single =
            glyph < 0x7F || (!utf8_ && wctomb(bytes, static_cast<wchar_t>(glyph)) == 1);
        if ((utf8_ || single) && wcwidth(static_cast<wchar_t>(glyph)) == 1) {
            if (glyph < 0x7F)
                made.Set(static_cast<char>(glyph));
            else if (!utf8_)
                made.Set(bytes[0]);
            else
                made.SetUtf8(glyph);
        } else if (utf8_) {
            made.Set('?');
        } else if (char key = AlternateGlyphKey(code);
                   key != 0 && alternate_set_[static_cast<unsigned char>(key)] != 0) {
            made.Set(alternate_set_[static_cast<unsigned char>(key)]);
            made.alternate = true;
        } else {
            made.Set(AsciiStandIn(code));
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
        BeginUpdate();
        Emit(strings_.sgr0);
        Emit(strings_.clear);
        look_ = -1;
        at_row_ = -1;
        MoveTo(0, 0);
        out_ += message;
        at_row_ = -1;
        MoveTo(2, 0);
        out_ += "Or press Esc to end the program without saving.";
        at_row_ = -1;
        PlaceCursor(false, 0, 0);
        SendUpdate();
        shown_valid_ = false;
    }

    // The terminal is drawn from the grid directly, not through curses' windows: the cells
    // that differ from what the terminal shows go out as runs, each character with the
    // strings worked out once for its look and its glyph, and the whole update in one write.
    // Curses' own screen update compares, converts and looks up its terminal strings for every
    // character, several times the work of the rest of a full redraw. Curses still reads the
    // keys, keeps the terminal's modes and ends (its idea of the screen stays blank, in plain
    // colours, its cursor at the top left or not known: see MoveToCursesIdea).
    void Draw() {
        last_blank_held_ = false;
        if (TooSmall()) {
            ShowSizeMessage();
            return;
        }
        if (mono_ground_ != ColourPair[2].bg) {  // the monochrome look follows the scheme
            mono_ground_ = ColourPair[2].bg;
            looks_made_.fill(false);
            look_ = -1;  // the terminal's look may be one of those remade
        }
        BeginUpdate();
        // A screen that is mostly new is cleared first and then drawn but for its plain
        // blanks: fewer bytes than drawing over what was there.
        if (!shown_valid_ || ChangedCells() > Screen::Rows * Screen::Cols / 2) {
            Emit(strings_.sgr0);
            Emit(strings_.clear);
            look_ = -1;
            at_row_ = -1;
            shown_.fill(cleared_);
        }
        for (int row = 0; row < Screen::Rows; ++row) DrawRow(row);
        shown_valid_ = true;
        const int row = std::min(std::max(cursor_row_, 1), Screen::Rows) - 1;
        const int col = std::min(std::max(cursor_col_, 1), Screen::Cols) - 1;
        PlaceCursor(cursor_visible_, row, col);
        SendUpdate();
    }

    int ChangedCells() const {
        int changed = 0;
        for (size_t at = 0; at < wanted_.size(); ++at) changed += wanted_[at] == shown_[at] ? 0 : 1;
        return changed;
    }

    // The runs of a row that differ from what the terminal shows. Up to three equal cells
    // inside a run are sent again rather than jumped over: a cursor move costs more bytes.
    void DrawRow(int row) {
        Cell* wanted = &wanted_[static_cast<size_t>(row * Screen::Cols)];
        Cell* shown = &shown_[static_cast<size_t>(row * Screen::Cols)];
        if (std::memcmp(wanted, shown, Screen::Cols * sizeof(Cell)) == 0) return;
        int col = 0;
        while (col < Screen::Cols) {
            if (wanted[col] == shown[col]) {
                ++col;
                continue;
            }
            int end = col + 1;  // one past the run's last changed cell
            for (int next = end, same = 0; next < Screen::Cols && same < 4; ++next) {
                if (wanted[next] == shown[next]) {
                    ++same;
                } else {
                    end = next + 1;
                    same = 0;
                }
            }
            MoveTo(row, col);
            for (int at = col; at < end; ++at) PutCell(row, at, wanted[at]);
            std::copy(wanted + col, wanted + end, shown + col);
            col = end;
        }
    }

    // Whether a screen is one colour cleared: compared a row at a time.
    static bool IsOneBlank(const Screen::Page& cells) {
        if (cells[0].code != ' ') return false;
        std::array<Cell, Screen::Cols> row;
        row.fill(cells[0]);
        static_assert(sizeof(Cell) == 3, "cells are compared as bytes");
        for (size_t at = 0; at < cells.size(); at += Screen::Cols)
            if (std::memcmp(&cells[at], row.data(), sizeof row) != 0) return false;
        return true;
    }

    void BeginUpdate() { out_.clear(); }

    void Emit(const char* text) { AppendTerminalString(out_, text); }

    void MoveTo(int row, int col) {
        if (row == at_row_ && col == at_col_) return;
        if (strings_.ansi_cup) {
            // The common form, made here: tiparm reads the string's little program every time.
            out_ += "\x1b[";
            AppendNumber(row + 1);
            out_ += ';';
            AppendNumber(col + 1);
            out_ += 'H';
        } else {
            AppendTerminalString(out_, tiparm(strings_.cup, row, col));
        }
        at_row_ = row;
        at_col_ = col;
    }

    void AppendNumber(int n) {
        char digits[12];
        auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out_.append(digits, static_cast<size_t>(end - digits));
    }

    void PutCell(int row, int col, const Cell& cell) {
        const int look = cell.fg * 8 + cell.bg;
        const Glyph& glyph = glyph_bytes_[cell.code];
        if (look != look_) {
            if (in_alternate_) Emit(strings_.rmacs);
            in_alternate_ = false;
            out_ += LookOf(cell);
            look_ = look;
        }
        if (glyph.alternate != in_alternate_) {
            Emit(glyph.alternate ? strings_.smacs : strings_.rmacs);
            in_alternate_ = glyph.alternate;
        }
        if (row == LINES - 1 && col == COLS - 1 && strings_.scrolls_at_corner) {
            // The terminal's last cell scrolls it on a terminal that wraps at once: written
            // with the wrap off, or not at all where the wrap cannot be turned off.
            if (strings_.rmam == nullptr || strings_.smam == nullptr) return;
            Emit(strings_.rmam);
            out_.append(glyph.bytes, glyph.length);
            Emit(strings_.smam);
        } else {
            out_.append(glyph.bytes, glyph.length);
        }
        at_col_ = col + 1;
        if (at_col_ >= COLS) at_row_ = -1;  // at the margin: where it stands differs by terminal
    }

    // The terminal strings that put the terminal in a cell's look, made the first time.
    // White on black is the terminal's own colours (curses' colour pair 0, as the screen was
    // drawn before), so a terminal with a lighter ground keeps it for the plain text.
    const std::string& LookOf(const Cell& cell) {
        const size_t index = static_cast<size_t>(cell.fg * 8 + cell.bg);
        std::string& look = looks_[index];
        if (looks_made_[index]) return look;
        looks_made_[index] = true;
        look.clear();
        AppendTerminalString(look, strings_.sgr0);
        bool bold = false, blink = false, reverse = false;
        int fg = COLOR_WHITE, bg = COLOR_BLACK;
        if (colours_ < 8) {
            // No colours: a ground other than the usual one in reverse, so the menu bar is
            // still seen under the colour scheme, whose text is all on a blue ground.
            MonoLook mono = MonoLookOf(cell, mono_ground_);
            bold = mono.bold;
            blink = mono.blink;
            reverse = mono.reverse;
        } else {
            TerminalColours colours = TerminalColoursOf(cell.fg, cell.bg, colours_);
            bold = colours.bold;
            blink = colours.blink;
            fg = colours.fg;
            bg = colours.bg;
        }
        if (bold) AppendTerminalString(look, strings_.bold);
        if (blink) AppendTerminalString(look, strings_.blink);
        if (reverse) AppendTerminalString(look, strings_.rev);
        if ((fg != COLOR_WHITE || bg != COLOR_BLACK) && strings_.setaf != nullptr &&
            strings_.setab != nullptr) {
            look += ColourString(strings_.setaf, foregrounds_, fg);
            look += ColourString(strings_.setab, backgrounds_, bg);
        }
        return look;
    }

    // setaf or setab for one colour, made once: many looks share their colours, and tiparm
    // reads the string's little program every time.
    static const std::string& ColourString(const char* cap, std::array<std::string, 256>& made,
                                           int colour) {
        std::string& text = made[static_cast<size_t>(std::clamp(colour, 0, 255))];
        if (text.empty()) AppendTerminalString(text, tiparm(cap, colour));
        return text;
    }

    void PlaceCursor(bool visible, int row, int col) {
        if (visible) MoveTo(row, col);
        const int state = visible ? 1 : 0;
        if (state == cursor_state_) return;
        cursor_state_ = state;
        Emit(visible ? strings_.cnorm : strings_.civis);
    }

    // The whole update in one write; a terminal that is gone shows nothing, and the next
    // read finds out.
    void SendUpdate() {
        size_t sent = 0;
        while (sent < out_.size()) {
            ssize_t n = write(STDOUT_FILENO, out_.data() + sent, out_.size() - sent);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
    }

    // Before curses writes again (its end, or a redraw of its own after a resize): the
    // terminal in plain colours, out of the alternate set, with the cursor at the top left,
    // where curses last left it if it ever drew (after a resize), so that its own moves from
    // there land where it means them to.
    void MoveToCursesIdea(bool show_cursor = false) {
        BeginUpdate();
        if (show_cursor) Emit(strings_.cnorm);
        if (in_alternate_) Emit(strings_.rmacs);
        in_alternate_ = false;
        Emit(strings_.sgr0);
        look_ = -1;
        at_row_ = -1;
        MoveTo(0, 0);
        SendUpdate();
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
            MoveToCursesIdea();
            clearok(curscr, TRUE);
            refresh();
            at_row_ = -1;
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
    int cursor_state_ = -1;  // -1 unknown, 0 hidden, 1 shown
    int read_errors_ = 0;
    std::array<Glyph, 256> glyph_bytes_{};
    std::array<char, 256> alternate_set_{};  // by VT100 letter: the terminal's character, or 0
    DrawStrings strings_{};
    std::array<std::string, 32 * 8> looks_{};  // by fg * 8 + bg, made by LookOf
    std::array<bool, 32 * 8> looks_made_{};
    std::array<std::string, 256> foregrounds_{};  // by colour number, made by ColourString
    std::array<std::string, 256> backgrounds_{};
    int mono_ground_ = -1;       // the usual ground the monochrome looks were made for
    Cell cleared_{};             // what a clear leaves in each cell (see Open)
    std::string out_;            // the update being made
    int look_ = -1;              // the look the terminal is in, -1 plain or not known
    bool in_alternate_ = false;  // the terminal is in its alternate character set
    int at_row_ = -1;            // where the terminal's cursor is, row -1 when not known
    int at_col_ = 0;
    bool utf8_ = true;
    Screen::Page wanted_{};  // the grid last given to Show
    Screen::Page shown_{};   // what the terminal shows, when shown_valid_
    bool shown_valid_ = false;
    bool end_alone_usable_ = false;  // see CanEndOnBlankAlone
    bool last_blank_held_ = false;   // the last screen waits to go out with the release
    bool ended_alone_ = false;       // released without curses' end (EndOnBlankAlone)
    int cursor_row_ = 1;
    int cursor_col_ = 1;
    bool cursor_visible_ = false;
};

}  // namespace

std::unique_ptr<Display> MakeCursesDisplay() {
    return std::make_unique<CursesDisplay>();
}

}  // namespace purs
