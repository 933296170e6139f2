#include "console/keys.h"

#include <array>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/screen.h"

namespace purs {

namespace {

bool IsNumberCharacter(char c) {
    return c == ' ' || c == '.' || (c >= '0' && c <= '9');
}

}  // namespace

bool AnswerIs(std::string_view answer, std::string_view letters) {
    return answer.size() == 1 && letters.find(answer[0]) != std::string_view::npos;
}

void AskSaveAndLeave(SaveQuestionRows rows) {
    const auto blank = [rows](int row) {
        if (rows == SaveQuestionRows::Whole)
            ClearRow(row);
        else
            PrintAt(row, 1, BlankTail);
    };
    SetColourPair(4);
    blank(StatusRow);
    SetColourPair(3);
    blank(PromptRow);
    if (rows == SaveQuestionRows::Left) blank(ContinueRow);
    PrintAt(PromptRow, 1, "Save data? (Y/N)");
    WaitYesNo();
    if (AnswerIs(KeyIn, "Nn")) {
        AbortToMenu = 1;
        return;
    }
    AbortToMenu = 2;
    blank(PromptRow);
    PrintAt(PromptRow, 1, "Now Saving Data");
    SaveDataFile();
}

void WaitKey() {
    KeyIn.clear();
    while (KeyIn.empty()) KeyIn = NextKey();
}

// Every key counts, Backspace too: a short code is typed without editing, and callers
// refuse codes longer than five characters.
void ReadShortEntry() {
    Entry.clear();
    TheScreen().cursor_visible = true;
    for (int keys = 0; keys < 6; ++keys) {
        WaitKey();
        if (KeyIn[0] == '\r') break;
        PrintText(KeyIn);
        Entry += KeyIn;
    }
    TheScreen().cursor_visible = false;
}

void WaitYesNo() {
    KeyIn.clear();
    do {
        WaitKey();
    } while (!AnswerIs(KeyIn, "YyNnZz"));
}

void CheckNumberEntry() {
    if (AnswerIs(Entry, "DdEeZzHh")) return;
    bool narrow = StepSignal == 1;
    if (narrow) StepSignal = 0;
    bool accepted = true;
    for (char c : Entry)
        if (!IsNumberCharacter(c)) {
            accepted = false;
            break;
        }
    if (accepted) return;

    // A long entry makes the message run on to row 25. The question is asked again on row
    // 24 alone, so row 25 is put back as it was once the key is pressed.
    std::array<Cell, Screen::Cols> kept{};
    for (int col = 1; col <= Screen::Cols; ++col)
        kept[static_cast<size_t>(col - 1)] = TheScreen().At(ContinueRow, col);
    SetColourPair(3);
    if (narrow) {
        ClearRowTail(PromptRow);
        MoveCursor(PromptRow, 20);
    } else {
        ClearRow(PromptRow);
        MoveCursor(PromptRow, 1);
    }
    PrintText("Your entry, ");
    PrintText(Entry);
    PrintText(" is in error. Press any key");
    WaitKey();
    for (int col = 1; col <= Screen::Cols; ++col)
        TheScreen().At(ContinueRow, col) = kept[static_cast<size_t>(col - 1)];
    StepSignal = 1;
}

void ClearLowerRows() {
    MoveCursor(13, 1);
    SetColourPair(2);
    PrintLine(std::string(560, ' '));
}

std::string AskPromptRowAnswer(EndingKeys ending_keys) {
    std::string answer = AskLine("", false, ending_keys);
    if (TheScreen().cursor_row == ContinueRow) ClearRow(ContinueRow);
    return answer;
}

std::string EntryMessage(std::string_view entry, std::string_view rest) {
    std::string text = "Your entry, ";
    text.append(entry);
    text.append(rest);
    return text;
}

bool HoldsDoubleQuote(std::string_view text) {
    return text.find('"') != std::string_view::npos;
}

}  // namespace purs
