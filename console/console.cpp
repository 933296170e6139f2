#include "console/console.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/program_exit.h"
#include "console/input_state.h"
#include "term/display.h"
#include "term/screen.h"

namespace purs {

namespace {

Screen& S() {
    return TheScreen();
}

// The row below the cursor. The screen never scrolls: below row 25 there is no row, so a
// line end or a wrap on row 25 comes back to column 1 of row 25 itself.
void GoToNextRow() {
    Screen& s = S();
    s.cursor_row = std::min(s.cursor_row + 1, Screen::Rows);
    s.cursor_col = 1;
    s.at_end_of_row = false;
}

// Keeps the cursor inside the grid whatever was stored in it.
void KeepCursorOnScreen() {
    Screen& s = S();
    s.cursor_row = std::clamp(s.cursor_row, 1, Screen::Rows);
    s.cursor_col = std::clamp(s.cursor_col, 1, Screen::Cols);
}

// Writes one character at the cursor in the current colours and steps right; after column
// 80 the cursor waits at end of row and the next character starts the next row.
void PutChar(unsigned char code) {
    Screen& s = S();
    if (s.at_end_of_row) GoToNextRow();
    KeepCursorOnScreen();
    Cell& cell = s.At(s.cursor_row, s.cursor_col);
    cell.code = code;
    cell.fg = s.fg;
    cell.bg = s.bg;
    if (s.cursor_col == Screen::Cols)
        s.at_end_of_row = true;
    else
        ++s.cursor_col;
}

// PutChar for each character, the part that fits on the cursor's row in one pass.
void PutChars(std::string_view text) {
    Screen& s = S();
    while (!text.empty()) {
        if (s.at_end_of_row) GoToNextRow();
        KeepCursorOnScreen();
        const size_t fits =
            std::min(text.size(), static_cast<size_t>(Screen::Cols - s.cursor_col + 1));
        Cell* cell = &s.At(s.cursor_row, s.cursor_col);
        for (size_t i = 0; i < fits; ++i)
            cell[i] = Cell{static_cast<unsigned char>(text[i]), s.fg, s.bg};
        s.cursor_col += static_cast<int>(fits);
        if (s.cursor_col > Screen::Cols) {
            s.cursor_col = Screen::Cols;
            s.at_end_of_row = true;
        }
        text.remove_prefix(fits);
    }
}

// Room left on the row: none at end of row, else up to and including column 80.
int RoomOnRow() {
    const Screen& s = S();
    return s.at_end_of_row ? 0 : Screen::Cols - s.cursor_col + 1;
}

// The fit rule: an item that does not fit behind the cursor starts the next row, unless
// the cursor is already at column 1 (then it simply wraps).
void PrintItem(std::string_view item) {
    const Screen& s = S();
    bool at_column_one = s.cursor_col == 1 && !s.at_end_of_row;
    if (static_cast<int>(item.size()) > RoomOnRow() && !at_column_one) GoToNextRow();
    PutChars(item);
}

bool IsForeground(int fg) {
    return fg >= 0 && fg <= 31;
}
bool IsBackground(int bg) {
    return bg >= 0 && bg <= 7;
}

}  // namespace

// A position off the screen is held at its nearest edge, so no caller can write outside
// the grid.
void MoveCursor(int row, int col) {
    Screen& s = S();
    s.cursor_row = std::clamp(row, 1, Screen::Rows);
    s.cursor_col = std::clamp(col, 1, Screen::Cols);
    s.at_end_of_row = false;
}

// A pair number outside 1..10 stops like an out-of-range colour.
void SetColourPair(int n) {
    if (n < 1 || n > 10) throw FatalError("Illegal function call");
    SetColours(ColourPair[static_cast<size_t>(n)].fg, ColourPair[static_cast<size_t>(n)].bg);
}

void CheckColourScheme() {
    for (size_t n = 1; n <= 10; ++n)
        if (!IsForeground(ColourPair[n].fg) || !IsBackground(ColourPair[n].bg))
            throw FatalError("Illegal function call");
}

void SetColours(int fg, int bg) {
    if (!IsForeground(fg) || !IsBackground(bg)) throw FatalError("Illegal function call");
    S().fg = static_cast<std::uint8_t>(fg);
    S().bg = static_cast<std::uint8_t>(bg);
}

void SetBackground(int bg) {
    if (!IsBackground(bg)) throw FatalError("Illegal function call");
    S().bg = static_cast<std::uint8_t>(bg);
}

void PrintText(std::string_view text) {
    PrintItem(text);
}

void PrintAt(int row, int col, int pair, std::string_view text) {
    MoveCursor(row, col);
    SetColourPair(pair);
    PrintText(text);
}

void PrintAt(int row, int col, std::string_view text) {
    MoveCursor(row, col);
    PrintText(text);
}

void PrintLine(std::string_view text) {
    PrintItem(text);
    // At end of row the cursor already belongs to the next row, so this moves only once.
    GoToNextRow();
}

void PrintNumber(long value) {
    PrintItem(FormatNumber(value));
}

void PrintMasked(std::string_view mask, double value) {
    PutChars(FormatMasked(mask, value));
}

void PrintMasked(std::string_view mask, std::string_view text) {
    bool is_text_mask = mask.size() >= 2 && mask.front() == '\\' && mask.back() == '\\';
    if (!is_text_mask) {
        PutChars(FormatTextMask(text));
        return;
    }
    std::string field(text.substr(0, std::min(text.size(), mask.size())));
    field.resize(mask.size(), ' ');
    PutChars(field);
}

void TabTo(int col) {
    Screen& s = S();
    col = std::clamp(col, 1, Screen::Cols);
    if (s.at_end_of_row || s.cursor_col > col) GoToNextRow();
    s.cursor_col = col;
}

void ClearScreen() {
    Screen& s = S();
    for (Cell& cell : s.cells) cell = Cell{' ', s.fg, s.bg};
    MoveCursor(1, 1);
}

void ClearRow(int row) {
    MoveCursor(row, 1);
    PrintText(BlankLine);
}

void ClearRowTail(int row) {
    MoveCursor(row, 20);
    PrintText(BlankTail);
}

std::string PollKey() {
    return CurrentDisplay().PollKey();
}

std::string NextKey() {
    CurrentDisplay().Show(TheScreen());
    return CurrentDisplay().NextKey();
}

void ShowNow() {
    if (HasDisplay()) CurrentDisplay().Show(TheScreen());
}

void SaveScreen() {
    S().spare = S().cells;
}

void RestoreScreen() {
    S().cells = S().spare;
}

void ResetConsole() {
    Screen& s = S();
    s.fg = 7;
    s.bg = 0;
    ClearScreen();
    s.spare = s.cells;
    s.cursor_visible = false;
    ColourPair = DefaultColourScheme;
    ResetInputState();
}

namespace {

constexpr std::string_view RedoMessage = "Redo from start";

// A typed line holds at most this many characters; further keys are not taken.
constexpr size_t MaxLineLength = 255;

// Only characters go into a line: Escape, other control keys and the keys without a
// character code mean nothing while a line is typed and are passed over.
bool IsTypedCharacter(const std::string& key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127;
}

// Splits a typed line at the commas that are not inside double quotes.
std::vector<std::string> SplitItems(const std::string& line) {
    std::vector<std::string> items(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted)
            items.emplace_back();
        else
            items.back().push_back(c);
    }
    return items;
}

// Blanks around the item go; a pair of double quotes around it is removed.
std::string CleanItem(std::string item) {
    size_t first = item.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    item = item.substr(first, item.find_last_not_of(' ') - first + 1);
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        item = item.substr(1, item.size() - 2);
    return item;
}

struct Position {
    int row;
    int col;
    bool at_end;
};

Position CursorNow() {
    const Screen& s = S();
    return {s.cursor_row, s.cursor_col, s.at_end_of_row};
}

void PutCursor(const Position& p) {
    MoveCursor(p.row, p.col);
    S().at_end_of_row = p.at_end;
}

}  // namespace

