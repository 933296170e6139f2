#include "term/mono_look.h"

#include <gtest/gtest.h>

#include "term/colour_pairs.h"

namespace purs {
namespace {

Cell CellIn(const ColourPairEntry& pair) {
    Cell cell;
    cell.fg = static_cast<std::uint8_t>(pair.fg);
    cell.bg = static_cast<std::uint8_t>(pair.bg);
    return cell;
}

Cell MenuBarIn(const std::array<ColourPairEntry, 11>& scheme) {
    Cell cell = CellIn(scheme[3]);
    cell.bg = 4;
    return cell;
}

// Without colours the menu bar, the title box and the help box must still stand apart from
// the text around them, whichever scheme the set-up program wrote.
TEST(MonoLook, MenuBarTitleBoxAndHelpBoxStandApartInBothSchemes) {
    struct Case {
        const char* name;
        const std::array<ColourPairEntry, 11>& scheme;
    };
    const Case cases[] = {{"colour scheme", DefaultColourScheme},
                          {"monochrome scheme", MonochromeColourScheme}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int ground = c.scheme[2].bg;
        const MonoLook text = MonoLookOf(CellIn(c.scheme[2]), ground);
        EXPECT_FALSE(text.reverse);
        EXPECT_NE(MonoLookOf(MenuBarIn(c.scheme), ground), text);
        EXPECT_TRUE(MonoLookOf(MenuBarIn(c.scheme), ground).reverse);
        EXPECT_TRUE(MonoLookOf(CellIn(c.scheme[9]), ground).reverse);
        Cell help;
        help.fg = 0;
        help.bg = 7;
        EXPECT_TRUE(MonoLookOf(help, ground).reverse);
    }
}

TEST(MonoLook, BrightIsBoldAndSixteenUpBlinks) {
    Cell cell;
    cell.bg = 1;
    cell.fg = 14;
    EXPECT_EQ(MonoLookOf(cell, 1), (MonoLook{true, false, false}));
    cell.fg = 16 + 7;
    EXPECT_EQ(MonoLookOf(cell, 1), (MonoLook{false, true, false}));
    cell.fg = 7;
    cell.bg = 0;
    EXPECT_EQ(MonoLookOf(cell, 1), (MonoLook{false, false, true}));
}

}  // namespace
}  // namespace purs
