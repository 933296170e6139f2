#include "term/pc_colours.h"

#include <gtest/gtest.h>

#include <string>

namespace purs {
namespace {

struct ColourCase {
    int pc_fg, pc_bg, colours;
    int fg, bg;
    bool bold, blink;
};

TEST(PcColours, PcColourNumbersBecomeTheTerminalsOwn) {
    const ColourCase cases[] = {
        {7, 0, 16, 7, 0, false, false},    // white on black
        {1, 4, 16, 4, 1, false, false},    // blue on red
        {6, 3, 16, 3, 6, false, false},    // brown (terminal yellow) on cyan
        {5, 2, 16, 5, 2, false, false},    // magenta on green
        {14, 1, 16, 11, 4, false, false},  // yellow on blue
        {9, 0, 256, 12, 0, false, false},  // light blue
        {12, 0, 16, 9, 0, false, false},   // light red
        {8, 7, 16, 8, 7, false, false},    // grey on white
        {14, 1, 8, 3, 4, true, false},     // bright as bold with 8 colours
        {17, 0, 16, 4, 0, false, true},    // blinking blue
        {30, 6, 8, 3, 3, true, true},      // blinking yellow on brown, 8 colours
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("fg " + std::to_string(c.pc_fg) + " bg " + std::to_string(c.pc_bg) +
                     " colours " + std::to_string(c.colours));
        TerminalColours got = TerminalColoursOf(c.pc_fg, c.pc_bg, c.colours);
        EXPECT_EQ(got.fg, c.fg);
        EXPECT_EQ(got.bg, c.bg);
        EXPECT_EQ(got.bold, c.bold);
        EXPECT_EQ(got.blink, c.blink);
    }
}

}  // namespace
}  // namespace purs
