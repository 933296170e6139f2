#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using testing_support::PairOf;

class DepositTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {};

TEST_F(DepositTest, EnterTakesTheEstimateAndTheWeekIsSavedAndRecorded) {
    StartOn(7);
    keys.Type("\r\r").Snap().Type(" ");
    DepositIncome();
    EXPECT_EQ(AbortToMenu, 0);
    const Screen& shown = LastSnap();
    EXPECT_THAT(shown.RowText(1), HasSubstr("DEPOSIT  12-07-26  week 1"));
    EXPECT_EQ(shown.RowTrimmed(4), " 1  PAY     1200.00     1200.00");
    EXPECT_EQ(shown.RowTrimmed(12), "Income this week            1200.00");
    EXPECT_EQ(shown.RowTrimmed(24), "The deposit is made. Press any key.");
    EXPECT_EQ(PairOf(shown.At(24, 1)), 3);
    // The sentence is the logic's own, shown in the accent colour.
    const std::string sentence = shown.RowTrimmed(20);
    EXPECT_THAT(sentence, HasSubstr("This week's income is"));
    EXPECT_EQ(PairOf(shown.At(20, 1)), 5);
    EXPECT_EQ(TheScreen().RowTrimmed(24), "");  // the save came before the message

    EXPECT_EQ(pursly::CheckingCents(), 170000);
    EXPECT_EQ(IncomeAmounts[1][2], 1200.0f);
    EXPECT_TRUE(pursly::DepositMadeThisWeek(Session.today));
    // What is in memory is what the file now holds.
    const BudgetModel in_memory = Model;
    LoadDataFile();
    EXPECT_TRUE(Model == in_memory);
    EXPECT_EQ(Session.next_entry, 2);
    EXPECT_FALSE(Session.pending.has_value());
}

TEST_F(DepositTest, TypedAmountsAndThePartForSavingsGoWhereTheyAreTold) {
    BudgetModel model = pursly_testing::WeekBudget();
    model.IncomeCode[2] = "GIFT";
    model.IncomeAmounts[2][3] = 25;
    model.SavingsCode[2] = "TRIP";
    StartOn(14, model);
    // Keys in asking order: PAY typed, GIFT at its estimate of 25, 100 for savings, reserve 2. The
    // income is 102550 cents, and 10000 of it bypasses checking.
    keys.Type("1000.50\r").Type("\r").Type("100\r").Type("2\r").Type(" ");
    DepositIncome();
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(IncomeAmounts[1][2], 1000.5f);
    EXPECT_EQ(IncomeAmounts[2][2], 25.0f);
    EXPECT_EQ(pursly::ReserveCents(2), 10000);
    EXPECT_EQ(pursly::CheckingCents(), 50000 + 102550 - 10000);
}

// Every answer the number rules or the file's singles cannot take is refused with the usual
// message, and the question is asked again.
TEST_F(DepositTest, BadAmountsAreRefusedAndAskedAgain) {
    struct Refused {
        const char* typed;
        const char* why;
    };
    const Refused kRefused[] = {
        {"-5", "no minus sign"},
        {"12x", "digits and one point only"},
        {"1.234", "at most two decimals"},
        {"131072", "too large for the data file"},
        {"D", "a command letter, not an amount"},
        {"e", "a command letter, not an amount"},
    };
    for (const auto& [typed, why] : kRefused) {
        SCOPED_TRACE(typed);
        StartOn(7);
        keys.Type(std::string(typed) + "\r").Snap().Type(" ").Type("10\r\r").Type(" ");
        DepositIncome();
        EXPECT_EQ(keys.Snapshot(keys.SnapshotCount() - 1).RowTrimmed(24),
                  std::string("Your entry, ") + typed + " is in error: " + why + ". Press any key");
        EXPECT_EQ(IncomeAmounts[1][2], 10.0f);
        EXPECT_EQ(keys.KeysLeft(), 0u);
        ResetBudgetModel();
        ResetPurslySession();
    }
}

TEST_F(DepositTest, ZLeavesWithNothingSavedOrRecorded) {
    // Z at the income question, then Z at the savings question: an income already accepted stays
    // in the request until Deposit is called, so leaving there changes nothing either.
    const char* const kScripts[] = {"z\r", "\rZ\r"};
    for (const char* script : kScripts) {
        SCOPED_TRACE(script);
        StartOn(7);
        const BudgetModel before = Model;
        keys.Type(script);
        DepositIncome();
        ExpectNothingRecorded(before);
        AbortToMenu = 0;
    }
}

TEST_F(DepositTest, ASecondDepositInTheWeekAsksFirst) {
    StartOn(7);
    keys.Type("\r\r ");
    DepositIncome();
    const std::string saved = DataFileNow();

    keys.Snap().Type("N");
    DepositIncome();
    EXPECT_EQ(LastSnap().RowTrimmed(24),
              "This week's deposit is recorded already. Deposit more this week? (Y/N) (H=Help)");
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_TRUE(DataFileNow() == saved);

    AbortToMenu = 0;
    keys.Type("Y").Type("40\r\r").Snap().Type(" ");
    DepositIncome();
    EXPECT_THAT(LastSnap().RowText(19), HasSubstr("A second deposit this week"));
    EXPECT_EQ(IncomeAmounts[1][2], 1240.0f);
    EXPECT_EQ(pursly::CheckingCents(), 50000 + 120000 + 4000);
}

// With a printer there, a recorded action ends with pursprep's print offer, after the save.
TEST_F(DepositTest, WithAPrinterTheActionEndsWithThePrintOffer) {
    StartOn(7);
    PrinterCount = 1;
    keys.Type("\r\r ").Snap().Type("Y").Type("D").Type(" ");
    DepositIncome();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Do you want to print this page? (Y/N)");
    ASSERT_EQ(machine.printed_pages.size(), 1u);
    EXPECT_THAT(machine.printed_pages[0], ::testing::HasSubstr("Income this week"));
    EXPECT_EQ(pursly::ReadRegister(pursly::RegisterFileName).entries.size(), 1u);
}

// The save after an action makes the backup copy as pursprep's does, with its disk prompts.
TEST_F(DepositTest, TheBackupCopyIsMadeByDiskSetupWithItsPrompts) {
    BudgetModel model = pursly_testing::WeekBudget();
    model.DiskSetup = 4;
    StartOn(7, model);
    keys.Type("\r\r ");
    DepositIncome();
    EXPECT_TRUE(testing_support::ReadFileText("PURSFILE.BAK") == DataFileNow());

    model.DiskSetup = 2;
    StartOn(7, model);
    std::filesystem::create_directory(DriveB);
    // The save and its disk prompts come first, the message that the deposit is made after.
    keys.Type("\r\r").Snap().Type("x").Type("D").Type(" ");
    DepositIncome();
    EXPECT_EQ(LastSnap().RowTrimmed(24), "Place back-up disk in Drive B, then press SHIFT D.");
    EXPECT_TRUE(testing_support::ReadFileText(DriveB + "/PURSFILE") == DataFileNow());
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
