#include "term/terminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace purs {

namespace {

// TerminalColoursOf counts colours as terminals do, which is also curses' numbering.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
              COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

// The capability's text, or null where the terminal has none.
const char* Find(const char* name) {
    char* text = tigetstr(name);
    return text == nullptr || text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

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

// Whether the terminal has the capability; its text as sent into `into`.
bool Take(const char* name, std::string& into) {
    const char* text = Find(name);
    AppendTerminalString(into, text);
    return text != nullptr;
}

std::string ExpandCup(const std::string& cup, int row, int col) {
    std::string out;
    AppendTerminalString(out, tiparm(cup.c_str(), row, col));
    return out;
}

// The reset keeps the description's own text, padding and all; a capability that would not
// fit in what the end keeps is left out.
void AppendToReset(std::string& reset, const char* name) {
    const char* text = Find(name);
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    if (reset.size() + length > 512) return;
    reset.append(text, length);
}

}  // namespace

TerminalStrings LookUpTerminalStrings(int colours, bool utf8) {
    TerminalStrings t;
    t.has_clear = Take("clear", t.clear);
    t.has_sgr0 = Take("sgr0", t.sgr0);
    Take("bold", t.bold);
    Take("blink", t.blink);
    Take("rev", t.rev);
    const bool smacs = Take("smacs", t.smacs);
    const bool rmacs = Take("rmacs", t.rmacs);
    Take("civis", t.civis);
    Take("cnorm", t.cnorm);
    const bool rmam = Take("rmam", t.rmam);
    const bool smam = Take("smam", t.smam);
    t.has_wrap_toggle = rmam && smam;
    t.has_el = Take("el", t.el);
    const char* setaf = Find("setaf");
    const char* setab = Find("setab");
    t.has_colour_strings = setaf != nullptr && setab != nullptr;
    t.colours = colours;
    // Each colour's string made once: tiparm reads the string's little program every time.
    if (colours >= 8 && t.has_colour_strings) {
        const int foregrounds = std::min(colours, static_cast<int>(t.setaf.size()));
        for (int fg = 0; fg < foregrounds; ++fg)
            AppendTerminalString(t.setaf[static_cast<size_t>(fg)], tiparm(setaf, fg));
        for (int bg = 0; bg < static_cast<int>(t.setab.size()); ++bg)
            AppendTerminalString(t.setab[static_cast<size_t>(bg)], tiparm(setab, bg));
    }
    t.back_colour_erase = tigetflag("bce") > 0;
    t.scrolls_at_corner = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    if (const char* cup = Find("cup"); cup != nullptr) {
        t.cup = cup;
        std::string sent;
        AppendTerminalString(sent, cup);
        t.ansi_cup = sent == "\x1b[%i%p1%d;%p2%dH";
    }
    t.expand_cup = ExpandCup;
    if (const char* pairs = Find("acsc"); pairs != nullptr && smacs && rmacs)
        for (size_t i = 0; pairs[i] != '\0' && pairs[i + 1] != '\0'; i += 2)
            t.alternate_set[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
    t.utf8 = utf8;
    AppendToReset(t.reset, "sgr0");
    AppendToReset(t.reset, "cnorm");
    AppendToReset(t.reset, "rmkx");
    AppendToReset(t.reset, "rmcup");
    return t;
}

std::optional<TerminalStrings> LookUpTerminalStringsOf(const char* name, bool utf8) {
    TERMINAL* taken = cur_term;
    int error = 0;
    if (setupterm(name, STDERR_FILENO, &error) != OK) {
        set_curterm(taken);
        return std::nullopt;
    }
    const int colours = tigetnum("colors");
    TerminalStrings strings = LookUpTerminalStrings(colours > 0 ? colours : 0, utf8);
    del_curterm(set_curterm(taken));
    return strings;
}

}  // namespace purs
