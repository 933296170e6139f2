#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pursly/core/envelopes.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using ::testing::HasSubstr;

// Money in FOOD (150) and MISC (20), 300 of savings of which 200 in the reserve TRIP.
BudgetModel MoneyToMove() {
    BudgetModel model = pursly_testing::WeekBudget();
    model.ItemAmounts[2][3] = 150;
    model.ItemAmounts[5][3] = 20;
    model.SavingsCode[1] = "TRIP";
    model.SavingsAmount[1] = 200;
    model.TotalSavings = 300;
    model.TotalReserve = 200;
    model.FreeSavings = 100;
    return model;
}

class MoveTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    void SetUp() override { StartOn(7, MoneyToMove()); }
};

struct MoveCase {
    const char* keys;
    int slot;  // the envelope to check, with what it holds after
    pursly::Cents envelope;
    pursly::Cents checking;
    pursly::Cents total_savings;
    const char* said;
};

const MoveCase kMoves[] = {
    {"2\r5\r15.25\r", 5, 3525, 50000, 30000, "Moved 15.25 from FOOD to MISC."},
    {"5\r2\r20\r", 2, 17000, 50000, 30000, "Moved 20.00 from MISC to FOOD."},
    {"2\rS\r\r50\r", 2, 10000, 45000, 35000, "Moved 50.00 from FOOD to free savings."},
    {"U\rs\r1\r40\r", 2, 15000, 46000, 34000,
     "Moved 40.00 from the unassigned money to reserve TRIP."},
    {"S\r3\r1\r60\r", 3, 6000, 56000, 24000, "Moved 60.00 from reserve TRIP to PHONE."},
    {"s\ru\r\r100\r", 2, 15000, 60000, 20000,
     "Moved 100.00 from free savings to the unassigned money."},
    {"u\r2\r70\r", 2, 22000, 50000, 30000, "Moved 70.00 from the unassigned money to FOOD."},
};

TEST_F(MoveTest, MoneyMovesWhereItIsToldAndIsSaved) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.keys);
        StartOn(7, MoneyToMove());
        keys.Type(c.keys).Snap().Type(" ");
        MoveMoney();
        EXPECT_EQ(AbortToMenu, 0);
        EXPECT_THAT(LastSnap().RowText(22), HasSubstr(c.said));
        EXPECT_EQ(pursly::EnvelopeOf(c.slot), c.envelope);
        EXPECT_EQ(pursly::CheckingCents(), c.checking);
        EXPECT_EQ(pursly::ToCents(TotalSavings), c.total_savings);
        const BudgetModel in_memory = Model;
        LoadDataFile();
        EXPECT_TRUE(Model == in_memory);
        EXPECT_EQ(keys.KeysLeft(), 0u);
    }
}

TEST_F(MoveTest, WrongEndsAndAmountsAreRefusedAndAskedAgain) {
    // An end not in use, a move from savings to savings, a reserve account not
    // in use, more than the envelope holds, the same envelope at both ends: each refused,
    // then a good move.
    keys.Type("6\r").Snap().Type(" ");
    keys.Type("S\rS\r").Snap().Type(" ");
    keys.Type("2\rS\r4\r").Snap().Type(" ").Type("\r");
    keys.Type("160\r").Snap().Type(" ").Snap().Type("Z\r");
    MoveMoney();
    AbortToMenu = 0;
    keys.Type("2\r2\r").Snap().Type(" ").Snap().Type("5\r10\r ");
    MoveMoney();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Your entry, 6 is in error. Press any key");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24),
              "Money moves between two envelopes, or checking and savings. Press any key.");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24), "Your entry, 4 is in error. Press any key");
    // Too much names what there is, and the amount alone is asked again.
    EXPECT_EQ(keys.Snapshot(3).RowTrimmed(24), "FOOD holds only 150.00. Press any key.");
    EXPECT_EQ(keys.Snapshot(4).RowTrimmed(24),
              "Move how much from FOOD (holds 150.00) to free savings (H=Help)?");
    // The same envelope twice is refused as soon as it is chosen, and the other end asked again.
    EXPECT_EQ(keys.Snapshot(5).RowTrimmed(24), "Your entry, 2 is in error. Press any key");
    EXPECT_THAT(keys.Snapshot(6).RowTrimmed(24), ::testing::StartsWith("Move to: "));
    EXPECT_EQ(pursly::EnvelopeOf(5), 3000);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(MoveTest, TheSavingsQuestionListsTheReserveAccountsAndWhatEachHolds) {
    keys.Type("2\rS\r").Snap().Type("1\r").Snap().Type("Z\r");
    MoveMoney();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(23),
              "Reserve accounts:  1 TRIP 200.00  ENTER=free savings 100.00");
    EXPECT_THAT(keys.Snapshot(1).RowTrimmed(23), ::testing::StartsWith("Items by their numbers"));
    AbortToMenu = 0;

    // Five long names with large figures: the names stay, the heading and figures give way.
    BudgetModel full = MoneyToMove();
    const char* const kNames[] = {"", "VACATION", "NEWROOF", "TUITION", "WEDDING", "HOSPITAL"};
    for (int a = 1; a <= MaxSavings; ++a) {
        full.SavingsCode[static_cast<size_t>(a)] = kNames[a];
        full.SavingsAmount[static_cast<size_t>(a)] = 12345.67f;
    }
    StartOn(7, full);
    keys.Type("2\rS\r").Snap().Type("Z\r");
    MoveMoney();
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(23),
              "1 VACATION  2 NEWROOF  3 TUITION  4 WEDDING  5 HOSPITAL  ENTER=free savings");
}

TEST_F(MoveTest, ZAtAnyQuestionLeavesWithNothingSavedOrRecorded) {
    const char* const kScripts[] = {"Z\r", "2\rz\r", "2\rS\rZ\r", "2\r5\rZ\r"};
    for (const char* script : kScripts) {
        SCOPED_TRACE(script);
        StartOn(7, MoneyToMove());
        const BudgetModel before = Model;
        keys.Type(script);
        MoveMoney();
        ExpectNothingRecorded(before);
        AbortToMenu = 0;
    }
}

}  // namespace
}  // namespace purs
