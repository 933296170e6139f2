// Start-up in its fixed order, the title screen, the set-up check, the date question, and
// putting the machine back as it was found, for every program of the family.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/keys.h"
#include "platform/machine.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/display.h"
#include "term/screen.h"

namespace purs {

namespace {

constexpr std::uint8_t NumLockBit = 0x20;
constexpr int TitleVersionCol = 33;
constexpr int StandByCol = 32;
constexpr int DateColour = 14;  // yellow, on the pair-7 background

// "-" in pair 7 with a row of "%" in pair 8 between, across the whole width.
void PrintTitleRules(int first_row) {
    MoveCursor(first_row, 1);
    SetColourPair(7);
    PrintText(std::string(80, '-'));
    MoveCursor(first_row + 1, 1);
    SetColourPair(8);
    PrintText(std::string(80, '%'));
    MoveCursor(first_row + 2, 1);
    SetColourPair(7);
    PrintText(std::string(80, '-'));
}

// The box in pair 9's background, one column wider than the title on each side, centred
// (the blank left over by an odd width goes to the right).
void PrintTitleBox(std::string_view title) {
    const std::string blanks(title.size() + 2, ' ');
    const int col = (Screen::Cols - static_cast<int>(blanks.size())) / 2;
    SetBackground(ColourPair[9].bg);
    MoveCursor(8, col);
    PrintText(blanks);
    MoveCursor(9, col);
    PrintText(" ");
    SetColourPair(9);
    PrintText(title);
    PrintText(" ");
    MoveCursor(10, col);
    PrintText(blanks);
}

// Characters first..first+length-1 of the answer (1-based); missing ones are left out.
std::string_view Chars(const std::string& text, size_t first, size_t length) {
    if (first > text.size()) return {};
    return std::string_view(text).substr(first - 1, length);
}

bool CharIs(const std::string& text, size_t position, char wanted) {
    return position <= text.size() && text[position - 1] == wanted;
}

// The four tests in their order; the month and the day are kept as soon as they pass.
bool DateIsAccepted() {
    const int month = RoundToInteger(NumberValue(Chars(TodayText, 1, 2)));
    if (month < 1 || month > 12) return false;
    CurrentMonth = month;
    const int day = RoundToInteger(NumberValue(Chars(TodayText, 4, 2)));
    if (day < 1 || day > 31) return false;
    DayOfMonth = day;
    if (TodayText.size() > 8) return false;
    return CharIs(TodayText, 3, '-') && CharIs(TodayText, 6, '-');
}

// One text, so that an answer longer than seven characters wraps at column 80 instead of
// moving its tail to the next row.
void ShowDateRefusal() {
    ClearScreen();
    MoveCursor(10, 1);
    PrintLine(" Your entry was " + TodayText + ". Please enter in format MM-DD-YY" +
              " Jan. 1, 1992 = 01-01-92");
    PrintLine("");
    PrintText("Press any key to continue.");
    WaitKey();
}

}  // namespace

void SetUpMachineState() {
    Machine& pc = CurrentMachine();
    PrinterCount = (pc.ReadByte(EquipmentHighByte) & 0xC0) / 64;
    pc.WriteByte(KeyboardShiftByte,
                 static_cast<std::uint8_t>(pc.ReadByte(KeyboardShiftByte) | NumLockBit));
    SavedCtrlBreak = pc.ReadVector(CtrlBreakVector);
    pc.WriteVector(CtrlBreakVector, pc.ReadVector(TimerTickVector));
}

void UndoMachineChanges() {
    Machine& pc = CurrentMachine();
    pc.WriteByte(KeyboardShiftByte,
                 static_cast<std::uint8_t>(pc.ReadByte(KeyboardShiftByte) & ~NumLockBit));
    pc.WriteVector(CtrlBreakVector, SavedCtrlBreak);
}

void RestoreMachineState() {
    UndoMachineChanges();
    SetColours(11, 0);
    ClearScreen();
    // Shown, though nothing waits for a key after it: a terminal without an alternate screen
    // keeps what it last showed when the program gives it back.
    if (HasDisplay()) CurrentDisplay().ShowLast(TheScreen());
}

void ShowTitle(const FamilyProgram& program) {
    SetColourPair(7);
    ClearScreen();
    PrintTitleRules(4);
    PrintTitleBox(program.title);
    MoveCursor(12, TitleVersionCol);
    SetColourPair(7);
    PrintText("(VERSION 1.6)");
    PrintTitleRules(13);
    MoveCursor(24, StandByCol);
    SetColours(DateColour, ColourPair[7].bg);
    PrintText("Please Stand By");
}

void CheckSetupDone(const FamilyProgram& program) {
    if (SetupDone == 1) return;
    ClearScreen();
    MoveCursor(10, 1);
    SetColourPair(2);
    // One text, so that it wraps at column 80 whatever the name's length.
    PrintText("Sorry...you must run PURSCONF before running " + std::string(program.name) +
              ".Press any key to continue");
    WaitKey();
    RestoreMachineState();
    throw ProgramEnd{SetupMissingExitStatus};
}

void AskTodayDate(const FamilyProgram& program) {
    // The colours the title screen left; set here as well so the question never depends
    // on what ran in between.
    SetColours(DateColour, ColourPair[7].bg);
    static const std::string Escape = "\x1b";
    const EndingKeys ending = program.escape_leaves_date ? EndingKeys(&Escape, 1) : EndingKeys();
    for (;;) {
        ClearScreen();
        MoveCursor(10, 1);
        PrintLine("Please enter the date (MM-DD-YY)");
        TodayText = ReadLine("", ending);
        if (!ending.empty() && TodayText == Escape) EndSession();
        if (TodayText.empty() && program.default_date != nullptr)
            TodayText = program.default_date();
        if (DateIsAccepted()) return;
        ShowDateRefusal();
    }
}

void StartUp(const FamilyProgram& program) {
    // A stack reservation and a switch to 80 x 25 text mode have no counterpart here: the
    // system sizes the stack and the display is already an 80 x 25 grid.
    SetUpMachineState();
    ReadColourScheme();
    CheckColourScheme();
    SetColourPair(2);
    ShowTitle(program);
    // The terminal is otherwise drawn only when a key is awaited; the title is meant to
    // stand while the files load.
    if (HasDisplay()) CurrentDisplay().Show(TheScreen());
    // The status texts, BlankLine and BlankTail are constants of the shared headers.
    ResetBudgetModel();
    NextStepHint = 0;
    PrintedPages = 0;
    FillArrearsTable();
    // A save killed between naming its finished temporary file and the rename leaves that
    // file behind (the data file itself is whole); it goes before anything else is read.
    RemoveLeftoverSaveFiles();
    LoadDataFile();
    AbortToMenu = 0;
    CheckSetupDone(program);
    AskTodayDate(program);
}

}  // namespace purs
