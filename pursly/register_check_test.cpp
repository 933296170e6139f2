#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/program_exit.h"
#include "pursly/core/budget_file.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

class RegisterCheckTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    // The register's opening, then a deposit recorded: two entries.
    void OpenAndDeposit() {
        StartOn(7);
        keys.Type(" ");
        CheckRegister();
        keys.Type("\r\r ");
        DepositIncome();
        ASSERT_EQ(pursly::ReadRegister(pursly::RegisterFileName).entries.size(), 2u);
    }
};

TEST_F(RegisterCheckTest, ANewRegisterOpensWithTheBudgetAsTheFileHoldsIt) {
    StartOn(7);
    keys.Snap().Type(" ");
    CheckRegister();
    const Screen& shown = keys.Snapshot(0);
    EXPECT_EQ(shown.RowTrimmed(1), "REGISTER CHECK  PURSFILE.journal");
    EXPECT_EQ(shown.RowTrimmed(3), "There is no register yet: it begins now.");
    // What the opening records, each figure named.
    EXPECT_EQ(shown.RowTrimmed(5), "The register begins with the budget as PURSFILE holds it:");
    EXPECT_EQ(shown.RowText(6).substr(0, 62),
              "  checking 500.00: 0.00 in the 5 envelopes, 500.00 unassigned;");
    EXPECT_EQ(shown.RowTrimmed(22),
              "These figures are recorded as entry No. 1, the register's opening entry.");
    EXPECT_EQ(shown.RowTrimmed(25), "To continue, press any key.");
    EXPECT_EQ(TheScreen().RowTrimmed(24), "");  // the save came before the message

    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ASSERT_EQ(read.state, pursly::RegisterState::Sound);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].kind, pursly::EntryKind::Opening);
    EXPECT_EQ(Session.next_entry, 2);
    // The register and the saved file agree: a second check has nothing to say.
    LoadDataFile();
    CheckRegister();
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_EQ(pursly::ReadRegister(pursly::RegisterFileName).entries.size(), 1u);
}

TEST_F(RegisterCheckTest, WhatPursprepChangedSinceIsShownAndRecordedAsAnAdjustment) {
    OpenAndDeposit();
    BudgetModel changed = Model;
    changed.CheckingBalance = 2500;  // a new balance typed in pursprep
    changed.CheckingCopy = 2500;
    WriteDirectory(changed);
    LoadDataFile();
    keys.Snap().Type(" ");
    CheckRegister();
    const Screen& shown = keys.Snapshot(0);
    EXPECT_EQ(shown.RowTrimmed(3),
              "PURSPREP has changed the budget since the register's last entry:");
    EXPECT_EQ(shown.RowTrimmed(5),
              "The checking balance went from 1700.00 to 2500.00 in PURSPREP.");
    EXPECT_EQ(shown.RowTrimmed(22),
              "These changes are recorded in the register as adjustment entry No. 3.");
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries[2].kind, pursly::EntryKind::Adjustment);
    EXPECT_EQ(pursly::LastBalances(read.entries), pursly::ModelBalances());
}

TEST_F(RegisterCheckTest, ADamagedLastEntryIsReportedAndKeptAsComments) {
    OpenAndDeposit();
    const std::string whole = ReadFileText(pursly::RegisterFileName);
    const std::string cut = whole.substr(0, whole.size() - 30);
    WriteFileText(pursly::RegisterFileName, cut);
    LoadDataFile();
    pursly::NoteEntryInFile(1);       // the append was killed: the file never saw entry 2
    keys.Snap().Type(" ").Type(" ");  // the report, then what the comparison finds
    CheckRegister();
    EXPECT_THAT(keys.Snapshot(0).RowText(4), HasSubstr("is cut short"));
    const std::string after = ReadFileText(pursly::RegisterFileName);
    const std::string first_entry = whole.substr(0, whole.find("\n\n") + 2);
    EXPECT_EQ(after.substr(0, first_entry.size()), first_entry);
    EXPECT_THAT(after, HasSubstr("; damaged: "));
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    EXPECT_EQ(read.state, pursly::RegisterState::Sound);
    EXPECT_EQ(pursly::LastBalances(read.entries), pursly::ModelBalances());
}

