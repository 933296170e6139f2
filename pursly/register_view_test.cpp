// The Register's detail, its search, the void offered from the detail, and one envelope's
// entries from the Envelopes sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_support::TextAt;

class RegisterViewTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    // The opening (1), the week's deposit (2), HOUSE's 800.00 by check 101 (3), 57.50 from FOOD
    // (4) and 10.00 from MISC to FOOD (5).
    void RecordAWeek() {
        StartOn(7);
        keys.Type(" ");
        CheckRegister();
        keys.Type("\r\r ");
        DepositIncome();
        keys.Type("\r\rYchk 101\r ");  // beyond its envelope: paid anyway
        PayBill();
        keys.Type("2\r57.50\rcorner shop\r ");
        PayBill();
        keys.Type("5\r2\r10\r ");
        MoveMoney();
        ASSERT_EQ(Session.next_entry, 6);
    }
    // The register read back holds its own assertions and the model's figures.
    void ExpectRegisterAgrees() {
        const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
        ASSERT_EQ(read.state, pursly::RegisterState::Sound);
        EXPECT_FALSE(pursly::CheckAssertions(read).has_value());
        EXPECT_TRUE(pursly::LastBalances(read.entries) == pursly::ModelBalances());
    }
};

TEST_F(RegisterViewTest, FindMovesTheMarkerAndSaysWhatIsNotFound) {
    RecordAWeek();
    keys.Type("F").Type("food\r").Snap().Type("N").Snap().Type("F").Type("800\r").Snap();
    keys.Type("N").Snap().Type("F").Type("rent\r").Snap().Type(" Z");
    ShowRegister();
    EXPECT_EQ(keys.Snapshot(0).At(4, 1).code, '>');  // 5: Move MISC to FOOD
    EXPECT_EQ(keys.Snapshot(1).At(5, 1).code, '>');  // 4: Payment FOOD corner shop
    EXPECT_EQ(keys.Snapshot(1).At(4, 1).code, ' ');
    EXPECT_EQ(keys.Snapshot(2).At(6, 1).code, '>');  // 3: HOUSE's 800.00
    EXPECT_EQ(keys.Snapshot(3).At(6, 1).code, '>');  // the next 800.00 is the same entry
    EXPECT_EQ(keys.Snapshot(4).RowTrimmed(24), "\"rent\" is not found. Press any key.");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(23),
              "\x18 \x19 move, 9 3 a page.  ENTER=Detail  F=Find  N=Next  Z=Menu  H=Help");
}

// The detail of a loan's payment shows each of its figures, and Z goes back to the list.
TEST_F(RegisterViewTest, TheDetailShowsEveryFigureAnEntryChanged) {
    RecordAWeek();
    keys.Type("22\r").Snap().Type("Z").Snap().Type("Z");
    ShowRegister();
    const Screen& s = keys.Snapshot(0);
    EXPECT_EQ(s.RowTrimmed(1), "ENTRY No. 3  12-07-26  payment");
    EXPECT_EQ(s.RowTrimmed(3), "  Payment HOUSE chk 101");
    EXPECT_EQ(s.RowTrimmed(5), "  Check number 101.  Not cleared yet.");
    EXPECT_EQ(s.RowTrimmed(7),
              "  FIGURE                                CHANGE          NOW     ARREARS");
    EXPECT_EQ(s.RowTrimmed(8), "  Checking                             -800.00       900.00");
    EXPECT_EQ(s.RowTrimmed(9), "  HOUSE interest                        333.33");
    EXPECT_EQ(s.RowTrimmed(10), "  HOUSE escrow                          100.00");
    EXPECT_EQ(s.RowTrimmed(11), "  HOUSE principal                       366.67");
    EXPECT_EQ(s.RowTrimmed(12), "  HOUSE balance owed                   -366.67     49633.33");
    EXPECT_EQ(s.RowTrimmed(13),
              "  Envelope HOUSE                       -800.00      -600.00     -600.00");
    EXPECT_EQ(s.RowTrimmed(23),
              "V=Void this entry  \x18 \x19 more figures  Z=Back to the list  H=Help");
    EXPECT_EQ(keys.Snapshot(1).At(6, 1).code, '>');
}

