// Faults found by using pursly as a household would, and as a careless or hostile user would:
// each test shows one of them on the scripted display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.h"

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

class ReviewFaultsTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {};

// A refused deposit is asked again from the first source: the figure typed the second time
// stands alone in its column, with nothing left over from the wider one refused before.
TEST_F(ReviewFaultsTest, AnAmountTypedAgainAfterARefusalIsShownAlone) {
    StartOn(7);
    keys.Type("131071.99\r\r").Type(" ").Type("50.5\r\r").Snap().Type(" ");
    DepositIncome();
    EXPECT_EQ(LastSnap().RowTrimmed(4), " 1  PAY     1200.00       50.50");
    EXPECT_EQ(IncomeAmounts[1][2], 50.5f);
}

// A loan payment short of interest and escrow is said in whole sentences that fit the screen,
// and the second says what became of the shortfall.
TEST_F(ReviewFaultsTest, APaymentShortOfInterestAndEscrowIsSaidInWholeSentences) {
    struct Case {
        const char* amount;
        const char* consequence;
    };
    const Case cases[] = {
        {"400", "It pays the interest and 66.67 of the escrow."},
        {"300", "The interest it leaves unpaid, 33.33, is added to the balance."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        BudgetModel model = pursly_testing::WeekBudget();
        model.ItemAmounts[1][3] = 600;
        model.CheckingBalance = 1000;
        StartOn(7, model);
        keys.Type("\r").Type(std::string(c.amount) + "\r").Type("\r").Snap().Type(" ");
        PayBill();
        EXPECT_EQ(LastSnap().RowTrimmed(18),
                  "This payment does not cover the interest (333.33) and the escrow (100.00).");
        EXPECT_EQ(LastSnap().RowTrimmed(19), c.consequence);
        ResetBudgetModel();
        ResetPurslySession();
    }
}

// Killed after the register's entry was written but before PURSFILE was saved: the next start
// says so, keeps the entry, puts the register back in line with the file, figures as the file
// holds them (the arrears the deposit moved included), and tells the user to make it again.
TEST_F(ReviewFaultsTest, ASaveLostAfterTheRegistersEntryIsSaidForWhatItIs) {
    StartOn(7);
    keys.Type(" ");
    CheckRegister();
    keys.Type("\r\r ");
    DepositIncome();  // week 1, saved: MISC holds 880.00, arrears 830.00
    const BudgetModel saved = Model;
    const std::string before_deposit = DataFileNow();
    Session.today = pursly::MakeBudgetDay(2026, 12, 14);
    keys.Type("\r\r ");
    DepositIncome();  // week 2: its save is lost
    testing_support::WriteFileText(DataFileName, before_deposit);
    LoadDataFile();
    keys.Snap().Type(" ");
    CheckRegister();
    const Screen& shown = LastSnap();
    EXPECT_EQ(shown.RowTrimmed(21),
              "The save after entry No. 3 (deposit) was stopped before it ended.");
    EXPECT_EQ(shown.RowTrimmed(22),
              "They are recorded as an adjustment entry. Make entry No. 3 again from the menu.");
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ASSERT_EQ(read.entries.size(), 4u);
    EXPECT_EQ(read.entries[2].kind, pursly::EntryKind::Deposit);
    EXPECT_EQ(read.entries[3].kind, pursly::EntryKind::Adjustment);
    EXPECT_EQ(pursly::LastBalances(read.entries), pursly::ModelBalances());
    EXPECT_EQ(pursly::ArrearsOf(5), 83000);
    BudgetModel expected = saved;
    expected.ReservedInt2 = 4;  // the adjustment's number, which the file keeps since
    EXPECT_TRUE(Model == expected);
}

// A loan balance beyond what a single holds to the cent: after a lost save the balance worked
// from is the register's exact figure from before the lost entry, not the file's rounded one.
TEST_F(ReviewFaultsTest, ASaveLostAfterALoanPaymentKeepsTheExactBalanceBeforeIt) {
    BudgetModel model = pursly_testing::WeekBudget();
    model.ItemAmounts[1][5] = 140000.01f;
    model.ItemAmounts[1][3] = 1600;
    model.CheckingBalance = 2000;
    StartOn(7, model);
    keys.Type(" ");
    CheckRegister();
    keys.Type("\r\r\r ");
    PayBill();  // saved
    const pursly::Cents exact = pursly::LoanBalanceOf(1);
    const std::string before_payment = DataFileNow();
    keys.Type("\r\r\r ");
    PayBill();  // its save is lost
    testing_support::WriteFileText(DataFileName, before_payment);
    LoadDataFile();
    ResetPurslySession();
    keys.Type(" ");
    CheckRegister();
    EXPECT_EQ(pursly::LoanBalanceOf(1), exact);
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    EXPECT_EQ(pursly::LastBalances(read.entries).loans.at("liabilities:loan:HOUSE"), exact);
}

// The console keeps what is typed outside ASCII in the PC's character set ("é" is code 130);
// the register is UTF-8 all through, so hledger reads it, and reads back as it was typed.
TEST_F(ReviewFaultsTest, ANoteOutsideAsciiReachesTheRegisterInUtf8) {
    StartOn(7);
    keys.Type("2").Type("\r").Type("\r").Type("Y").Type("caf\x82\r").Type(" ");
    PayBill();
    const std::string text = testing_support::ReadFileText(pursly::RegisterFileName);
    EXPECT_NE(text.find("Payment FOOD caf\xC3\xA9  ; pursly:"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x82'), std::string::npos);
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ASSERT_EQ(read.state, pursly::RegisterState::Sound);
    EXPECT_EQ(read.entries.back().description, "Payment FOOD caf\x82");
    EXPECT_EQ(pursly::LastPaymentOf(2).note, "caf\x82");
}

// pursprep gives a deleted item's envelope to MISC: money moved, so MISC's target stays and its
// arrears show the money it holds beyond it, as after any other move.
TEST_F(ReviewFaultsTest, AnEnvelopeGivenToMiscByPursprepKeepsMiscsTarget) {
    BudgetModel model = pursly_testing::WeekBudget();
    model.ItemAmounts[2][3] = 100;
    model.ItemAmounts[5][3] = 20;
    model.ItemAmounts[5][6] = -5;
    StartOn(7, model);
    keys.Type(" ");
    CheckRegister();
    model.ItemCode[2] = PlaceholderCode;  // FOOD deleted in pursprep
    model.ItemFreq[2] = "-";
    for (int j = 1; j <= 6; ++j) model.ItemAmounts[2][j] = 0;
    model.ItemAmounts[5][3] = 120;
    WriteDirectory(model);
    LoadDataFile();
    keys.Type(" ");
    CheckRegister();
    EXPECT_EQ(pursly::EnvelopeOf(5), 12000);
    EXPECT_EQ(pursly::ArrearsOf(5), 9500);  // the target, 25.00, as it was
    // The register agrees with the file now: the next start has nothing to record.
    const size_t entries = pursly::ReadRegister(pursly::RegisterFileName).entries.size();
    LoadDataFile();
    CheckRegister();
    EXPECT_EQ(pursly::ReadRegister(pursly::RegisterFileName).entries.size(), entries);
    EXPECT_EQ(pursly::ArrearsOf(5), 9500);
}

// A payment's note takes what the register and ItemNotes keep, 24 characters; longer, or with a
// double quote, it is refused and asked again.
TEST_F(ReviewFaultsTest, ANoteTakesTwentyFourCharactersAndNoDoubleQuote) {
    struct Case {
        std::string typed;
        bool refused;
        std::string said;  // the refusal, within the 80 columns
    };
    const Case cases[] = {
        {std::string(24, 'n'), false, ""},
        {std::string(25, 'n'), true,
         "Your entry, " + std::string(15, 'n') +
             "... is in error: at most 24 characters. Press any key"},
        {"chk \"12\"", true, "Your entry, chk \"12\" is in error: no double quote. Press any key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StartOn(7);
        const size_t snap = keys.SnapshotCount();
        keys.Type("2").Type("\r").Type("\r").Type("Y").Type(c.typed + "\r").Snap();
        if (c.refused) keys.Type(" ").Type("ok\r");
        keys.Type(" ");
        PayBill();
        if (c.refused)
            EXPECT_EQ(keys.Snapshot(snap).RowTrimmed(24), c.said);
        else
            EXPECT_THAT(keys.Snapshot(snap).RowTrimmed(24),
                        ::testing::Not(::testing::HasSubstr("is in error")));
        EXPECT_EQ(pursly::LastPaymentOf(2).note, c.refused ? "ok" : c.typed);
        EXPECT_EQ(keys.KeysLeft(), 0u);
        ResetBudgetModel();
        ResetPurslySession();
    }
}

// An entry the household wrote at the end of the register with its own journal tools is whole:
// it is not an append cut short, so it is not turned into comments; the start stops and says the
// register was changed by hand. A pursly entry cut at a line's end is still a cut append.
TEST_F(ReviewFaultsTest, AWholeEntryWrittenByHandAtTheEndIsNotTakenForACutAppend) {
    StartOn(7);
    keys.Type(" ");
    CheckRegister();
    keys.Type("\r\r ");
    DepositIncome();
    const std::string sound = testing_support::ReadFileText(pursly::RegisterFileName);
    const std::string by_hand =
        sound + "2026-12-08 Lunch\n    expenses:lunch      5.00\n    assets:checking\n";
    const std::string header = "2026-12-08 Payment FOOD  ; pursly: 3 payment 3\n";
    const struct {
        std::string text;
        pursly::RegisterState state;
    } cases[] = {
        {by_hand, pursly::RegisterState::Unreadable},
        {sound + header, pursly::RegisterState::DamagedTail},
        {sound + header + "    assets:checking       -5.00 = 1695.00\n",
         pursly::RegisterState::DamagedTail},
        {sound + header + "    assets:chec", pursly::RegisterState::DamagedTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(sound.size()));
        EXPECT_EQ(pursly::ParseRegister(c.text).state, c.state);
    }

    testing_support::WriteFileText(pursly::RegisterFileName, by_hand);
    keys.Snap().Type(" ");
    EXPECT_THROW(CheckRegister(), ProgramEnd);
    EXPECT_THAT(LastSnap().RowText(5), ::testing::HasSubstr("it has been changed by hand"));
    EXPECT_EQ(testing_support::ReadFileText(pursly::RegisterFileName), by_hand);
}

// More differences than the list's rows: the count of the rest is not covered by the line
// under the list.
TEST_F(ReviewFaultsTest, TheCountOfDifferencesBeyondTheListStaysInSight) {
    BudgetModel model = pursly_testing::WeekBudget();
    for (int i = 5; i <= 24; ++i) {
        model.ItemCode[i] = "I" + std::to_string(i);
        model.ItemFreq[i] = "W";
        model.ItemAmounts[i][1] = 1;
        model.ItemAmounts[i][2] = 1;
    }
    model.ItemCode[25] = "MISC";
    model.ItemFreq[25] = "W";
    model.ItemAmounts[25][1] = 50;
    model.ItemAmounts[25][2] = 50;
    model.ItemCount = 25;
    StartOn(7, model);
    keys.Type(" ");
    CheckRegister();
    for (int i = 1; i <= 25; ++i) model.ItemAmounts[i][6] = -1;  // pursprep's arrears, anew
    WriteDirectory(model);
    LoadDataFile();
    keys.Snap().Type(" ");
    CheckRegister();
    const Screen& shown = LastSnap();
    EXPECT_EQ(shown.RowTrimmed(20), "... and 10 more.");
    EXPECT_EQ(shown.RowTrimmed(22),
              "These changes are recorded in the register as adjustment entry No. 2.");
}

}  // namespace
}  // namespace purs
