#include "console/keys.h"

#include <array>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "store/budget_model.h"
#include "store/data_file.h"

namespace purs {

namespace {

bool IsOneOf(const std::string& text, std::initializer_list<const char*> choices) {
    for (const char* choice : choices)
        if (text == choice) return true;
    return false;
}

bool IsNumberCharacter(char c) {
    return c == ' ' || c == '.' || (c >= '0' && c <= '9');
}

}  // namespace

void AskSaveAndLeave() {
    MoveCursor(StatusRow, 1);
    SetColourPair(4);
    PrintText(BlankLine);
    SetColourPair(3);
    PrintText(BlankLine);
    MoveCursor(PromptRow, 1);
    PrintText("Save data? (Y/N)");
    WaitYesNo();
    if (KeyIn == "N" || KeyIn == "n") {
        AbortToMenu = 1;
        return;
    }
    AbortToMenu = 2;
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText("Now Saving Data");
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
    } while (!IsOneOf(KeyIn, {"Y", "y", "N", "n", "Z", "z"}));
}

void CheckNumberEntry() {
    if (IsOneOf(Entry, {"D", "d", "E", "e", "Z", "z", "H", "h"})) return;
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

}  // namespace purs
