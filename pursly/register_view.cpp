#include "pursly/register_view.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "store/budget_model.h"

namespace purs {

namespace {

// The list's columns: the marker at 1, the number, the date, the words, checking's change and
// balance, the envelope's code and what it holds; column 80 keeps the scroll arrows.
constexpr size_t WhatWidth = 28;
constexpr int CheckingCol = 45;
constexpr int EnvelopeCol = 66;
constexpr std::string_view Voided = " (voided)";

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string Figure(const std::optional<pursly::Cents>& cents, size_t width) {
    return RightAligned(cents ? pursly::FormatCents(*cents) : "", width);
}

// One row of the list from column 2 on: 78 characters, as the row holds them.
std::string LineOf(const pursly::RegisterRow& row) {
    std::string what = row.voided_by != 0 ? pursly::FitWords(row.what, WhatWidth - Voided.size()) +
                                                std::string(Voided)
                                          : pursly::FitWords(row.what, WhatWidth);
    std::string line = RightAligned(std::to_string(row.number), 5) + " " + row.date + " " +
                       Padded(what, WhatWidth) + Figure(row.checking, 10) +
                       Figure(row.checking_balance, 10) + " " +
                       Padded(row.envelope.substr(0, 5), 5) + Figure(row.envelope_balance, 9);
    return line;
}

void DrawHeads(const std::string& title) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, title);
    PrintAt(1, CheckingCol, 2, "----- CHECKING -----");
    PrintAt(1, EnvelopeCol, 2, "-- ENVELOPE --");
    PrintAt(2, 2, 2,
            RightAligned("#", 5) + " " + Padded("DATE", 8) + " " + Padded("WHAT", WhatWidth) +
                RightAligned("AMOUNT", 10) + RightAligned("BALANCE", 10) + " " + Padded("CODE", 5) +
                RightAligned("HOLDS", 9));
    PrintAt(3, 1, 2, std::string(80, '~'));
    PrintAt(22, 1, 2, std::string(80, '~'));
}

void DrawList(const std::vector<pursly::RegisterRow>& rows, int first, int marked) {
    const int count = static_cast<int>(rows.size());
    for (int k = 0; k < RegisterRows; ++k) {
        const int row = RegisterFirstRow + k;
        ClearRow(row);
        if (first + k >= count) continue;
        PrintAt(row, 2, 2, LineOf(rows[static_cast<size_t>(first + k)]));
        if (first + k == marked) PrintAt(row, 1, 1, ">");
    }
    if (count == 0) PrintAt(RegisterFirstRow, 2, 2, "Nothing has been recorded yet.");
    if (first > 0) PrintAt(RegisterFirstRow, 80, 2, "\x18");
    if (first + RegisterRows < count) PrintAt(RegisterFirstRow + RegisterRows - 1, 80, 2, "\x19");
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, 4,
            "\x18 \x19 move, 9 3 a page.  ENTER=Detail  F=Find  N=Next  Z=Menu  H=Help");
    SetColourPair(2);
}

// The first row to show so that the marked one is on the page, moving it as little as can be.
int FirstToShow(int marked, int first) {
    if (marked < first) return marked;
    if (marked >= first + RegisterRows) return marked - RegisterRows + 1;
    return first;
}

}  // namespace

RegisterEnd ShowRegisterRows(pursly::RegisterPages& pages, const std::string& title) {
    int first = 0;
    int marked = 0;
    std::string query;
    DrawHeads(title);
    for (;;) {
        // The rows of this page and of the next, read when the marker nears them.
        pages.ReadRows(static_cast<size_t>(first + 2 * RegisterRows));
        const std::vector<pursly::RegisterRow>& rows = pages.Rows();
        const int count = static_cast<int>(rows.size());
        DrawList(rows, first, marked);
        WaitKey();
        if (HelpOnKey(HelpEntry::Register)) continue;
        if (AnswerIs(KeyIn, "Zz") || KeyIn == "\x1b") break;
        if (count == 0) continue;
        if (KeyIn == "8") marked = std::max(0, marked - 1);
        if (KeyIn == "2") marked = std::min(count - 1, marked + 1);
        if (KeyIn == "9") marked = std::max(0, marked - RegisterRows);
        if (KeyIn == "3") marked = std::min(count - 1, marked + RegisterRows);
        int find_from = -1;
        if (AnswerIs(KeyIn, "Ff")) {
            std::string typed;
            const int abort_before = AbortToMenu;
            if (!AskNote(HelpEntry::RegisterFind, "Find: a word or an amount (ENTER=back)",
                         typed)) {
                AbortToMenu = abort_before;  // Z at the question goes back to the list only
                continue;
            }
            if (typed.find_first_not_of(' ') == std::string::npos) continue;
            query = typed;
            find_from = marked;
        }
        if (AnswerIs(KeyIn, "Nn") && !query.empty()) find_from = marked + 1;
        if (AnswerIs(KeyIn, "Nn") && query.empty())
            ShowMessage("Nothing to find yet: F asks what to find.");
        if (find_from >= 0) {
            pages.ReadAll();
            const int found = pursly::FindRow(pages.Rows(), pages.Entries(), query, find_from);
            if (found < 0)
                ShowMessage("\"" + query + "\" is not found.");
            else
                marked = found;
        }
        if (KeyIn == "\r") {
            const RegisterEnd end =
                ShowEntryDetail(pages, pages.Rows()[static_cast<size_t>(marked)].entry);
            if (end != RegisterEnd::Left) return end;
            DrawHeads(title);
        }
        first = FirstToShow(marked, first);
    }
    SetColourPair(2);
    return RegisterEnd::Left;
}

