#include "pursly/register_view.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "store/budget_model.h"

namespace purs {

namespace {

const std::string Heads =
    "   # DATE       KIND       WHAT                             AMOUNT     BALANCE";

std::string Padded(std::string text, size_t width) {
    if (text.size() > width) text.resize(width);
    text.resize(width, ' ');
    return text;
}

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string LineOf(const pursly::RegisterRow& row) {
    std::string line = RightAligned(std::to_string(row.number), 4) + " " + Padded(row.date, 11) +
                       Padded(pursly::EntryKindName(row.kind), 11) + Padded(row.description, 28);
    if (row.amount) {
        line += RightAligned(pursly::FormatCents(*row.amount), 11);
        if (row.balance) line += RightAligned(pursly::FormatCents(*row.balance), 12);
    }
    return line;
}

void DrawPage(const std::vector<std::string>& lines, int first) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "REGISTER, NEWEST FIRST");
    PrintAt(2, 1, 2, Heads);
    PrintAt(3, 1, 2, std::string(80, '~'));
    const int count = static_cast<int>(lines.size());
    if (count == 0) PrintAt(RegisterFirstRow, 1, 2, "Nothing has been recorded yet.");
    for (int k = 0; k < RegisterRows && first + k < count; ++k)
        PrintAt(RegisterFirstRow + k, 1, 2, lines[static_cast<size_t>(first + k)].substr(0, 79));
    if (first > 0) PrintAt(RegisterFirstRow, 80, 2, "\x18");
    if (first + RegisterRows < count) PrintAt(RegisterFirstRow + RegisterRows - 1, 80, 2, "\x19");
    PrintAt(22, 1, 2, std::string(80, '~'));
    PrintAt(StatusRow, 1, 4, "\x18 \x19 move one line, 9 and 3 a page.  Z=Menu");
}

}  // namespace

void ShowRegisterRows(const std::vector<pursly::RegisterRow>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const pursly::RegisterRow& row : rows) lines.push_back(LineOf(row));
    const int last_first = std::max(0, static_cast<int>(lines.size()) - RegisterRows);
    int first = 0;
    for (;;) {
        DrawPage(lines, first);
        WaitKey();
        if (KeyIn == "8") first = std::max(0, first - 1);
        if (KeyIn == "2") first = std::min(last_first, first + 1);
        if (KeyIn == "9") first = std::max(0, first - RegisterRows);
        if (KeyIn == "3") first = std::min(last_first, first + RegisterRows);
        if (AnswerIs(KeyIn, "Zz") || KeyIn == "\r" || KeyIn == "\x1b") break;
    }
    SetColourPair(2);
}

}  // namespace purs
