#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "console/input_state.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"
#include "shell/program_parts.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class PurslyStartTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    // Read before any run, since a run may replace the vector and ExpectMachinePutBack compares
    // against this value.
    void SetUp() override { original_break = machine.ReadVector(CtrlBreakVector); }
    void ExpectMachinePutBack() {
        EXPECT_TRUE(keys.Released());
        EXPECT_TRUE(machine.shut_down);
        EXPECT_EQ(machine.ReadByte(KeyboardShiftByte) & 0x20, 0);
        EXPECT_EQ(machine.ReadVector(CtrlBreakVector), original_break);
    }
    Vector original_break{};
};

// Nothing is written to the data directory here, so the colour scheme is absent. The snapshot is
// taken while the stop waits for its key, before the space answers it.
TEST_F(PurslyStartTest, MissingColourSchemeIsAFatalStop) {
    keys.Snap().Type(" ");
    EXPECT_EQ(RunPursly(), FatalExitStatus);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "File not found");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(25), "Hit any key to return to system");
    ExpectMachinePutBack();
}

TEST_F(PurslyStartTest, ShortDataFileIsAFatalStop) {
    // With the scheme present the start gets as far as the data file, whose single line of three
    // values ends before the reader has all it wants.
    shell_testing::WriteColourScheme();
    testing_support::WriteFileText(DataFileName, "3,5,0\r\n");
    keys.Snap().Type(" ");
    EXPECT_EQ(RunPursly(), FatalExitStatus);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Input past end of file");
}

TEST_F(PurslyStartTest, SetupNotDoneEndsAfterTheMessageWithoutTheDate) {
    BudgetModel model = pursly_testing::WeekBudget();
    model.SetupDone = 0;
    WriteDirectory(model);
    keys.Snap().Type(" ");
    EXPECT_EQ(RunPursly(), SetupMissingExitStatus);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(10),
              "Sorry...you must run PURSCONF before running PURSLY.Press any key to continue");
    // One key was queued and one was used, so no date question came after the message.
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_TRUE(DataFileNow() == file_before);
    ExpectMachinePutBack();
}

struct DateCase {
    const char* typed;
    const char* today;
    int week;
};

// The bare Enter takes the fixed clock's day. The 7th and the 8th lie on either side of the border
// between weeks 1 and 2. 02-31 is kept as typed but counts as week 4, while 10-31 counts as week
// 5.
const DateCase kDates[] = {
    {"\r", "12-20-26", 3},         {"01-07-27\r", "01-07-27", 1}, {"05-08-26\r", "05-08-26", 2},
    {"02-31-26\r", "02-31-26", 4}, {"10-31-26\r", "10-31-26", 5},
};

TEST_F(PurslyStartTest, DateQuestionTakesTheClockOnEnterAndCountsTheWeek) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.typed);
        ResetRunState();
        ResetInputState();
        keys.Type(c.typed);
        AskTodayDate(Pursly);
        StartSessionDay();
        EXPECT_EQ(TodayText, c.today);
        EXPECT_EQ(WeekOfMonth, c.week);
    }
}

TEST_F(PurslyStartTest, RefusedDateGetsPursprepsRefusalAndTheQuestionAgain) {
    keys.Type("13-01-26\r").Snap().Type(" ").Type("12-24-26\r");
    AskTodayDate(Pursly);
    StartSessionDay();
    // 81 characters: the line wraps at column 80, as pursprep's does.
    EXPECT_EQ(keys.Snapshot(0).RowText(10) + keys.Snapshot(0).RowTrimmed(11),
              " Your entry was 13-01-26. Please enter in format MM-DD-YY Jan. 1, 1992 = 01-01-92");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(13), "Press any key to continue.");
    EXPECT_EQ(TodayText, "12-24-26");
    EXPECT_EQ(CurrentMonth, 12);
    EXPECT_EQ(DayOfMonth, 24);
    EXPECT_EQ(WeekOfMonth, 4);
}

