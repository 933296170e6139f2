// The ten colour pairs every screen draws in, as the colour scheme file sets them. Kept with
// the terminal because a terminal without colours shows them by their grounds (the usual
// ground is pair 2's).
#pragma once

#include <array>

namespace purs {

struct ColourPairEntry {
    int fg = 7;
    int bg = 0;
};
// ColourPair[1..10], filled once by ReadColourScheme.
extern std::array<ColourPairEntry, 11> ColourPair;

// The scheme the set-up program writes by default (every pair distinct, so a cell's pair
// can be told from its colours), and its monochrome form. Index 0 is unused. Pair 1, the
// highlights and the emphasised figure the screens call "the flashing figure", has a
// blinking foreground (yellow, and bright white, plus 16) in both.
inline constexpr std::array<ColourPairEntry, 11> DefaultColourScheme{{{7, 0},
                                                                      {30, 1},
                                                                      {15, 1},
                                                                      {11, 1},
                                                                      {10, 1},
                                                                      {13, 1},
                                                                      {7, 0},
                                                                      {7, 1},
                                                                      {12, 1},
                                                                      {14, 4},
                                                                      {8, 0}}};
inline constexpr std::array<ColourPairEntry, 11> MonochromeColourScheme{
    {{7, 0}, {31, 0}, {7, 0}, {15, 0}, {7, 0}, {15, 0}, {7, 0}, {7, 0}, {15, 0}, {0, 7}, {8, 0}}};

}  // namespace purs
