#include "term/pc_colours.h"

namespace purs {

namespace {
constexpr int TerminalOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}

TerminalColours TerminalColoursOf(int pc_fg, int pc_bg, int colours) {
    TerminalColours result;
    int fg = pc_fg & 31;
    result.blink = fg >= 16;
    fg &= 15;
    result.fg = TerminalOrder[fg & 7];
    result.bg = TerminalOrder[pc_bg & 7];
    if (fg >= 8) {
        if (colours >= 16)
            result.fg += 8;
        else
            result.bold = true;
    }
    return result;
}

}  // namespace purs
