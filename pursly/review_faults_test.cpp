// Faults found by using pursly as a household would, and as a careless or hostile user would:
// each test shows one of them on the scripted display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pursly/core/envelopes.h"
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

}  // namespace
}  // namespace purs
