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

class CheckingTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    void SetUp() override {
        BudgetModel model = pursly_testing::WeekBudget();
        model.CheckingBalance = 512.34f;  // 12.34 recorded since the statement of 500
        model.CheckingAux = 12.34f;
        StartOn(7, model);
    }
};

TEST_F(CheckingTest, AgreeingBalancesAreRecordedAsTheStatement) {
    keys.Snap().Type("512.34\r").Snap().Type("Y").Snap().Type(" ");
    ReconcileChecking();
    const Screen& first = keys.Snapshot(0);
    EXPECT_EQ(first.RowTrimmed(4), "Checking balance by PURSLY                 512.34");
    EXPECT_EQ(first.RowTrimmed(5), "Last statement balance recorded            500.00");
    EXPECT_EQ(first.RowTrimmed(6), "Recorded since that statement               12.34");
    const Screen& compared = keys.Snapshot(1);
    EXPECT_EQ(compared.RowTrimmed(12), "Difference (statement - PURSLY)              0.00");
    EXPECT_EQ(compared.RowTrimmed(14), "The balances agree.");
    EXPECT_EQ(PairOf(compared.At(14, 1)), 5);
    EXPECT_EQ(compared.RowTrimmed(24), "Record this statement? (Y/N) (H=Help)");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24), "The statement is recorded. Press any key.");

    EXPECT_EQ(pursly::ToCents(CheckingCopy), 51234);
    EXPECT_EQ(CheckingAux, 0.0f);
    const BudgetModel in_memory = Model;
    LoadDataFile();
    EXPECT_TRUE(Model == in_memory);
}

TEST_F(CheckingTest, ADifferenceIsShownAndTakenOnlyWhenTheUserSaysSo) {
    keys.Type("500\r").Snap().Type("N");
    ReconcileChecking();
    EXPECT_THAT(keys.Snapshot(0).RowText(14), HasSubstr("The balances differ by -12.34"));
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Take the statement's balance as the checking balance? (Y/N) (H=Help)");
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_FALSE(RegisterExists());

    AbortToMenu = 0;
    LoadDataFile();
    keys.Type("500\r").Type("Y").Type(" ");
    ReconcileChecking();
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(pursly::CheckingCents(), 50000);
    EXPECT_EQ(pursly::UnassignedMoney(), 50000 - pursly::EnvelopesTotal());
}

TEST_F(CheckingTest, BadStatementsAreRefusedAndZRecordsNothing) {
    struct Refused {
        const char* typed;
        const char* why;
    };
    const Refused kRefused[] = {{"5-", "one minus sign, in front"},
                                {"--5", "one minus sign, in front"},
                                {"1.2.3", "one point only"},
                                {"5x", "digits and one point only"}};
    for (const Refused& r : kRefused) keys.Type(std::string(r.typed) + "\r").Snap().Type(" ");
    keys.Type("\r").Snap().Type(" ");  // Enter alone: the statement has no default
    keys.Type("Z\r");
    ReconcileChecking();
    for (size_t k = 0; k < std::size(kRefused); ++k)
        EXPECT_EQ(keys.Snapshot(k).RowTrimmed(24), std::string("Your entry, ") + kRefused[k].typed +
                                                       " is in error: " + kRefused[k].why +
                                                       ". Press any key");
    EXPECT_EQ(keys.Snapshot(std::size(kRefused)).RowTrimmed(24),
              "Your entry,  is in error: an amount is needed. Press any key");
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_FALSE(RegisterExists());
}

// An overdrawn account: the statement's negative balance is compared and recorded like any
// other, and the register carries it.
TEST_F(CheckingTest, ANegativeStatementIsRecorded) {
    keys.Type("-12.50\r").Snap().Type("Y").Type(" ");
    ReconcileChecking();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(11), "Statement balance                          -12.50");
    EXPECT_THAT(keys.Snapshot(0).RowText(14), HasSubstr("The balances differ by -524.84"));
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(pursly::CheckingCents(), -1250);
    EXPECT_EQ(pursly::ToCents(CheckingCopy), -1250);
    EXPECT_EQ(pursly::UnassignedMoney(), -1250 - pursly::EnvelopesTotal());
    LoadDataFile();
    EXPECT_EQ(pursly::CheckingCents(), -1250);
    EXPECT_THAT(RegisterNow(), HasSubstr("-12.50"));
}

}  // namespace
}  // namespace purs
