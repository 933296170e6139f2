// The changed-cell renderer: what the terminal is sent to make it show a grid. It keeps what
// the terminal shows (its cells, its look, its character set, where its cursor is and whether
// it is shown) and answers each new grid with the bytes that turn the one into the other:
// grids in, bytes out, with no terminal and no terminal library, so a test can read them.
// The cells that differ go out as runs, each character with the strings worked out once for
// its look and its glyph, and a screen that is mostly new is cleared first and drawn but for
// its plain blanks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "term/screen.h"
#include "term/terminal_strings.h"

namespace purs {

// Where the cursor is to stand (1-based, held inside the grid) and whether it is shown.
struct CursorPlace {
    int row = 1;
    int col = 1;
    bool visible = false;
};

class CellRenderer {
  public:
    // The glyphs are made for the character set in use (the C library's locale) and the
    // terminal's alternate set.
    explicit CellRenderer(TerminalStrings strings);

    // The terminal's size, in rows and columns, as it is now.
    void SetSize(int lines, int cols);
    bool TooSmall() const { return lines_ < Screen::Rows || cols_ < Screen::Cols; }

    // The bytes that make the terminal show the grid with the cursor placed; on a terminal
    // too small for it, the size message instead. usual_ground is the ground most text is on
    // (pair 2's), which a terminal without colours shows the others in reverse against.
    const std::string& Draw(const Screen::Page& cells, CursorPlace cursor, int usual_ground);

    // Whether a last screen can go out with the terminal's reset alone (EndOnBlank): a screen
    // cleared in one colour, on a terminal whose clear fills in the current background and
    // whose colours are its own.
    bool CanEndOnBlank(const Screen::Page& cells) const;
    // The last screen, one colour cleared, and the reset in one piece: cleared in that colour,
    // the last line in the terminal's own colours with the cursor at its start (as curses
    // leaves it, for the shell's prompt on a terminal without an alternate screen).
    // Afterwards nothing of the terminal is known.
    const std::string& EndOnBlank(const Cell& blank);

    // Before the terminal library writes again (its end, or a redraw of its own after a
    // resize): the terminal in plain colours, out of the alternate set, with the cursor at
    // the top left, where curses last left it, so that its own moves from there land where it
    // means them to. show_cursor turns the cursor on first.
    const std::string& ToHome(bool show_cursor);

    bool CursorHidden() const { return cursor_state_ == 0; }
    // Whether the terminal shows the grid last drawn (not the size message, nor unknown).
    bool ShowsGrid() const { return shown_valid_; }
    // The terminal's contents, look and cursor position are no longer known: the next Draw
    // draws everything.
    void ForgetScreen();
    // Whether the cursor is shown is no longer known.
    void ForgetCursor() { cursor_state_ = -1; }

  private:
    // The bytes that show a code page character on this terminal.
    struct Glyph {
        char bytes[4] = {'?'};
        std::uint8_t length = 1;
        bool alternate = false;  // sent in the terminal's alternate character set
        void Set(char c);
        void SetUtf8(char32_t c);
    };

    void MakeGlyph(unsigned char code);
    const std::string& SizeMessage();
    bool MostlyNew(const Screen::Page& cells) const;
    void DrawRow(const Screen::Page& cells, int row);
    static bool IsOneBlank(const Screen::Page& cells);
    void MoveTo(int row, int col);
    void AppendNumber(int n);
    void PutCell(int row, int col, const Cell& cell);
    const std::string& LookOf(const Cell& cell);
    void PlaceCursor(bool visible, int row, int col);

    TerminalStrings strings_;
    bool end_on_blank_usable_ = false;  // see CanEndOnBlank
    int lines_ = Screen::Rows;
    int cols_ = Screen::Cols;
    std::array<Glyph, 256> glyphs_{};
    std::array<std::string, 32 * 8> looks_{};  // by fg * 8 + bg, made by LookOf
    std::array<bool, 32 * 8> looks_made_{};
    int mono_ground_ = -1;       // the usual ground the monochrome looks were made for
    Cell cleared_{};             // what a clear leaves in each cell (see the constructor)
    std::string out_;            // the update being made
    int look_ = -1;              // the look the terminal is in, -1 plain or not known
    bool in_alternate_ = false;  // the terminal is in its alternate character set
    int at_row_ = -1;            // where the terminal's cursor is, row -1 when not known
    int at_col_ = 0;
    int cursor_state_ = -1;  // -1 unknown, 0 hidden, 1 shown
    Screen::Page shown_{};   // what the terminal shows, when shown_valid_
    bool shown_valid_ = false;
};

}  // namespace purs
