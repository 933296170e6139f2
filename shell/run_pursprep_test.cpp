#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>

#include <cstdio>

#include "base/program_exit.h"
#include "console/console.h"
#include "shell/shell.h"
#include "shell/shell_test_fixtures.h"
#include "term/display.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::ReadFileText;

// Runs f with standard error (the descriptor, as the program writes it) going to text.
int WithStandardErrorTo(std::string& text, const std::function<int()>& f) {
    // Text already buffered must go to the real standard error before the descriptor is switched.
    std::fflush(stderr);
    std::FILE* file = std::tmpfile();
    // Keeps a second descriptor on the real standard error, because dup2 closes the original
    // number when it redirects it.
    const int earlier = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
    const int status = f();
    // Flushed again while the descriptor still points at the file; otherwise buffered output of f
    // would come out after the switch back.
    std::fflush(stderr);
    dup2(earlier, STDERR_FILENO);
    close(earlier);
    text.clear();
    // The duplicated descriptor shares its position with the file, which therefore stands after
    // the text just written.
    std::rewind(file);
    // An int, so that EOF stays distinct from any byte value.
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return status;
}

class RunPursprepTest : public ::testing::Test {
  protected:
    // Taken before the program runs, since start-up points this vector elsewhere.
    void SetUp() override { original_break = machine.ReadVector(CtrlBreakVector); }
    void WriteDataDirectory(std::int16_t setup_done) {
        shell_testing::WriteColourScheme();
        BudgetModel model = shell_testing::SmallBudget();
        model.SetupDone = setup_done;
        shell_testing::WriteDataFile(model);
        // Read back from the disk so that tests can compare bytes, and so notice a rewrite that
        // changes the contents.
        original_file = ReadFileText(DataFileName);
    }
    // The terminal given back, the machine shut down and put back as it was found.
    void ExpectCleanEnd() {
        EXPECT_TRUE(keys.Released());
        EXPECT_TRUE(machine.shut_down);
        EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0);
        EXPECT_EQ(machine.ReadVector(CtrlBreakVector), original_break);
    }

    // Declared ahead of keys and machine, which are references into it and are bound in
    // declaration order.
    testing_support::ProgramState state;
    testing_support::TempDataDir dir;
    ScriptedKeys& keys = state.keys;
    TestMachine& machine = state.machine;
    Vector original_break{};
    std::string original_file;
};

TEST_F(RunPursprepTest, FatalErrorIsShownWaitsForAKeyAndEndsNonZero) {
    keys.Snap().Type(" ");  // no CLRVALUE in the directory
    // Reading the colour scheme fails inside StartUp, so the error takes the FatalError path of
    // RunFamilyProgram, and the scripted space answers the wait in ShowFatalMessage.
    EXPECT_EQ(RunPursprep(), FatalExitStatus);
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    const Screen& shown = keys.Snapshot(0);
    EXPECT_EQ(shown.RowTrimmed(24), "File not found");
    EXPECT_EQ(shown.RowTrimmed(25), "Hit any key to return to system");
    EXPECT_EQ(keys.KeysLeft(), 0u);
    ExpectCleanEnd();
}

TEST_F(RunPursprepTest, FatalErrorWithNoKeyLeftStillEnds) {
    shell_testing::WriteColourScheme();  // but no PURSFILE
    // No key is scripted, so the wait at the message throws. ShowFatalMessage swallows that, and
    // the stop still goes on to release the display and shut the machine down.
    EXPECT_EQ(RunPursprep(), FatalExitStatus);
    ExpectCleanEnd();
}

// A terminal whose line is hung up at the first key wait: the backend gives the terminal
// back and ends the program with the hang-up status.
class HungUpTerminal : public Display {
  public:
    void Show(const Screen&) override {}
    std::string NextKey() override {
        released = true;
        // 129 is the usual 128 plus signal number 1, hang-up. Thrown during the fatal message it
        // is caught there, so the run must report FatalExitStatus and not this value.
        throw ProgramEnd{129};
    }
    std::string PollKey() override { return {}; }
    void SetNumLock(bool) override {}
    void Release() override { released = true; }
    bool released = false;
};

