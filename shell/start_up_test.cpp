#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "console/console.h"
#include "shell/shell.h"
#include "shell/shell_test_fixtures.h"
#include "term/display.h"
#include "term/scripted_display.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::TextAt;

class StartUpTest : public ::testing::Test {
  protected:
    testing_support::ProgramState state;
    // Both references point into state, which has to stay declared first because members are
    // initialised in declaration order.
    ScriptedKeys& keys = state.keys;
    TestMachine& machine = state.machine;
};

TEST_F(StartUpTest, TitleScreenShowsRulesBoxVersionAndStandBy) {
    ShowTitle(Pursprep);
    const Screen& s = TheScreen();
    for (int row : {4, 6, 13, 15}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.RowText(row), std::string(80, '-'));
        EXPECT_EQ(PairOf(s.At(row, 1)), 7);
        EXPECT_EQ(PairOf(s.At(row, 80)), 7);
    }
    // The "%" rows sit between two "-" rows: PrintTitleRules(4) fills rows 4 to 6 and
    // PrintTitleRules(13) fills rows 13 to 15.
    for (int row : {5, 14}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.RowText(row), std::string(80, '%'));
        EXPECT_EQ(PairOf(s.At(row, 1)), 8);
        EXPECT_EQ(PairOf(s.At(row, 80)), 8);
    }
    // The title has 18 characters, so the box is 20 wide and starts at column (80 - 20) / 2 = 30,
    // with the title itself on columns 31 to 48.
    EXPECT_EQ(TextAt(s, 9, 30, 20), " PURSLY PREPARATION ");
    for (int col = 31; col <= 48; ++col) EXPECT_EQ(PairOf(s.At(9, col)), 9) << col;
    // The box is one column wider than the title on each side, rows 8 to 10.
    for (int row = 8; row <= 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(TextAt(s, row, 29, 22).front(), ' ');
        for (int col = 30; col <= 49; ++col) EXPECT_EQ(s.At(row, col).bg, ColourPair[9].bg) << col;
        // Columns 29 and 50 are the first ones outside the box; pair 7's background there shows
        // that the box colour does not spill over.
        EXPECT_EQ(s.At(row, 29).bg, ColourPair[7].bg);
        EXPECT_EQ(s.At(row, 50).bg, ColourPair[7].bg);
    }
    EXPECT_EQ(TextAt(s, 8, 30, 20), std::string(20, ' '));
    EXPECT_EQ(TextAt(s, 10, 30, 20), std::string(20, ' '));
    EXPECT_EQ(TextAt(s, 12, 33, 13), "(VERSION 1.6)");
    EXPECT_EQ(PairOf(s.At(12, 33)), 7);
    EXPECT_EQ(s.RowTrimmed(12), std::string(32, ' ') + "(VERSION 1.6)");
    EXPECT_EQ(s.RowTrimmed(24), std::string(31, ' ') + "Please Stand By");
    EXPECT_EQ(s.At(24, 32).fg, 14);
    EXPECT_EQ(s.At(24, 32).bg, ColourPair[7].bg);
    EXPECT_EQ(s.cursor_row, 24);
    // The 15 characters of the stand-by text start at column 32, so the cursor ends at 32 + 15 =
    // 47.
    EXPECT_EQ(s.cursor_col, 47);
    // The ground is pair 7 everywhere else.
    EXPECT_EQ(PairOf(s.At(1, 1)), 7);
    EXPECT_EQ(PairOf(s.At(20, 40)), 7);
    EXPECT_EQ(s.RowTrimmed(1), "");
}

struct DateCase {
    const char* answer;
    bool accepted;
    int month;  // when accepted
    int day;
};

