#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using testing_support::PairOf;
using testing_support::TextAt;

// The week budget with money in the envelopes: HOUSE 600, FOOD 150, PHONE 30, MISC 20.
BudgetModel FundedBudget() {
    BudgetModel model = pursly_testing::WeekBudget();
    // Slots count from 1, so the leading 0 is only filler; slot 4 is left with nothing in its
    // envelope.
    const float envelopes[] = {0, 600, 150, 30, 0, 20};
    for (int i = 1; i <= 5; ++i) model.ItemAmounts[i][3] = envelopes[i];
    model.CheckingBalance = 1000;
    model.CheckingCopy = 1000;
    return model;
}

class PayTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    // Every test starts from this budget; one that needs another, or a fresh one for each script,
    // calls StartOn again.
    void SetUp() override { StartOn(7, FundedBudget()); }
};

TEST_F(PayTest, MarkerChoosesTheItemAndTheEnvelopeAndCheckingGoDown) {
    keys.Snap().Type("2").Snap().Type("\r").Type("45.50\r").Type("Chk 101\r").Snap().Type(" ");
    PayBill();
    EXPECT_EQ(AbortToMenu, 0);
    const Screen& sheet = keys.Snapshot(0);
    EXPECT_EQ(TextAt(sheet, 4, 1, 9), "> 1 HOUSE");
    EXPECT_EQ(PairOf(sheet.At(4, 1)), 1);
    EXPECT_EQ(sheet.RowTrimmed(23),
              "\x18 \x19 move marker. ENTER=Pay this item. N=By number. Z=Menu. H=Help");
    EXPECT_EQ(TextAt(keys.Snapshot(1), 4, 1, 1), " ");
    EXPECT_EQ(TextAt(keys.Snapshot(1), 5, 1, 8), "> 2 FOOD");

    const Screen& result = keys.Snapshot(2);
    EXPECT_EQ(result.RowTrimmed(3), "Item                 FOOD");
    EXPECT_EQ(result.RowTrimmed(4), "Amount paid               45.50");
    EXPECT_EQ(result.RowTrimmed(5), "Note                 Chk 101");
    EXPECT_EQ(result.RowTrimmed(7), "Envelope now             104.50");
    EXPECT_EQ(result.RowTrimmed(10), "Checking now             954.50");
    EXPECT_EQ(result.RowTrimmed(24), "The payment is recorded. Press any key.");
    EXPECT_EQ(TheScreen().RowTrimmed(24), "");  // the save came before the message

    EXPECT_EQ(pursly::EnvelopeOf(2), 10450);
    EXPECT_EQ(pursly::CheckingCents(), 95450);
    const pursly::PaymentNote last = pursly::LastPaymentOf(2);
    EXPECT_EQ(last.amount, 4550);
    EXPECT_EQ(last.note, "Chk 101");
    const BudgetModel in_memory = Model;
    LoadDataFile();
    EXPECT_TRUE(Model == in_memory);
}

TEST_F(PayTest, ALoanPaymentShowsInterestEscrowAndTheBalance) {
    // Enter picks HOUSE and Enter again takes its payment of 800.00. The envelope holds 600.00, so
    // Y is needed, and the last Enter leaves the note empty. Of the 800.00, 333.33 and 100.00 go
    // to interest and escrow, and 366.67 comes off the balance.
    keys.Type("\r\r").Type("Y").Type("\r").Snap().Type(" ");
    PayBill();
    const Screen& shown = LastSnap();
    EXPECT_EQ(shown.RowTrimmed(7), "Balance before         50000.00");
    EXPECT_EQ(shown.RowTrimmed(8), "Interest                 333.33");
    EXPECT_EQ(shown.RowTrimmed(9), "Escrow                   100.00");
    EXPECT_EQ(shown.RowTrimmed(10), "Off the balance          366.67");
    EXPECT_EQ(shown.RowTrimmed(11), "Balance now            49633.33");
    EXPECT_EQ(pursly::LoanBalanceOf(1), 4963333);
    EXPECT_EQ(ItemAmounts[1][5], pursly::ToStored(4963333));
}

TEST_F(PayTest, APaymentShortOfInterestAndEscrowSaysSoPlainly) {
    // 400.00 fits the envelope, so no Y/N question comes up, but it is 33.33 short of the 433.33
    // due.
    keys.Type("\r").Type("400\r").Type("\r").Snap().Type(" ");
    PayBill();
    EXPECT_THAT(LastSnap().RowText(18),
                HasSubstr("This payment does not cover the interest (333.33)"
                          " and the escrow (100.00)"));
    EXPECT_EQ(PairOf(LastSnap().At(18, 1)), 5);
}