namespace {

constexpr int DetailFirstRow = 8;
constexpr int DetailLastRow = 21;
constexpr int DetailRows = DetailLastRow - DetailFirstRow + 1;

void DrawDetail(const pursly::EntryDetail& detail, int first) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2,
            "ENTRY No. " + std::to_string(detail.number) + "  " + detail.date + "  " + detail.kind);
    if (detail.voided_by != 0)
        PrintAt(1, 50, 5, "VOIDED by No. " + std::to_string(detail.voided_by));
    PrintAt(2, 1, 2, std::string(80, '~'));
    const std::vector<std::string> words = pursly::WrapWords(detail.what, 78);
    int row = 3;
    for (size_t k = 0; k < words.size() && row <= 4; ++k) PrintAt(row++, 3, 2, words[k]);
    std::string notes;
    if (!detail.check.empty()) notes += "Check number " + detail.check + ".  ";
    if (detail.cleared) notes += *detail.cleared ? "Cleared.  " : "Not cleared yet.  ";
    if (detail.voids != 0) notes += "It voids No. " + std::to_string(detail.voids) + ".";
    if (!notes.empty()) PrintAt(5, 3, 2, notes);
    DrawFigureRows("FIGURE", "NOW", detail.lines, DetailFirstRow - 1, first);
    PrintAt(22, 1, 2, std::string(80, '~'));
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, 4,
            "V=Void this entry  \x18 \x19 more figures  Z=Back to the list  H=Help");
    SetColourPair(2);
}

}  // namespace

void DrawFigureRows(const std::string& what_head, const std::string& now_head,
                    const std::vector<pursly::DetailLine>& lines, int head_row, int first) {
    SetColourPair(2);
    PrintAt(head_row, 3, 2,
            Padded(what_head, 30) + RightAligned("CHANGE", 14) + RightAligned(now_head, 13) +
                RightAligned("ARREARS", 12));
    const int count = static_cast<int>(lines.size());
    for (int row = head_row + 1; row <= DetailLastRow; ++row) {
        ClearRow(row);
        const int k = first + row - head_row - 1;
        if (k >= count) continue;
        const pursly::DetailLine& line = lines[static_cast<size_t>(k)];
        PrintAt(row, 3, 2,
                Padded(pursly::FitWords(line.what, 30), 30) + Figure(line.change, 14) +
                    Figure(line.now, 13) + Figure(line.arrears, 12));
    }
    if (first > 0) PrintAt(head_row + 1, 80, 2, "\x18");
    if (first + DetailLastRow - head_row < count) PrintAt(DetailLastRow, 80, 2, "\x19");
}

RegisterEnd ShowEntryDetail(pursly::RegisterPages& pages, size_t from_newest) {
    const pursly::EntryDetail detail =
        pursly::MakeEntryDetail(pages.Entries(), pages.Entries().size() - 1 - from_newest);
    const int last_first = std::max(0, static_cast<int>(detail.lines.size()) - DetailRows);
    int first = 0;
    for (;;) {
        DrawDetail(detail, first);
        WaitKey();
        if (HelpOnKey(HelpEntry::EntryDetail)) continue;
        if (AnswerIs(KeyIn, "Zz") || KeyIn == "\r" || KeyIn == "\x1b") return RegisterEnd::Left;
        if (KeyIn == "8") first = std::max(0, first - 1);
        if (KeyIn == "2") first = std::min(last_first, first + 1);
        if (AnswerIs(KeyIn, "Vv")) {
            // The void looks at the entries before this one too (the arrears they left).
            pages.ReadAll();
            const RegisterEnd end = OfferVoid(
                pages.Entries(), pages.Entries().size() - 1 - from_newest, DetailFirstRow - 1);
            if (end != RegisterEnd::Left) return end;
        }
    }
}

}  // namespace purs