// The month is read from characters 1-2 and the day from 4-5, wherever the hyphens are. "1-1-92"
// therefore gives "-9" as its day and is refused, while "01/01/92" passes both ranges and fails on
// the hyphens. "01-01-" is accepted because the year is not examined, and "02-31-92" because the
// day is held to 1..31 whatever the month. "01-01-923" has nine characters, one more than allowed.
constexpr DateCase kDateCases[] = {
    {"12-31-99", true, 12, 31}, {"1-1-92", false, 0, 0},     {"13-01-92", false, 0, 0},
    {"01-32-92", false, 0, 0},  {"01-01-1992", false, 0, 0}, {"01-01-", true, 1, 1},
    {"02-31-92", true, 2, 31},  {"", false, 0, 0},           {"00-15-92", false, 0, 0},
    {"06-00-92", false, 0, 0},  {"01/01/92", false, 0, 0},   {"01-01-9", true, 1, 1},
    {"01-01-923", false, 0, 0}, {" 3-07-92", true, 3, 7},    {"03- 7-92", true, 3, 7},
    {"1.5-01-92", false, 0, 0},
};

TEST_F(StartUpTest, DateAnswersAreAcceptedOrRefusedByTheFourTests) {
    for (const auto& c : kDateCases) {
        SCOPED_TRACE(std::string("answer '") + c.answer + "'");
        testing_support::ProgramState fresh;
        fresh.keys.Type(std::string(c.answer) + "\r");
        // AskTodayDate loops until a date passes, so a refused answer needs a key to dismiss the
        // message and then a valid date to get out. The snapshot falls on the wait for that key,
        // while the refusal is on the screen.
        if (!c.accepted) fresh.keys.Snap().Type(" ").Type("05-06-92\r");
        AskTodayDate(Pursprep);
        // An answer accepted by mistake would leave the space and the second date unread.
        EXPECT_EQ(fresh.keys.KeysLeft(), 0u);
        if (c.accepted) {
            EXPECT_EQ(TodayText, c.answer);
            EXPECT_EQ(CurrentMonth, c.month);
            EXPECT_EQ(DayOfMonth, c.day);
        } else {
            ASSERT_EQ(fresh.keys.SnapshotCount(), 1u);
            // Only the start of the row is compared, since a long answer pushes the end of the
            // sentence onto the next row.
            EXPECT_THAT(fresh.keys.Snapshot(0).RowText(10),
                        ::testing::StartsWith(std::string(" Your entry was ") + c.answer + "."));
            EXPECT_EQ(TodayText, "05-06-92");
            EXPECT_EQ(CurrentMonth, 5);
            EXPECT_EQ(DayOfMonth, 6);
        }
    }
}

// Escape, which a program may take as the way out of the date question, is passed over by
// pursprep's like any key that is no character.
TEST_F(StartUpTest, PursprepsDateQuestionPassesOverEscape) {
    keys.Type("05-0").Key("\x1b").Type("6-92\r");
    AskTodayDate(Pursprep);
    EXPECT_EQ(TodayText, "05-06-92");
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(StartUpTest, DateQuestionIsYellowOnTheTitleGround) {
    ShowTitle(Pursprep);
    keys.Snap().Type("05-06-92\r");
    AskTodayDate(Pursprep);
    const Screen& asked = keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(10), "Please enter the date (MM-DD-YY)");
    // The title's stand-by text was on row 24, so an empty row shows that the question clears the
    // screen first.
    EXPECT_EQ(asked.RowTrimmed(24), "");
    // One cell of the question and two blank corners: clearing paints the whole grid in the
    // colours set just before it.
    for (const Cell& cell : {asked.At(10, 1), asked.At(1, 1), asked.At(25, 80)}) {
        EXPECT_EQ(cell.fg, 14);
        EXPECT_EQ(cell.bg, ColourPair[7].bg);
    }
    EXPECT_EQ(asked.cursor_row, 11);
    EXPECT_EQ(asked.cursor_col, 1);
    // The typed answer is echoed below the question and stays there, as an accepted date clears
    // nothing.
    EXPECT_EQ(TheScreen().RowTrimmed(11), "05-06-92");
}

// Pursprep sets no default_date, so an empty answer stays empty and is refused like a wrong one.
TEST_F(StartUpTest, EmptyAnswerRefusalJoinsTheTextsWithNothingBetween) {
    keys.Type("\r").Snap().Type(" ").Type("05-06-92\r");
    AskTodayDate(Pursprep);
    const Screen& refused = keys.Snapshot(0);
    EXPECT_EQ(refused.RowTrimmed(10),
              " Your entry was . Please enter in format MM-DD-YY Jan. 1, 1992 = 01-01-92");
    EXPECT_EQ(refused.RowTrimmed(11), "");
    EXPECT_EQ(refused.RowTrimmed(12), "Press any key to continue.");
    EXPECT_EQ(refused.At(10, 2).fg, 14);
    EXPECT_EQ(refused.At(10, 2).bg, ColourPair[7].bg);
}

