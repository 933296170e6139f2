// The shared parts as a second program of the family uses them: its own name, title and
// sibling, and a default for an empty date answer.
#include "shell/program_parts.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.h"
#include "console/console.h"
#include "shell/shell_test_fixtures.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::TextAt;

// Month first: this text must yield month 11 and day 30. It is a plain function because
// default_date is a function pointer.
std::string FixedDate() {
    return "11-30-26";
}

constexpr FamilyProgram Sibling{.name = "PURSLY",
                                .title = "PURSLY",
                                .sibling = "pursprep",
                                .sibling_name = "PURSPREP",
                                .default_date = FixedDate};

class ProgramPartsTest : public ::testing::Test {
  protected:
    testing_support::ProgramState state;
    ScriptedKeys& keys = state.keys;
    TestMachine& machine = state.machine;
};

TEST_F(ProgramPartsTest, SetupMessageNamesTheProgram) {
    SetupDone = 0;
    keys.Snap().Type(" ");
    // The scripted space answers the wait at the message; after it the check must leave by
    // throwing ProgramEnd, not return to start-up.
    EXPECT_THROW(CheckSetupDone(Sibling), ProgramEnd);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(10),
              "Sorry...you must run PURSCONF before running PURSLY.Press any key to continue");
}

TEST_F(ProgramPartsTest, TitleBoxIsCentredAroundTheProgramsTitle) {
    ShowTitle(Sibling);
    const Screen& s = TheScreen();
    // The title with a blank on either side is 8 wide, and centred on 80 columns it fills 36 to
    // 43. The checks on row 8 take the cells just inside and just outside those edges.
    EXPECT_EQ(TextAt(s, 9, 36, 8), " PURSLY ");
    EXPECT_EQ(PairOf(s.At(9, 37)), 9);
    EXPECT_EQ(s.At(8, 35).bg, ColourPair[7].bg);
    EXPECT_EQ(s.At(8, 36).bg, ColourPair[9].bg);
    EXPECT_EQ(s.At(8, 43).bg, ColourPair[9].bg);
    EXPECT_EQ(s.At(8, 44).bg, ColourPair[7].bg);
}

TEST_F(ProgramPartsTest, EmptyDateAnswerTakesTheProgramsDefault) {
    // A bare Enter is the empty answer, for which the date comes from FixedDate.
    keys.Type("\r");
    AskTodayDate(Sibling);
    EXPECT_EQ(TodayText, "11-30-26");
    EXPECT_EQ(CurrentMonth, 11);
    EXPECT_EQ(DayOfMonth, 30);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(ProgramPartsTest, HandOverStartsTheSiblingAndNamesIt) {
    // The test machine records the program name and returns, so the ProgramEnd seen here is the
    // one HandOver throws after StartProgram.
    EXPECT_THROW(HandOver(Sibling), ProgramEnd);
    EXPECT_EQ(machine.started_program, "pursprep");
    // The message is 12 plus 8 characters, so it starts at column (80 - 20) / 2 = 30, after 29
    // blanks.
    EXPECT_EQ(TheScreen().RowTrimmed(10), std::string(29, ' ') + "Now Loading PURSPREP");
    EXPECT_EQ(PairOf(TheScreen().At(10, 30)), 1);
}

TEST_F(ProgramPartsTest, RunStartsUpRunsTheLoopAndEndsCleanly) {
    // Created before the two files, which are written under plain names in the current directory.
    testing_support::TempDataDir dir;
    shell_testing::WriteColourScheme();
    shell_testing::WriteDataFile(shell_testing::SmallBudget());
    keys.Type("\r");
    // The loop is passed as a plain function pointer, so the lambda cannot capture; a static is
    // reachable without that. It is cleared separately because its initial value is set just once
    // per process.
    static bool ran;
    ran = false;
    const int status = RunFamilyProgram(Sibling, [] {
        // True only if start-up had already accepted the date when the loop began.
        ran = TodayText == "11-30-26";
        EndSession();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(keys.Released());
    EXPECT_TRUE(machine.shut_down);
    // Bit 0x20 of the keyboard shift byte is Num Lock, which EndSession switches off through
    // RestoreMachineState.
    EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0);
}

}  // namespace
}  // namespace purs
