// The console layer every screen draws with: cursor, colours, the print rules, number and
// text masks, rows, line input and screen save/restore, all over TheScreen().
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "term/colour_pairs.h"

namespace purs {

inline constexpr int StatusRow = 23;
inline constexpr int PromptRow = 24;
inline constexpr int ContinueRow = 25;
inline const std::string BlankLine(80, ' ');
inline const std::string BlankTail(61, ' ');

void MoveCursor(int row, int col);
// Current colours become pair n; a pair holding a colour out of range stops the program
// with "Illegal function call".
void SetColourPair(int n);
void SetColours(int fg, int bg);
void SetBackground(int bg);
void PrintText(std::string_view text);
// Moves to (row, col), selects pair n and prints the text by the print rules.
void PrintAt(int row, int col, int pair, std::string_view text);
// Moves to (row, col) and prints the text in the colours in force.
void PrintAt(int row, int col, std::string_view text);
void PrintLine(std::string_view text);
void PrintNumber(long value);
void PrintMasked(std::string_view mask, double value);
void PrintMasked(std::string_view mask, std::string_view text);
void TabTo(int col);
void ClearScreen();
void ClearRow(int row);
void ClearRowTail(int row);
// The keys that end a line at once, as their key texts (F1 for help, Escape to leave), for a
// question that takes them; none of them can be typed into a line, so the answer that is one
// of them is told apart from a typed one.
using EndingKeys = std::span<const std::string>;
// Lets the user type a line (echo, Backspace edits) and returns it as typed; one of the
// ending keys instead returns that key's text, whatever was typed before it.
std::string ReadLine(std::string_view prompt = "", EndingKeys ending_keys = {});
// The question form: prompt, "? ", one item (comma rule, quotes removed); one of the ending
// keys returns that key's text as ReadLine does.
std::string AskLine(std::string_view prompt = "", bool line_end = false,
                    EndingKeys ending_keys = {});
std::string PollKey();
// Shows the screen and blocks until a key arrives.
std::string NextKey();
// Draws the screen on the terminal at once instead of at the next key wait: for a message
// that must be read before an operation that may take a while (a save, a reload) begins.
void ShowNow();
void SaveScreen();
void RestoreScreen();
// CLRVALUE, the colour scheme file: ColourPair[1..10] from it.
void ReadColourScheme();
// CLRVALUE's text for a scheme: the foregrounds of pairs 1 to 10, then their backgrounds, one
// line each, comma-separated, as ReadColourScheme reads it.
std::string ColourSchemeText(const std::array<ColourPairEntry, 11>& scheme);
// Writes CLRVALUE safely (the old file stays whole until the new one is on the disk);
// FatalError with the classic message on failure.
void WriteColourScheme(const std::array<ColourPairEntry, 11>& scheme);
// Stops with "Illegal function call", as choosing the pair later would, when any of the ten
// pairs holds a colour out of range: checked at start-up, before any work can be lost to it.
void CheckColourScheme();

// Pure conversions and formatting.
// Blanks ignored; sign, digits, one point, exponent E or D; 0 when no number starts the text.
// Held within the range of a single.
double NumberValue(std::string_view text);
// Nearest integer, halves to the even one; held at -32768 and 32767 outside that range.
std::int16_t RoundToInteger(double value);
std::string FormatNumber(long value);                           // plain number form: " 7 "
std::string FormatMasked(std::string_view mask, double value);  // "#####.##" and the like
std::string FormatTextMask(std::string_view text);              // the 5-character text field

// Puts the console back to its start-up state: blank screen in 7 on 0, cursor at 1,1,
// ColourPair = DefaultColourScheme, nothing typed (ResetInputState).
void ResetConsole();

}  // namespace purs
