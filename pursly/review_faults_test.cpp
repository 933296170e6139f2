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

}  // namespace
}  // namespace purs
