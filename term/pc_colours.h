// The PC's text colours as a terminal numbers them. The PC counts 0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8..15 the same bright (14 yellow),
// foregrounds 16..31 blinking; terminals count 0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white and 8..15 bright.
#pragma once

namespace purs {

struct TerminalColours {
    int fg = 7;  // terminal colour number
    int bg = 0;
    bool bold = false;  // stands in for brightness on a terminal of fewer than 16 colours
    bool blink = false;
};

// The terminal colours of a PC foreground (0..31) and background (0..7) on a terminal
// offering the given number of colours (8 or more).
TerminalColours TerminalColoursOf(int pc_fg, int pc_bg, int colours);

}  // namespace purs