// The fixed text takes 73 columns, so a 10-character answer makes 83 and the last three, "-92",
// land on row 11. The empty line and the prompt move down a row with them, to 12 and 13.
TEST_F(StartUpTest, RefusalLineLongerThanTheRowWrapsAtColumnEighty) {
    keys.Type("01-01-1992\r").Snap().Type(" ").Type("05-06-92\r");
    AskTodayDate(Pursprep);
    const std::string line =
        " Your entry was 01-01-1992. Please enter in format MM-DD-YY Jan. 1, 1992 = 01-01-92";
    const Screen& refused = keys.Snapshot(0);
    EXPECT_EQ(refused.RowText(10), line.substr(0, 80));
    EXPECT_EQ(refused.RowTrimmed(11), line.substr(80));
    EXPECT_EQ(refused.RowTrimmed(12), "");
    EXPECT_EQ(refused.RowTrimmed(13), "Press any key to continue.");
}

TEST_F(StartUpTest, EightCharacterRefusalLineFitsOnTwoRows) {
    // 81 characters: only the last one wraps, and the empty line follows on the next row.
    keys.Type("1-1-1992\r").Snap().Type(" ").Type("05-06-92\r");
    AskTodayDate(Pursprep);
    const Screen& refused = keys.Snapshot(0);
    EXPECT_EQ(refused.RowTrimmed(11), "2");
    EXPECT_EQ(refused.RowTrimmed(12), "");
    EXPECT_EQ(refused.RowTrimmed(13), "Press any key to continue.");
}

TEST_F(StartUpTest, SetupNotDoneShowsTheMessageThenRestoresAndEnds) {
    // CheckSetupDone restores the machine before it throws, and that writes SavedCtrlBreak back,
    // so the vector has to be saved first.
    SetUpMachineState();
    SetupDone = 0;
    keys.Snap().Type(" ");
    try {
        CheckSetupDone(Pursprep);
        // Reached only if CheckSetupDone returns. A plain EXPECT_THROW would not give access to
        // the exit status checked below.
        FAIL() << "the program should have ended";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, SetupMissingExitStatus);
    }
    const Screen& shown = keys.Snapshot(0);
    EXPECT_EQ(shown.RowTrimmed(10),
              "Sorry...you must run PURSCONF before running PURSPREP.Press any key to continue");
    EXPECT_EQ(PairOf(shown.At(10, 1)), 2);
    // With PURSPREP as the name the message is 79 characters long, so it ends one column short of
    // the edge and row 11 stays empty.
    EXPECT_EQ(PairOf(shown.At(10, 79)), 2);
    EXPECT_EQ(shown.RowTrimmed(11), "");
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0);
    // The live screen has already been cleared to colour 11 on 0 by RestoreMachineState; the
    // message survives in the snapshot alone.
    EXPECT_EQ(TheScreen().fg, 11);
    EXPECT_EQ(TheScreen().bg, 0);
    EXPECT_EQ(TheScreen().At(10, 1).code, ' ');
}

