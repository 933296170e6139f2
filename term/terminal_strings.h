// What the program needs of a terminal's description, looked up once when the terminal is
// taken (term/terminfo.h) and kept as a plain value: the strings as they are sent (their "$<5>"
// padding left out), the flags that change how a screen is drawn, and the bytes that give the
// terminal back. Nothing here reads the terminal library, so a description can be made, or
// changed, in a test.
#pragma once

#include <array>
#include <string>

namespace purs {

struct TerminalStrings {
    std::string clear;  // the whole screen, cursor home
    std::string sgr0;   // attributes and colours off
    std::string bold;
    std::string blink;
    std::string rev;
    std::string smacs;  // into and out of the alternate character set
    std::string rmacs;
    std::string civis;  // cursor hidden, shown
    std::string cnorm;
    std::string rmam;  // automatic margins off and on again
    std::string smam;
    std::string el;  // the rest of the line blanked
    // Whether the terminal has them at all, where that changes what is drawn.
    bool has_clear = false;
    bool has_sgr0 = false;
    bool has_el = false;
    bool has_wrap_toggle = false;     // rmam and smam
    bool has_colour_strings = false;  // setaf and setab
    // setaf and setab for each colour the PC's colours become (foregrounds 0..15, backgrounds
    // 0..7), made where the terminal has colours.
    std::array<std::string, 16> setaf{};
    std::array<std::string, 8> setab{};
    int colours = 0;                 // 0 for a terminal without colours
    bool back_colour_erase = false;  // bce: a clear fills in the current background
    bool scrolls_at_corner = false;  // writing the last cell wraps and scrolls at once
    // The cursor's move: ESC [ row ; col H, counted from 1, made directly when ansi_cup;
    // otherwise cup expanded by the terminal library's expand_cup (rows and columns from 0).
    bool ansi_cup = false;
    std::string cup;
    std::string (*expand_cup)(const std::string& cup, int row, int col) = nullptr;
    // By VT100 letter (curses' ACS_ names), the character of the terminal's alternate set that
    // shows it, or 0; all 0 unless the terminal has acsc, smacs and rmacs.
    std::array<char, 256> alternate_set{};
    bool utf8 = true;  // the character set in use is UTF-8
    // What gives the terminal back on every way out (attributes off, cursor on, keypad off,
    // out of the alternate screen), as the description has it, at most 512 bytes.
    std::string reset;
};

}  // namespace purs