std::string ReadLine(std::string_view prompt, EndingKeys ending_keys) {
    PrintText(prompt);
    std::string line;
    // Where each typed character went and where the cursor stood before it, so Backspace
    // takes it back exactly, even where the line wrapped.
    struct Echo {
        Position before;
        Position cell;
    };
    std::vector<Echo> echoes;
    S().cursor_visible = true;
    for (;;) {
        std::string key = NextKey();
        if (key == "\r") break;
        if (std::find(ending_keys.begin(), ending_keys.end(), key) != ending_keys.end()) {
            S().cursor_visible = false;
            return key;
        }
        if (key == "\b") {
            if (!line.empty()) {
                line.pop_back();
                const Echo echo = echoes.back();
                echoes.pop_back();
                Screen& s = S();
                s.At(echo.cell.row, echo.cell.col) = Cell{' ', s.fg, s.bg};
                PutCursor(echo.before);
            }
        } else if (IsTypedCharacter(key) && line.size() < MaxLineLength) {
            line += key;
            Echo echo{CursorNow(), {}};
            PutChar(static_cast<unsigned char>(key[0]));
            const Screen& s = S();
            echo.cell = s.at_end_of_row ? Position{s.cursor_row, Screen::Cols, false}
                                        : Position{s.cursor_row, s.cursor_col - 1, false};
            echoes.push_back(echo);
        }
    }
    S().cursor_visible = false;
    return line;
}

// A refused line is wiped from the screen and typed again right behind the same "? ".
// "Redo from start" stands meanwhile on the row below the question (above it when the
// question is on row 25); once an answer is accepted, what it covered comes back, except
// where the new answer itself has since been typed over it.
std::string AskLine(std::string_view prompt, bool line_end, EndingKeys ending_keys) {
    PrintText(prompt);
    PrintText("? ");
    const Position answer_at = CursorNow();
    const int message_row = answer_at.row < Screen::Rows ? answer_at.row + 1 : answer_at.row - 1;
    std::vector<Cell> covered;  // the cells under the message, kept at the first refusal
    std::vector<Cell> message;  // the message as written
    for (;;) {
        std::string line = ReadLine("", ending_keys);
        const bool ending_key =
            std::find(ending_keys.begin(), ending_keys.end(), line) != ending_keys.end();
        std::vector<std::string> items = SplitItems(line);
        if (ending_key || items.size() == 1) {
            for (size_t i = 0; i < covered.size(); ++i) {
                Cell& cell = S().At(message_row, static_cast<int>(i) + 1);
                if (cell == message[i]) cell = covered[i];
            }
            if (ending_key) return line;
            if (line_end) GoToNextRow();
            return CleanItem(items.front());
        }
        PutCursor(answer_at);
        for (size_t i = 0; i < line.size(); ++i) PutChar(' ');
        if (covered.empty())
            for (int col = 1; col <= static_cast<int>(RedoMessage.size()); ++col)
                covered.push_back(S().At(message_row, col));
        MoveCursor(message_row, 1);
        PutChars(RedoMessage);
        message.clear();
        for (int col = 1; col <= static_cast<int>(RedoMessage.size()); ++col)
            message.push_back(S().At(message_row, col));
        PutCursor(answer_at);
    }
}

}  // namespace purs
