// The 25 x 80 text screen as plain data: cells, cursor, current colours and the spare page.
// Nothing here knows about terminals; the console operations work on this grid and a
// Display shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace purs {

struct Cell {
    unsigned char code = ' ';  // code page 437 character
    std::uint8_t fg = 7;       // 0..15, 16..31 blinking
    std::uint8_t bg = 0;       // 0..7
    bool operator==(const Cell&) const = default;
};

struct Screen {
    static constexpr int Rows = 25;
    static constexpr int Cols = 80;
    using Page = std::array<Cell, Rows * Cols>;

    Page cells{};
    Page spare{};        // the off-screen copy used by SaveScreen/RestoreScreen
    int cursor_row = 1;  // 1-based, like every layout of the program
    int cursor_col = 1;
    bool at_end_of_row = false;  // column 80 was just written; the next character wraps
    std::uint8_t fg = 7;         // current colours
    std::uint8_t bg = 0;
    bool cursor_visible = false;  // true while a line or code is being typed

    Cell& At(int row, int col) { return cells[static_cast<size_t>((row - 1) * Cols + (col - 1))]; }
    const Cell& At(int row, int col) const {
        return cells[static_cast<size_t>((row - 1) * Cols + (col - 1))];
    }
    // The row's 80 characters as code page 437 bytes, for tests and dumps.
    std::string RowText(int row) const;
    // The row's characters without trailing blanks.
    std::string RowTrimmed(int row) const;
};

// The one screen of the program.
Screen& TheScreen();

}  // namespace purs