struct EarlierDateCase {
    const char* keys;   // the date and the answers after it
    const char* today;  // the date the session takes
    bool asked;
    bool later = false;  // asked for a date long after the last entry
};

// The register's opening entry is dated 12-20-26 (the clock's day). An earlier date, or one
// more than eight weeks later, is taken only after Y; N asks the date again; the same day or
// one up to eight weeks later is not questioned.
const EarlierDateCase kEarlierDates[] = {
    {"12-13-26\rY", "12-13-26", true},       {"12-13-26\rN12-21-26\r", "12-21-26", true},
    {"12-13-26\rx Z\r", "12-20-26", true},   {"12-20-26\r", "12-20-26", false},
    {"01-02-27\r", "01-02-27", false},       {"02-14-27\r", "02-14-27", false},
    {"02-15-27\rY", "02-15-27", true, true}, {"01-12-62\rN01-12-27\r", "01-12-27", true, true},
};

TEST_F(PurslyStartTest, DateBeforeTheRegistersLastEntryIsConfirmedFirst) {
    WriteDirectory(pursly_testing::WeekBudget());
    keys.Type("\r").Type(" ").Type("2222222\r");
    ASSERT_EQ(RunPursly(), 0);
    for (const EarlierDateCase& c : kEarlierDates) {
        SCOPED_TRACE(c.keys);
        const std::string typed = c.keys;
        const size_t first_date_end = typed.find('\r') + 1;
        if (c.asked)
            keys.Type(typed.substr(0, first_date_end)).Snap().Type(typed.substr(first_date_end));
        else
            keys.Type(typed);
        AskTodayDate(Pursly);
        StartSessionDay();
        const Screen& shown = keys.Snapshot(keys.SnapshotCount() - 1);
        if (c.asked) {
            EXPECT_EQ(shown.RowTrimmed(12),
                      c.later ? "This date is more than eight weeks after the register's last "
                                "entry, 12-20-26."
                              : "The register's last entry is dated 12-20-26: this date lies "
                                "before it.");
            EXPECT_EQ(shown.RowTrimmed(24),
                      "Is " + typed.substr(0, 8) + " the right date? (Y/N) (H=Help)");
        }
        EXPECT_EQ(TodayText, c.today);
        EXPECT_EQ(Session.today.Iso().substr(2),
                  std::string(c.today).substr(6, 2) + "-" + std::string(c.today).substr(0, 5));
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

// What cannot be a register is refused by name before a byte of it is read, as PURSFILE is,
// and a directory in its place gets the family's message for a directory where a file belongs.
TEST_F(PurslyStartTest, ARegisterThatIsNoFileIsAFatalStop) {
    const std::string name = pursly::RegisterFileName;
    auto fifo = [](const char* path) { mkfifo(path, 0644); };
    auto zeros = [](const char* path) { std::filesystem::create_symlink("/dev/zero", path); };
    auto huge = [](const char* path) {
        testing_support::WriteFileText(path, "");
        std::filesystem::resize_file(path, pursly::LargestRegister + 1);
    };
    auto directory = [](const char* path) { std::filesystem::create_directory(path); };
    auto dangling = [](const char* path) {
        std::filesystem::create_symlink("gone/PURSFILE.journal", path);
    };
    const struct {
        void (*make)(const char*);
        std::string message;
    } cases[] = {
        {+fifo, name + " is not a regular file"},         {+zeros, name + " is not a regular file"},
        {+huge, name + pursly::OversizedRegisterMessage}, {+directory, "Path/File access error"},
        {+dangling, name + pursly::DanglingLinkMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteDirectory(pursly_testing::WeekBudget());
        c.make(name.c_str());
        keys.Type("\r").Snap().Type(" ");
        EXPECT_EQ(RunPursly(), FatalExitStatus);
        EXPECT_EQ(keys.Snapshot(keys.SnapshotCount() - 1).RowTrimmed(24), c.message);
        EXPECT_TRUE(DataFileNow() == file_before);
        EXPECT_EQ(keys.KeysLeft(), 0u);
        std::filesystem::remove(name);
    }
}

struct NoBudgetCase {
    const char* answer;
    // The program expected to be started; empty when the answer starts none.
    const char* started;
};

const NoBudgetCase kNoBudgetAnswers[] = {{"Y", "pursprep"}, {"n", ""}, {"Z", ""}};

TEST_F(PurslyStartTest, FileWithoutABudgetSaysSoAndOffersPursprep) {
    for (const NoBudgetCase& c : kNoBudgetAnswers) {
        SCOPED_TRACE(c.answer);
        BudgetModel model = pursly_testing::WeekBudget();
        model.ItemCode[5] = "OTHER";  // the last item is no closing item
        WriteDirectory(model);
        machine.started_program.clear();
        keys.Type("\r").Snap().Type("x").Type(c.answer);
        EXPECT_EQ(RunPursly(), 0);
        const Screen& shown = keys.Snapshot(keys.SnapshotCount() - 1);
        EXPECT_THAT(shown.RowText(10), HasSubstr("This data file holds no budget yet"));
        EXPECT_EQ(shown.RowTrimmed(24), "Load PURSPREP now? (Y/N) (H=Help)");
        EXPECT_EQ(machine.started_program, c.started);
        EXPECT_TRUE(DataFileNow() == file_before);
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

// The first run opens the register and saves; what the tests below check starts after it.
class PurslyRunTest : public PurslyStartTest {
  protected:
    void SetUp() override {
        // Called by hand because this override replaces the base version, and before the first run
        // so that original_break is the untouched vector.
        PurslyStartTest::SetUp();
        WriteDirectory(pursly_testing::WeekBudget());
        keys.Type("\r").Type(" ").Type("2222222\r");
        EXPECT_EQ(RunPursly(), 0);
        // Read again because the first run saved: the copy WriteDirectory took is out of date by
        // now.
        file_before = DataFileNow();
        register_before = RegisterNow();
        keys.Type("\r");  // the date of the run under test
    }
    std::string register_before;
};

TEST_F(PurslyRunTest, EndSessionSavesNothingAndPutsTheMachineBack) {
    // Seven downs from the first entry reach End Session; the tests that load PURSPREP use six,
    // for the entry above it.
    keys.Type("2222222\r");
    EXPECT_EQ(RunPursly(), 0);
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_EQ(RegisterNow(), register_before);
    EXPECT_EQ(machine.started_program, "");
    EXPECT_EQ(TheScreen().fg, 11);
    ExpectMachinePutBack();
}

TEST_F(PurslyRunTest, LoadPursprepHandsOverWithoutSaving) {
    keys.Type("222222\r");
    EXPECT_EQ(RunPursly(), 0);
    EXPECT_EQ(machine.started_program, "pursprep");
    EXPECT_THAT(TheScreen().RowText(10), HasSubstr("Now Loading PURSPREP"));
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_EQ(RegisterNow(), register_before);
    EXPECT_TRUE(keys.Released());
}

TEST_F(PurslyRunTest, MissingPursprepIsAFatalStop) {
    // Makes the start of the other program fail, so the choice ends in the fatal stop instead of a
    // handover.
    machine.program_missing = true;
    keys.Type("222222\r").Snap().Type(" ");
    EXPECT_EQ(RunPursly(), FatalExitStatus);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "File not found");
    ExpectMachinePutBack();
}

TEST_F(PurslyRunTest, AbandonedActionReloadsTheFileAndRecordsNothing) {
    // Enter picks Deposit, 500 is typed, and Z gives the action up at a later question. The seven
    // downs that follow reach End Session only because the bar is back on the first entry.
    keys.Type("\r").Type("500\r").Type("Z\r").Type("2222222\r");
    EXPECT_EQ(RunPursly(), 0);
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_EQ(RegisterNow(), register_before);
}

}  // namespace
}  // namespace purs