TEST_F(PayTest, PayingBeyondTheEnvelopeAsksFirst) {
    // N asks the amount again; Y pays and the arrears show it.
    keys.Type("22\r").Type("\r").Snap().Type("N").Type("\r").Type("Y").Type("\r").Snap().Type(" ");
    PayBill();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(22),
              "That is 10.00 more than the envelope holds; the unassigned money holds 200.00.");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "U=Cover from unassigned E=From an envelope Y=Pay anyway N=No (Z=Menu) (H=Help)");
    EXPECT_THAT(LastSnap().RowText(12), HasSubstr("More than the envelope held"));
    EXPECT_EQ(pursly::EnvelopeOf(3), -1000);
}

// PHONE's bill (40.00) is 10.00 beyond its envelope: covered from the unassigned money (200.00)
// or from FOOD (chosen by the marker or by number), a move and then the payment, both in the
// register after its opening, which the tools' balances and the next start agree with.
TEST_F(PayTest, AnOverspentEnvelopeIsCoveredInTheSameStep) {
    struct Case {
        const char* cover;
        int source;
        const char* moved_from;
    };
    const Case cases[] = {
        {"U", 0, "the unassigned money"}, {"E2\r", 2, "FOOD"}, {"EN2\r", 2, "FOOD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover);
        std::filesystem::remove(pursly::RegisterFileName);
        StartOn(7, FundedBudget());
        const size_t first = keys.SnapshotCount();
        keys.Type(" ");
        CheckRegister();
        const pursly::Cents source_before =
            c.source == 0 ? pursly::UnassignedMoney() : pursly::EnvelopeOf(c.source);
        const pursly::Cents arrears_before = pursly::ArrearsOf(3);
        keys.Type("22\r\r").Type(c.cover).Snap().Type("Chk 7\r").Snap().Type(" ");
        PayBill();
        EXPECT_EQ(AbortToMenu, 0);
        EXPECT_EQ(keys.Snapshot(first).RowTrimmed(22),
                  std::string("Paying PHONE 40.00: 10.00 of it from ") + c.moved_from + ".");
        const Screen& result = LastSnap();
        EXPECT_EQ(result.RowTrimmed(7), "Envelope now               0.00");
        EXPECT_EQ(result.RowTrimmed(12),
                  std::string("10.00 of it was moved from ") + c.moved_from + " first.");
        EXPECT_EQ(result.RowTrimmed(24), "The move and the payment are recorded. Press any key.");
        EXPECT_EQ(pursly::EnvelopeOf(3), 0);
        EXPECT_EQ(pursly::ArrearsOf(3), arrears_before);
        EXPECT_EQ(c.source == 0 ? pursly::UnassignedMoney() : pursly::EnvelopeOf(c.source),
                  source_before - 1000);
        EXPECT_EQ(pursly::CheckingCents(), 96000);

        const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
        ASSERT_EQ(read.state, pursly::RegisterState::Sound);
        ASSERT_EQ(read.entries.size(), 3u);
        EXPECT_EQ(read.entries[1].kind, pursly::EntryKind::Move);
        EXPECT_EQ(read.entries[2].kind, pursly::EntryKind::Payment);
        EXPECT_EQ(read.entries[2].number, 3);
        EXPECT_EQ(Session.next_entry, 4);
        EXPECT_FALSE(pursly::CheckAssertions(read).has_value());
        EXPECT_EQ(pursly::LastBalances(read.entries), pursly::ModelBalances());
        const BudgetModel in_memory = Model;
        LoadDataFile();
        EXPECT_TRUE(Model == in_memory);
        CheckRegister();  // the saved file and the register agree: nothing to show
        EXPECT_EQ(keys.KeysLeft(), 0u);
        ResetPurslySession();
    }
}

// A source that cannot cover the difference, or the envelope being paid, is refused with the
// reason and the question asked again; nothing is changed.
TEST_F(PayTest, ASourceThatCannotCoverIsRefused) {
    struct Case {
        const char* script;
        const char* refusal;
    };
    const Case cases[] = {
        {"\r900\rU", "The unassigned money holds 200.00, less than the 300.00 to cover."},
        {"22\r100\rEN5\r", "MISC holds 20.00, less than the 70.00 to cover."},
        {"22\r\rEN3\r", "That is the envelope being paid; choose another."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        StartOn(7, FundedBudget());
        const BudgetModel before = Model;
        const size_t first = keys.SnapshotCount();
        keys.Type(c.script).Snap().Type(" ").Snap().Type("Z");
        PayBill();
        EXPECT_EQ(keys.Snapshot(first).RowTrimmed(24), std::string(c.refusal) + " Press any key.");
        EXPECT_THAT(keys.Snapshot(first + 1).RowTrimmed(24), HasSubstr("U=Cover from unassigned"));
        ExpectNothingRecorded(before);
        AbortToMenu = 0;
    }
}

TEST_F(PayTest, ByNumberOnlyASlotInUseIsTaken) {
    BudgetModel model = FundedBudget();
    model.ItemCode[2] = PlaceholderCode;  // FOOD deleted in pursprep: a placeholder
    model.ItemFreq[2] = "-";
    StartOn(7, model);
    const char* const kRefused[] = {"2", "6", "0", "x", "39"};
    // N is typed once, because a refused number brings the same question back rather than the
    // marker.
    keys.Type("N");
    for (const char* typed : kRefused) keys.Type(std::string(typed) + "\r").Snap().Type(" ");
    keys.Type("3\r").Type("\rY\r ");
    PayBill();
    for (size_t k = 0; k < std::size(kRefused); ++k)
        EXPECT_EQ(keys.Snapshot(k).RowTrimmed(24),
                  std::string("Your entry, ") + kRefused[k] + " is in error. Press any key");
    EXPECT_EQ(pursly::EnvelopeOf(3), -1000);
    // The placeholder's money must stay untouched, although its number was typed.
    EXPECT_EQ(ItemAmounts[2][3], model.ItemAmounts[2][3]);
}

// An item whose code is empty is a row like any other, numbered as pursprep numbers it: the
// third row down is item 3, by the marker as by number.
TEST_F(PayTest, AnEmptyCodeIsARowOfItsOwn) {
    BudgetModel model = FundedBudget();
    model.ItemCode[2] = "";
    StartOn(7, model);
    keys.Snap().Type("22\r").Type("5\r\r ");
    keys.Type("N").Type("3\r").Type("5\r\r ");
    PayBill();
    PayBill();
    EXPECT_EQ(TextAt(keys.Snapshot(0), 5, 1, 9), "  2      ");
    EXPECT_EQ(TextAt(keys.Snapshot(0), 6, 1, 9), "  3 PHONE");
    EXPECT_EQ(pursly::EnvelopeOf(3), 3000 - 1000);
    EXPECT_EQ(pursly::EnvelopeOf(2), 15000);
}

TEST_F(PayTest, AZeroOrBadAmountOrNoteIsRefusedAndAskedAgain) {
    keys.Type("2\r").Type("0\r").Snap().Type(" ").Type("-3\r").Snap().Type(" ");
    keys.Type("10\r").Type("say \"hi\"\r").Snap().Type(" ").Type("ok\r ");
    PayBill();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "An amount of 0 changes nothing. Press any key.");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24),
              "Your entry, -3 is in error: no minus sign. Press any key");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24),
              "Your entry, say \"hi\" is in error: no double quote. Press any key");
    EXPECT_EQ(pursly::LastPaymentOf(2).note, "ok");
}

TEST_F(PayTest, ZAtAnyQuestionLeavesWithNothingSavedOrRecorded) {
    // Z at the item, the amount, the note after Y, the question beyond the envelope, the
    // item's number, the cover's envelope (marker and number) and the note after a cover.
    const char* const kScripts[] = {"Z",           "\rz\r",      "\r\rYZ\r",
                                    "22\r\rZ",     "N3\rZ\r",    "22\r\rEZ",
                                    "22\r\rENZ\r", "22\r\rUZ\r", "22\r\rE2\rZ\r"};
    for (const char* script : kScripts) {
        SCOPED_TRACE(script);
        StartOn(7, FundedBudget());
        const BudgetModel before = Model;
        keys.Type(script);
        PayBill();
        ExpectNothingRecorded(before);
        EXPECT_EQ(keys.KeysLeft(), 0u);
        AbortToMenu = 0;
    }
}

}  // namespace
}  // namespace purs