TEST_F(RegisterCheckTest, AnUnreadableRegisterStopsWithNothingChanged) {
    OpenAndDeposit();
    std::string text = ReadFileText(pursly::RegisterFileName);
    // The 5 skips the newline and four spaces, so the text of the first posting is replaced up to
    // its line end. The deposit's entry follows it, so the damage cannot pass for an append cut
    // short.
    const size_t posting = text.find("\n    ") + 5;
    text.replace(posting, text.find('\n', posting) - posting, "garbage");
    WriteFileText(pursly::RegisterFileName, text);
    const std::string saved = DataFileNow();
    keys.Snap().Type(" ");
    try {
        CheckRegister();
        ADD_FAILURE() << "the check went on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, FatalExitStatus);
    }
    EXPECT_THAT(keys.Snapshot(0).RowText(4), HasSubstr("The register cannot be read from line"));
    EXPECT_EQ(ReadFileText(pursly::RegisterFileName), text);
    EXPECT_TRUE(DataFileNow() == saved);
}

// A stop between the register's append and the data file's save (a kill, a power cut): the
// next start finds the register ahead of the file, says what differs and records the file's
// figures, with the deposit's entry kept.
TEST_F(RegisterCheckTest, ARegisterAheadOfTheFileIsShownAndPutInLineWithNothingLost) {
    StartOn(7);
    keys.Type(" ");
    CheckRegister();
    pursly::DepositRequest request;
    request.income[1] = 120000;
    const pursly::DepositResult deposited = pursly::Deposit(request, Session.today);
    Session.pending = pursly::DepositEntry(deposited, Session.today, Session.next_entry);
    AppendPendingEntry();  // and then the program is stopped before its save
    // Loading drops the deposit from the model, as no save wrote it. The two calls after it
    // imitate a new start; the day is set before the check, which hands it to the comparison.
    LoadDataFile();
    ResetPurslySession();
    StartSessionDay();
    keys.Snap().Type(" ");
    CheckRegister();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(3),
              "These figures of PURSFILE differ from the register's last entry:");
    EXPECT_FALSE(keys.Snapshot(0).RowTrimmed(5).empty());
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries[1].kind, pursly::EntryKind::Deposit);
    EXPECT_EQ(read.entries[2].kind, pursly::EntryKind::Adjustment);
    EXPECT_EQ(pursly::LastBalances(read.entries), pursly::ModelBalances());
    // 500.00, the balance before the 1200.00 of income: the file's figure stands, though the
    // deposit's entry stays.
    EXPECT_EQ(pursly::CheckingCents(), 50000);
}

// The budget file follows the budget at every start; a write that fails is said, and the start
// goes on, since the register and PURSFILE are whole.
TEST_F(RegisterCheckTest, TheBudgetFileIsWrittenAtTheStartAndAFailedWriteSaidWithoutStopping) {
    StartOn(7);
    keys.Type(" ");
    CheckRegister();
    EXPECT_EQ(ReadFileText(pursly::BudgetFileName), pursly::BudgetFileText("2026-12-07"));
    EXPECT_THAT(ReadFileText(pursly::BudgetFileName), HasSubstr("(expenses:HOUSE)"));

    BudgetModel changed = Model;
    changed.ItemAmounts[3][1] = 45;  // pursprep: PHONE's payment
    WriteDirectory(changed);
    LoadDataFile();
    std::filesystem::remove(pursly::BudgetFileName);
    std::filesystem::create_directories(std::filesystem::path(pursly::BudgetFileName) /
                                        "in-the-way");
    keys.Snap().Type(" ");
    CheckRegister();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(1), "REGISTER CHECK  PURSFILE.journal");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(4),
              "The budget file was not written: Path/File access error.");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(5),
              "The budget reports of hledger and ledger show the budget as it was.");
    EXPECT_EQ(keys.KeysLeft(), 0u);

    std::filesystem::remove_all(pursly::BudgetFileName);
    CheckRegister();
    EXPECT_THAT(ReadFileText(pursly::BudgetFileName), HasSubstr("(expenses:PHONE)"));
    EXPECT_EQ(ReadFileText(pursly::BudgetFileName), pursly::BudgetFileText("2026-12-07"));
    EXPECT_THAT(pursly::BudgetFileText("2026-12-07"), HasSubstr("45.00"));
}

}  // namespace
}  // namespace purs
