// A mortgage above what the data file's single holds to the cent, paid monthly for thirty years
// with pursly started afresh before every payment: each payment works from the register's exact
// balance, so every figure is the one an amortisation schedule gives, and nothing is adjusted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"
#include "store/data_file.h"

namespace purs {
namespace {

using pursly::Cents;

// MORTG 150,048.00 at 6.5 %, monthly, escrow 150.00, payment 1,098.41: paid off in the 360th
// month. Its weekly share is the whole payment and PAY brings exactly that, so one deposit a
// month keeps the envelope and checking where they began, within the single's exact range.
BudgetModel MortgageBudget() {
    BudgetModel m = pursly_testing::WeekBudget();
    for (int i = 2; i <= 5; ++i) {
        m.ItemCode[i] = i == 2 ? "MISC" : PlaceholderCode;
        m.ItemFreq[i] = i == 2 ? "W" : "0";
        m.ItemAmounts[i][1] = 0;
        m.ItemAmounts[i][2] = 0;
    }
    m.ItemCount = 2;
    m.ItemCode[1] = "MORTG";
    m.ItemAmounts[1][1] = 1098.41f;
    m.ItemAmounts[1][2] = 1098.41f;
    m.ItemAmounts[1][3] = 2000;
    m.ItemAmounts[1][5] = 150048;
    m.ItemTerms[1][1] = 0.065f;
    m.ItemTerms[1][2] = 150;
    m.DueMonths[4][3] = 0;
    m.IncomeAmounts[1][1] = 1098.41f;
    m.IncomeAmounts[1][3] = 1098.41f;
    m.CheckingBalance = 2000;
    m.CheckingCopy = 2000;
    return m;
}

// The figure at the end of a row of the payment's screen.
Cents Figure(const std::string& row) {
    return pursly::ParseCents(row.substr(row.rfind(' ') + 1), Cents{1} << 40).value_or(-1);
}

class LoanRestartTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    // pursly started on the 7th of the month: the file read, the register checked.
    void Restart(int year, int month) {
        ResetPurslySession();
        LoadDataFile();
        Session.today = pursly::MakeBudgetDay(year, month, 7);
        CheckRegister();
    }
};

TEST_F(LoanRestartTest, EveryPaymentAfterARestartFollowsTheScheduleToTheCent) {
    WriteDirectory(MortgageBudget());
    LoadDataFile();
    Session.today = pursly::MakeBudgetDay(2026, 12, 7);
    keys.Type(" ");  // the opening entry's screen
    CheckRegister();

    // The schedule, worked out here: a month's interest is the balance times 6.5 % / 12,
    // rounded to the nearest cent; the rest of the payment after escrow comes off the balance.
    Cents balance = 15004800;
    int year = 2026, month = 12;
    int payments = 0;
    while (balance > 0) {
        SCOPED_TRACE("payment " + std::to_string(payments + 1));
        const Cents interest = (balance * 65 + 6000) / 12000;
        const Cents principal = 109841 - 15000 - interest;
        balance = principal >= balance ? 0 : balance - principal;
        Restart(year, month);
        ASSERT_EQ(keys.KeysLeft(), 0u) << "the start-up found a difference";
        keys.Type("\r\r ");  // this month's deposit
        DepositIncome();
        keys.Type("\r\r\r").Snap().Type(" ");  // MORTG, its payment, no note
        PayBill();
        const Screen& shown = LastSnap();
        ASSERT_EQ(shown.RowTrimmed(8).substr(0, 8), "Interest");
        EXPECT_EQ(Figure(shown.RowTrimmed(8)), interest);
        ASSERT_EQ(shown.RowTrimmed(11).substr(0, 11), "Balance now");
        ASSERT_EQ(Figure(shown.RowTrimmed(11)), balance);
        ++payments;
        if (++month > 12) month = 1, ++year;
    }
    EXPECT_EQ(payments, 360);
    Restart(year, month);
    EXPECT_EQ(keys.KeysLeft(), 0u);
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ASSERT_EQ(read.entries.size(), 1u + 2 * 360);
    for (const pursly::Entry& entry : read.entries)
        EXPECT_NE(entry.kind, pursly::EntryKind::Adjustment) << entry.number;
    EXPECT_EQ(pursly::LastBalances(read.entries), pursly::ModelBalances());
}

}  // namespace
}  // namespace purs