TEST_F(RunPursprepTest, TerminalLostAtTheFatalMessageStillEndsAsAFatalStop) {
    HungUpTerminal terminal;
    // Takes the place of the scripted keys, so the release is checked on this object and
    // ExpectCleanEnd, which asks the keys, is not used.
    InstallDisplay(&terminal);
    int status = -1;
    EXPECT_NO_THROW(status = RunPursprep());  // no CLRVALUE in the directory
    EXPECT_EQ(status, FatalExitStatus);
    EXPECT_TRUE(terminal.released);
    EXPECT_TRUE(machine.shut_down);
    EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0);
    EXPECT_EQ(machine.ReadVector(CtrlBreakVector), original_break);
    // The terminal is a local object, so the fixture's display must be installed again before it
    // goes out of scope.
    InstallDisplay(&keys);
}

TEST_F(RunPursprepTest, ShortDataFileStopsWithInputPastEndOfFile) {
    shell_testing::WriteColourScheme();
    // The file exists and opens, but its single line ends before all the values have been read.
    testing_support::WriteFileText(DataFileName, "3,5,0\r\n");
    keys.Snap().Type(" ");
    EXPECT_EQ(RunPursprep(), FatalExitStatus);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Input past end of file");
    ExpectCleanEnd();
}

// Pair 10 is first chosen deep inside the screens; its colour out of range stops the program
// before the title, not in the middle of the user's work.
TEST_F(RunPursprepTest, AColourOutOfRangeStopsAtTheStartBeforeAnyQuestion) {
    WriteDataDirectory(1);
    // The offending value is the last on the second line, the 9, which belongs to pair 10.
    testing_support::WriteFileText("CLRVALUE",
                                   "14,15,11,10,13,7,7,7,12,14\r\n1,1,1,1,1,0,1,1,1,9\r\n");
    keys.Snap().Type(" ");
    EXPECT_EQ(RunPursprep(), FatalExitStatus);
    // One snapshot, taken at the first key wait, already shows the error: no title or date
    // question waited for a key before it.
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Illegal function call");
    EXPECT_EQ(ReadFileText(DataFileName), original_file);
    ExpectCleanEnd();
}

// The stop of a save that is not tried again is the one the user answered: no second stop.
TEST_F(RunPursprepTest, ASaveNotTriedAgainEndsAtTheOfferWithTheStopStatus) {
    shell_testing::WriteColourScheme();
    BudgetModel model = shell_testing::SmallBudget();
    model.SetupDone = 1;
    model.DiskSetup = 2;  // drive B, which is not there
    shell_testing::WriteDataFile(model);
    // Seven 2s take the bar from row 7 to row 14, Zero all values. The snapshot is queued just
    // before x, so it shows the screen that x answers.
    keys.Type("05-06-92\r").Type("2222222\r").Type("Y").Type("D").Snap().Type("x");
    EXPECT_EQ(RunPursprep(), FatalExitStatus);
    // x is the last key. An AnsweredFatalError makes StopOnFatalError skip its own message, so
    // nothing more is asked.
    EXPECT_EQ(keys.KeysLeft(), 0u);
    ASSERT_EQ(keys.SnapshotCount(), 1u);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Disk not ready");
    ExpectCleanEnd();
}

TEST_F(RunPursprepTest, SetupNotDoneEndsAfterTheMessageWithoutWritingTheFile) {
    WriteDataDirectory(0);
    keys.Snap().Type(" ");
    // The set-up message ends the run by ProgramEnd, whose status passes through EndProgram
    // unchanged; that keeps it apart from a fatal stop.
    EXPECT_EQ(RunPursprep(), SetupMissingExitStatus);
    EXPECT_THAT(keys.Snapshot(0).RowText(10), ::testing::StartsWith("Sorry...you must run"));
    EXPECT_EQ(ReadFileText(DataFileName), original_file);
    // RestoreMachineState clears the screen in 11 on 0, and that foreground is still selected at
    // the end.
    EXPECT_EQ(TheScreen().fg, 11);
    ExpectCleanEnd();
}

