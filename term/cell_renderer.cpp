#include "term/cell_renderer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "base/cp437.h"
#include "term/glyph_fallback.h"
#include "term/mono_look.h"
#include "term/pc_colours.h"

namespace purs {

namespace {

// The terminal's own colours, white on black in the terminal's numbering.
constexpr int TerminalWhite = 7;
constexpr int TerminalBlack = 0;

}  // namespace

void CellRenderer::Glyph::Set(char c) {
    bytes[0] = c;
    length = 1;
}

void CellRenderer::Glyph::SetUtf8(char32_t c) {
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

CellRenderer::CellRenderer(TerminalStrings strings) : strings_(std::move(strings)) {
    for (int code = 0; code < 256; ++code) MakeGlyph(static_cast<unsigned char>(code));
    end_on_blank_usable_ = strings_.back_colour_erase && strings_.has_sgr0 &&
                           strings_.has_colour_strings && strings_.has_clear && strings_.has_el;
    // What the terminal holds after a clear, where drawing the plain blank can be left
    // out: the blank in the terminal's own colours (white on black, drawn with no colour
    // of its own), unless the look of that cell has more to it (bold, blink, reverse).
    cleared_ = Cell{' ', 7, 0};
    if (!strings_.has_clear || LookOf(cleared_) != strings_.sgr0)
        cleared_ = Cell{0, 255, 255};  // never a cell of the grid
}

void CellRenderer::SetSize(int lines, int cols) {
    lines_ = lines;
    cols_ = cols;
}

// The glyph of each code: its Unicode character where the terminal's character set has
// it; otherwise the terminal's alternate character set where it has that glyph (its acsc
// pairs each VT100 letter with the character that shows it), or an ASCII stand-in. Kept as
// the bytes the terminal is sent.
void CellRenderer::MakeGlyph(unsigned char code) {
    const bool utf8 = strings_.utf8;
    const char32_t glyph = Cp437ToUnicode(code);
    Glyph& made = glyphs_[code];
    made = Glyph{};
    char bytes[MB_LEN_MAX];
    // Back to the initial shift state; whether the encoding has shift states is not needed
    // (a plain (void) does not quiet the fortified header's unused-result check).
    [[maybe_unused]] const int stateful = wctomb(nullptr, 0);
    const bool single = glyph < 0x7F || (!utf8 && wctomb(bytes, static_cast<wchar_t>(glyph)) == 1);
    if ((utf8 || single) && wcwidth(static_cast<wchar_t>(glyph)) == 1) {
        if (glyph < 0x7F)
            made.Set(static_cast<char>(glyph));
        else if (!utf8)
            made.Set(bytes[0]);
        else
            made.SetUtf8(glyph);
    } else if (utf8) {
        made.Set('?');
    } else if (char key = AlternateGlyphKey(code);
               key != 0 && strings_.alternate_set[static_cast<unsigned char>(key)] != 0) {
        made.Set(strings_.alternate_set[static_cast<unsigned char>(key)]);
        made.alternate = true;
    } else {
        made.Set(AsciiStandIn(code));
    }
}

const std::string& CellRenderer::Draw(const Screen::Page& cells, CursorPlace cursor,
                                      int usual_ground) {
    if (TooSmall()) return SizeMessage();
    if (mono_ground_ != usual_ground) {  // the monochrome look follows the scheme
        mono_ground_ = usual_ground;
        looks_made_.fill(false);
        look_ = -1;  // the terminal's look may be one of those remade
    }
    out_.clear();
    // A screen that is mostly new is cleared first and then drawn but for its plain
    // blanks: fewer bytes than drawing over what was there.
    if (!shown_valid_ || MostlyNew(cells)) {
        out_ += strings_.sgr0;
        out_ += strings_.clear;
        look_ = -1;
        at_row_ = -1;
        shown_.fill(cleared_);
    }
    for (int row = 0; row < Screen::Rows; ++row) DrawRow(cells, row);
    shown_valid_ = true;
    const int row = std::min(std::max(cursor.row, 1), Screen::Rows) - 1;
    const int col = std::min(std::max(cursor.col, 1), Screen::Cols) - 1;
    PlaceCursor(cursor.visible, row, col);
    return out_;
}

const std::string& CellRenderer::SizeMessage() {
    char message[120];
    std::snprintf(message, sizeof message,
                  "Please make this window at least 80 columns by 25 rows (now %dx%d).", cols_,
                  lines_);
    out_.clear();
    out_ += strings_.sgr0;
    out_ += strings_.clear;
    look_ = -1;
    at_row_ = -1;
    MoveTo(0, 0);
    out_ += message;
    at_row_ = -1;
    MoveTo(2, 0);
    out_ += "Or press Esc to end the program without saving.";
    at_row_ = -1;
    PlaceCursor(false, 0, 0);
    shown_valid_ = false;
    return out_;
}

bool CellRenderer::CanEndOnBlank(const Screen::Page& cells) const {
    return end_on_blank_usable_ && strings_.colours >= 8 && !TooSmall() && IsOneBlank(cells);
}

const std::string& CellRenderer::EndOnBlank(const Cell& blank) {
    shown_valid_ = false;
    cursor_state_ = -1;
    out_.clear();
    if (in_alternate_) out_ += strings_.rmacs;
    in_alternate_ = false;
    out_ += LookOf(blank);
    out_ += strings_.clear;
    out_ += strings_.sgr0;
    at_row_ = -1;
    MoveTo(lines_ - 1, 0);
    out_ += strings_.el;
    out_ += strings_.reset;
    look_ = -1;
    at_row_ = -1;
    return out_;
}

const std::string& CellRenderer::ToHome(bool show_cursor) {
    out_.clear();
    if (show_cursor) out_ += strings_.cnorm;
    if (in_alternate_) out_ += strings_.rmacs;
    in_alternate_ = false;
    out_ += strings_.sgr0;
    look_ = -1;
    at_row_ = -1;
    MoveTo(0, 0);
    return out_;
}

void CellRenderer::ForgetScreen() {
    shown_valid_ = false;
    look_ = -1;
    at_row_ = -1;
    in_alternate_ = false;
}

// Whether more than half the cells differ from what the terminal shows, counted over the rows
// that differ at all.
bool CellRenderer::MostlyNew(const Screen::Page& cells) const {
    constexpr int Half = Screen::Rows * Screen::Cols / 2;
    int changed = 0;
    for (size_t start = 0; start < cells.size(); start += Screen::Cols) {
        if (std::memcmp(&cells[start], &shown_[start], Screen::Cols * sizeof(Cell)) == 0) continue;
        for (size_t at = start; at < start + Screen::Cols; ++at)
            changed += cells[at] == shown_[at] ? 0 : 1;
        if (changed > Half) return true;
    }
    return false;
}

// The runs of a row that differ from what the terminal shows. Up to three equal cells
// inside a run are sent again rather than jumped over: a cursor move costs more bytes.
void CellRenderer::DrawRow(const Screen::Page& cells, int row) {
    const Cell* wanted = &cells[static_cast<size_t>(row * Screen::Cols)];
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
bool CellRenderer::IsOneBlank(const Screen::Page& cells) {
    if (cells[0].code != ' ') return false;
    std::array<Cell, Screen::Cols> row;
    row.fill(cells[0]);
    static_assert(sizeof(Cell) == 3, "cells are compared as bytes");
    for (size_t at = 0; at < cells.size(); at += Screen::Cols)
        if (std::memcmp(&cells[at], row.data(), sizeof row) != 0) return false;
    return true;
}

void CellRenderer::MoveTo(int row, int col) {
    if (row == at_row_ && col == at_col_) return;
    if (strings_.ansi_cup) {
        // The common form, made here: the terminal library reads the string's little program
        // every time.
        out_ += "\x1b[";
        AppendNumber(row + 1);
        out_ += ';';
        AppendNumber(col + 1);
        out_ += 'H';
    } else if (strings_.expand_cup != nullptr) {
        out_ += strings_.expand_cup(strings_.cup, row, col);
    }
    at_row_ = row;
    at_col_ = col;
}

void CellRenderer::AppendNumber(int n) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out_.append(digits, static_cast<size_t>(end - digits));
}

// Inlined into the loop over a run's cells, its one caller: a call for each cell drawn costs a
// third of the drawing.
[[gnu::always_inline]] inline void CellRenderer::PutCell(int row, int col, const Cell& cell) {
    const int look = cell.fg * 8 + cell.bg;
    const Glyph& glyph = glyphs_[cell.code];
    if (look != look_) {
        if (in_alternate_) out_ += strings_.rmacs;
        in_alternate_ = false;
        out_ += LookOf(cell);
        look_ = look;
    }
    if (glyph.alternate != in_alternate_) {
        out_ += glyph.alternate ? strings_.smacs : strings_.rmacs;
        in_alternate_ = glyph.alternate;
    }
    if (row == lines_ - 1 && col == cols_ - 1 && strings_.scrolls_at_corner) {
        // The terminal's last cell scrolls it on a terminal that wraps at once: written
        // with the wrap off, or not at all where the wrap cannot be turned off.
        if (!strings_.has_wrap_toggle) return;
        out_ += strings_.rmam;
        out_.append(glyph.bytes, glyph.length);
        out_ += strings_.smam;
    } else {
        out_.append(glyph.bytes, glyph.length);
    }
    at_col_ = col + 1;
    if (at_col_ >= cols_) at_row_ = -1;  // at the margin: where it stands differs by terminal
}

// The terminal strings that put the terminal in a cell's look, made the first time.
// White on black is the terminal's own colours (curses' colour pair 0, as the screen was
// drawn before), so a terminal with a lighter ground keeps it for the plain text.
const std::string& CellRenderer::LookOf(const Cell& cell) {
    const size_t index = static_cast<size_t>(cell.fg * 8 + cell.bg);
    std::string& look = looks_[index];
    if (looks_made_[index]) return look;
    looks_made_[index] = true;
    look = strings_.sgr0;
    bool bold = false, blink = false, reverse = false;
    int fg = TerminalWhite, bg = TerminalBlack;
    if (strings_.colours < 8) {
        // No colours: a ground other than the usual one in reverse, so the menu bar is
        // still seen under the colour scheme, whose text is all on a blue ground.
        MonoLook mono = MonoLookOf(cell, mono_ground_);
        bold = mono.bold;
        blink = mono.blink;
        reverse = mono.reverse;
    } else {
        TerminalColours colours = TerminalColoursOf(cell.fg, cell.bg, strings_.colours);
        bold = colours.bold;
        blink = colours.blink;
        fg = colours.fg;
        bg = colours.bg;
    }
    if (bold) look += strings_.bold;
    if (blink) look += strings_.blink;
    if (reverse) look += strings_.rev;
    if ((fg != TerminalWhite || bg != TerminalBlack) && strings_.has_colour_strings) {
        look += strings_.setaf[static_cast<size_t>(fg)];
        look += strings_.setab[static_cast<size_t>(bg)];
    }
    return look;
}

void CellRenderer::PlaceCursor(bool visible, int row, int col) {
    if (visible) MoveTo(row, col);
    const int state = visible ? 1 : 0;
    if (state == cursor_state_) return;
    cursor_state_ = state;
    out_ += visible ? strings_.cnorm : strings_.civis;
}

}  // namespace purs