TEST_F(StartUpTest, SetupDoneGoesOnWithoutAKey) {
    SetupDone = 1;
    CheckSetupDone(Pursprep);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(StartUpTest, PrinterCountComesFromBitsSixAndSevenOfTheEquipmentByte) {
    // The count is (byte & 0xC0) / 64, so 0xBF gives 0x80 / 64 = 2. The second four cases repeat
    // the first with the low six bits set, to show that those bits have no influence.
    const std::pair<std::uint8_t, int> cases[] = {{0x00, 0}, {0x40, 1}, {0x80, 2}, {0xC0, 3},
                                                  {0x3F, 0}, {0x7F, 1}, {0xBF, 2}, {0xFF, 3}};
    for (const auto& [equipment, count] : cases) {
        SCOPED_TRACE(static_cast<int>(equipment));
        testing_support::ProgramState fresh;
        fresh.machine.memory[EquipmentHighByte] = equipment;
        SetUpMachineState();
        EXPECT_EQ(PrinterCount, count);
        EXPECT_EQ(fresh.machine.ReadByte(EquipmentHighByte), equipment);
    }
}

TEST_F(StartUpTest, NumLockIsSwitchedOnAndLeavingSwitchesItOffWhateverItWas) {
    // The earlier NumLock state is not remembered: 0x20 comes back as 0x00 and 0xFF as 0xDF. The
    // other bits survive, as in 0x43, which becomes 0x63 and then 0x43 again.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {0x00, 0x00}, {0x20, 0x00}, {0x43, 0x43}, {0xFF, 0xDF}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(static_cast<int>(before));
        testing_support::ProgramState fresh;
        fresh.machine.memory[KeyboardShiftByte] = before;
        SetUpMachineState();
        EXPECT_EQ(fresh.machine.ReadByte(KeyboardShiftByte), before | 0x20);
        RestoreMachineState();
        EXPECT_EQ(fresh.machine.ReadByte(KeyboardShiftByte), after);
    }
}

TEST_F(StartUpTest, CtrlBreakPointsAtTheTimerTickThenGetsExactlyItsFourBytesBack) {
    const Vector original = machine.ReadVector(CtrlBreakVector);
    const Vector timer = machine.ReadVector(TimerTickVector);
    // If the two vectors were equal, the redirection checked below could not be told from no
    // change.
    ASSERT_NE(original, timer);
    SetUpMachineState();
    EXPECT_EQ(SavedCtrlBreak, original);
    EXPECT_EQ(machine.ReadVector(CtrlBreakVector), timer);
    EXPECT_EQ(machine.vector_writes, 1);  // the four bytes as one unit
    RestoreMachineState();
    EXPECT_EQ(machine.ReadVector(CtrlBreakVector), original);
    EXPECT_EQ(machine.ReadVector(TimerTickVector), timer);
    EXPECT_EQ(machine.vector_writes, 2);
}

TEST_F(StartUpTest, LeavingClearsTheScreenInLightCyanOnBlack) {
    SetColourPair(2);
    MoveCursor(5, 5);
    PrintText("something");
    RestoreMachineState();
    const Screen& s = TheScreen();
    EXPECT_EQ(s.RowTrimmed(5), "");
    // The cell that held a letter in pair 2 must be recoloured as well as blanked.
    EXPECT_EQ(s.At(5, 5).fg, 11);
    EXPECT_EQ(s.At(5, 5).bg, 0);
    EXPECT_EQ(s.fg, 11);
    EXPECT_EQ(s.bg, 0);
}

// A display that keeps what it was last asked to show; it has no keys.
class ShownScreenRecorder : public Display {
  public:
    // ShowLast is not overridden, so RestoreMachineState's call runs Display's own version, which
    // has to end up here for the next test to see the cleared screen.
    void Show(const Screen& screen) override { shown = screen; }
    std::string NextKey() override { throw KeysExhausted(); }
    std::string PollKey() override { return {}; }
    void SetNumLock(bool) override {}
    void Release() override {}
    Screen shown;
};

// A terminal that keeps its contents when the program gives it back (one without an
// alternate screen) must be left cleared, not showing the menu of the last key wait.
TEST_F(StartUpTest, LeavingShowsTheClearedScreenOnTheTerminal) {
    ShownScreenRecorder terminal;
    InstallDisplay(&terminal);
    SetColourPair(2);
    MoveCursor(7, 25);
    PrintText("* Create Budget");
    // Puts the menu line on the terminal, as a key wait would, so that there is something for the
    // clearing to replace.
    terminal.Show(TheScreen());
    RestoreMachineState();
    // The recorder is local to this test, so the scripted keys become the display again before it
    // is destroyed.
    InstallDisplay(&keys);
    EXPECT_EQ(terminal.shown.RowTrimmed(7), "");
    EXPECT_EQ(terminal.shown.At(7, 25).fg, 11);
    EXPECT_EQ(terminal.shown.At(7, 25).bg, 0);
}