TEST_F(RunPursprepTest, SessionEndedFromTheMenuReturnsZeroAndLeavesTheFile) {
    WriteDataDirectory(1);
    // Nine 2s bring the bar to row 16, End Session.
    keys.Type("05-06-92\r").Type("222222222\r");
    EXPECT_EQ(RunPursprep(), 0);
    // Ending the session saves nothing, so the file must be the same byte for byte.
    EXPECT_EQ(ReadFileText(DataFileName), original_file);
    ExpectCleanEnd();
}

TEST_F(RunPursprepTest, HandOverToTheSiblingEndsThisProgram) {
    WriteDataDirectory(1);
    // Six 2s bring the bar to row 13, the entry that loads the sibling.
    keys.Type("05-06-92\r").Type("222222\r");
    EXPECT_EQ(RunPursprep(), 0);
    EXPECT_EQ(machine.started_program, "pursly");
    // ExpectCleanEnd would be wrong here: on a hand-over Num Lock and the changed vector stay in
    // force for the sibling.
    EXPECT_TRUE(machine.shut_down);
    EXPECT_TRUE(keys.Released());
}

TEST_F(RunPursprepTest, MissingSiblingIsAFatalError) {
    WriteDataDirectory(1);
    // StartProgram now fails, so HandOver never reaches its ProgramEnd and the run becomes a fatal
    // stop. With no sibling to take over, the machine must be put back completely, as
    // ExpectCleanEnd checks.
    machine.program_missing = true;
    keys.Type("05-06-92\r").Type("222222\r").Snap().Type(" ");
    EXPECT_EQ(RunPursprep(), FatalExitStatus);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "File not found");
    ExpectCleanEnd();
}

// The screen stays as it always was; after it, standard error names the missing file.
TEST(RunPursprepStartUp, AStopOnAMissingFileLeavesALineSayingWhichAndWhere) {
    struct Case {
        const char* name;
        std::function<void(testing_support::ProgramState&)> prepare;
        const char* missing;  // nullptr: nothing is said
    };
    const Case cases[] = {
        {"empty directory", [](testing_support::ProgramState&) {}, "CLRVALUE"},
        {"no data file", [](testing_support::ProgramState&) { shell_testing::WriteColourScheme(); },
         "PURSFILE"},
        {"data file a directory",
         [](testing_support::ProgramState&) {
             shell_testing::WriteColourScheme();
             std::filesystem::create_directory(DataFileName);
         },
         "PURSFILE"},
        {"data file cut short",
         [](testing_support::ProgramState&) {
             shell_testing::WriteColourScheme();
             testing_support::WriteFileText(DataFileName, "3,5,0\r\n");
         },
         nullptr},
        {"sibling missing after start-up",
         [](testing_support::ProgramState& state) {
             shell_testing::WriteColourScheme();
             shell_testing::WriteDataFile(shell_testing::SmallBudget());
             state.machine.program_missing = true;
             state.keys.Type("05-06-92\r").Type("222222\r");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ProgramState state;
        testing_support::TempDataDir dir;
        c.prepare(state);
        state.keys.Type(" ");
        std::string err;
        const int status = WithStandardErrorTo(err, [] { return RunPursprep(); });
        EXPECT_EQ(status, FatalExitStatus);
        EXPECT_TRUE(state.keys.Released());
        EXPECT_EQ(err, c.missing == nullptr
                           ? std::string()
                           : "pursprep: " + std::string(c.missing) + " was not found in " +
                                 std::filesystem::current_path().string() +
                                 "\npursprep: pursconf prepares a directory for pursprep; "
                                 "run it there first\n");
    }
}

TEST_F(RunPursprepTest, RunningOutOfScriptedKeysEscapesAsItself) {
    WriteDataDirectory(1);
    // The file is complete and no key is scripted, so the first wait throws. RunFamilyProgram
    // catches ProgramEnd and FatalError alone, so a script that is too short fails loudly instead
    // of looking like an exit status.
    EXPECT_THROW(RunPursprep(), KeysExhausted);
}

}  // namespace
}  // namespace purs