// A payment of the wrong amount voided from its detail: what the void puts back is shown, the
// question says which entry, and Y records it as every action is recorded; the model is back
// as before the payment and the register agrees with it.
TEST_F(RegisterViewTest, AVoidPutsBackWhatAPaymentTook) {
    StartOn(7);
    keys.Type(" ");
    CheckRegister();
    keys.Type("\r\r ");
    DepositIncome();
    const BudgetModel before = Model;
    keys.Type("2\r57.50\rwrong\r ");
    PayBill();
    const std::string file_paid = DataFileNow();
    // N first: nothing changes; then Y.
    keys.Type("\rV").Snap().Type("N").Type("V").Type("Y").Snap().Type(" ");
    ShowRegister();
    const Screen& asked = keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(7),
              "  THE VOID PUTS BACK                    CHANGE IT WILL HOLD     ARREARS");
    EXPECT_EQ(asked.RowTrimmed(8), "  Checking                               57.50      1700.00");
    EXPECT_THAT(asked.RowTrimmed(9),
                "  Envelope FOOD                          57.50       100.00        0.00");
    EXPECT_EQ(asked.RowTrimmed(24),
              "Void the payment of 57.50 from FOOD on 12-07-26? (Y/N) (H=Help)");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24), "The entry is voided. Press any key.");
    EXPECT_EQ(AbortToMenu, 0);
    // Every figure as before the payment; only the register's last entry number is new.
    BudgetModel now = Model;
    EXPECT_EQ(now.ReservedInt2, 4);
    now.ReservedInt2 = before.ReservedInt2;
    EXPECT_TRUE(now == before);
    EXPECT_NE(DataFileNow(), file_paid);
    const std::string journal = RegisterNow();
    EXPECT_THAT(journal, HasSubstr("Void of No. 3: payment of 57.50 from FOOD  ; pursly: 4 void 3\n"
                                   "    ; voids: 3\n"));
    ExpectRegisterAgrees();
    EXPECT_EQ(Session.next_entry, 5);
}

// The opening entry is refused with the reason in one line, and nothing is recorded.
TEST_F(RegisterViewTest, AVoidRefusedSaysWhy) {
    RecordAWeek();
    const std::string journal = RegisterNow();
    keys.Type("3\rV").Snap().Type(" Z").Type("Z");
    ShowRegister();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "The opening entry is PURSPREP's budget: it cannot be voided. Press any key.");
    EXPECT_EQ(RegisterNow(), journal);
    EXPECT_EQ(AbortToMenu, 0);
}

// ENTER on an envelope of the sheet shows only the entries that touched it, each with what that
// envelope holds after it; Z goes back to the sheet.
TEST_F(RegisterViewTest, AnEnvelopesEntriesFromTheSheet) {
    RecordAWeek();
    keys.Type("2\r").Snap().Type("Z").Snap().Type("Z");
    ShowEnvelopes();
    const Screen& s = keys.Snapshot(0);
    EXPECT_THAT(s.RowTrimmed(1), StartsWith("REGISTER OF FOOD"));
    EXPECT_EQ(s.RowTrimmed(4),
              ">    5 12-07-26 Move MISC to FOOD                         842.50 FOOD     52.50");
    EXPECT_EQ(s.RowTrimmed(5),
              "     4 12-07-26 Payment FOOD corner shop        -57.50    842.50 FOOD     42.50");
    EXPECT_THAT(s.RowTrimmed(6), HasSubstr("Deposit"));
    EXPECT_THAT(s.RowTrimmed(7), HasSubstr("Opening balances"));
    EXPECT_EQ(s.RowTrimmed(8), "");
    EXPECT_THAT(keys.Snapshot(1).RowText(1), HasSubstr("ENVELOPES"));
}

}  // namespace
}  // namespace purs