TEST_F(StartUpTest, ArrearsTableHoldsMinusTheDigitsOfItsFiveTexts) {
    // Row r, columns 1..4; row 5 repeats row 1.
    const std::int16_t expected[6][4] = {{0, 0, 0, 0},    {-3, -2, -1, 0}, {0, -3, -2, -1},
                                         {-1, 0, -3, -2}, {-2, -1, 0, -3}, {-3, -2, -1, 0}};
    FillArrearsTable();
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            EXPECT_EQ(ArrearsWeeks[r][c], expected[r][c - 1]);
        }
    for (int r = 0; r <= 5; ++r) EXPECT_EQ(ArrearsWeeks[r][0], 0) << r;
    for (int c = 0; c <= 4; ++c) EXPECT_EQ(ArrearsWeeks[0][c], 0) << c;
}

TEST_F(StartUpTest, StartUpLoadsTheFileOverTheArrearsTableAndAsksTheDate) {
    testing_support::TempDataDir dir;
    shell_testing::WriteColourScheme();
    BudgetModel stored = shell_testing::SmallBudget();
    // FillArrearsTable puts -3 here and SmallBudget -2, so a 7 after start-up can only have come
    // from the file. It depends on LoadDataFile running after the table is filled.
    stored.ArrearsWeeks[1][1] = 7;
    shell_testing::WriteDataFile(stored);
    // This and the flag below are leftovers that StartUp has to replace.
    ItemCode[3] = "STALE";
    AbortToMenu = 1;
    // SmallBudget has SetupDone at 1, so the set-up check does not wait and the first key awaited
    // is the date's.
    keys.Snap().Type("05-06-92\r");
    StartUp(Pursprep);
    EXPECT_EQ(Model, stored);
    EXPECT_EQ(ArrearsWeeks[1][1], 7);
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(NextStepHint, 0);
    EXPECT_EQ(PrintedPages, 0);
    EXPECT_EQ(TodayText, "05-06-92");
    EXPECT_EQ(CurrentMonth, 5);
    EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0x20);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(10), "Please enter the date (MM-DD-YY)");
}

TEST_F(StartUpTest, StartUpReadsTheColourSchemeFile) {
    testing_support::TempDataDir dir;
    // The expectations read this as ten foregrounds followed by ten backgrounds: pair 4's
    // foreground is the 4th number, 4, and pair 9's background the 19th, 0.
    testing_support::WriteFileText("CLRVALUE", "1,2,3,4,5,6,7,8,9,10,0,1,2,3,4,5,6,7,0,1");
    shell_testing::WriteDataFile(shell_testing::SmallBudget());
    keys.Type("05-06-92\r");
    StartUp(Pursprep);
    EXPECT_EQ(ColourPair[4].fg, 4);
    EXPECT_EQ(ColourPair[9].bg, 0);
    EXPECT_EQ(ColourPair[10].fg, 10);
}

TEST_F(StartUpTest, TitleIsShownOnTheTerminalWhileTheDataFileLoads) {
    testing_support::TempDataDir dir;
    shell_testing::WriteColourScheme();  // and no PURSFILE
    EXPECT_THROW(StartUp(Pursprep), FatalError);
    // The single drawing is StartUp's own call to Show before the files load; the failure comes
    // before any key is awaited.
    EXPECT_EQ(keys.ShowCount(), 1);
    EXPECT_EQ(TextAt(TheScreen(), 9, 31, 18), "PURSLY PREPARATION");
    EXPECT_EQ(TextAt(TheScreen(), 24, 32, 15), "Please Stand By");
}

TEST_F(StartUpTest, MissingColourSchemeStopsWithFileNotFound) {
    testing_support::TempDataDir dir;
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the text and throws again, so that EXPECT_THROW still
                // sees the exception and can check its type.
                StartUp(Pursprep);
            } catch (const FatalError& e) {
                EXPECT_STREQ(e.what(), "File not found");
                throw;
            }
        },
        FatalError);
    // The machine was already changed: the caller's stop undoes it.
    EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0x20);
}

}  // namespace
}  // namespace purs
