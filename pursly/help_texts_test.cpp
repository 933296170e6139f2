#include "pursly/help_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::TextAt;

const std::string F1("\0;", 2);

// Every text is one of its own and fits the box: at least a row, each row within the box's
// columns 11 to 73 (the last row is the box's too).
TEST(HelpTexts, EachEntryHasItsOwnTextAndItFitsTheBox) {
    std::set<std::string_view> first_rows;
    for (int e = 0; e < HelpEntryCount; ++e) {
        SCOPED_TRACE(e);
        const HelpText& text = HelpTextOf(static_cast<HelpEntry>(e));
        EXPECT_FALSE(text[0].empty());
        for (const std::string_view row : text) EXPECT_LE(row.size(), 63u) << row;
        EXPECT_TRUE(first_rows.insert(text[0]).second) << text[0];
    }
}

// FOOD holds 150, a reserve TRIP is in use.
BudgetModel HelpBudget() {
    BudgetModel model = pursly_testing::WeekBudget();
    model.ItemAmounts[2][3] = 150;
    model.CheckingBalance = 1000;
    model.SavingsCode[1] = "TRIP";
    model.SavingsAmount[1] = 200;
    model.TotalSavings = 200;
    model.TotalReserve = 200;
    return model;
}

class PurslyHelpTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    void SetUp() override { StartOn(7, HelpBudget()); }

    // pursprep's help box: black on white over rows 13 to 18, columns 10 to 73, its shadow at
    // columns 8 and 9 and along row 19, the text from column 11, the key's wording on row 24.
    static void ExpectHelpBox(const Screen& s, HelpEntry entry) {
        for (int row = 13; row <= 18; ++row)
            for (int col = 10; col <= 73; ++col) {
                ASSERT_EQ(s.At(row, col).bg, 7) << row << "," << col;
                ASSERT_EQ(s.At(row, col).fg, 0) << row << "," << col;
            }
        for (int row = 14; row <= 18; ++row) EXPECT_EQ(s.At(row, 8).bg, 0);
        EXPECT_EQ(s.At(19, 71).bg, 0);
        const HelpText& text = HelpTextOf(entry);
        for (size_t r = 0; r < text.size(); ++r)
            EXPECT_EQ(TextAt(s, 13 + static_cast<int>(r), 11, static_cast<int>(text[r].size())),
                      text[r]);
        EXPECT_EQ(s.RowTrimmed(24), "To continue, press any key");
        EXPECT_EQ(PairOf(s.At(24, 1)), 3);
    }
};

// At each kind of question, H (either case; at a typed answer with Enter, as any answer) or
// F1 shows the question's help; a key brings the screen back exactly as it was, and the
// question still takes its answers (here Z, which leaves with nothing recorded).
TEST_F(PurslyHelpTest, EachKindOfQuestionShowsItsHelpThenAsksAgain) {
    struct Case {
        const char* kind;
        void (*action)();
        const char* before;  // the keys up to the question
        std::string help_key;
        const char* leave;  // Z, as the question takes it
        HelpEntry entry;
        const char* question;  // as row 24 shows it, or the key line on row 23
    };
    const Case cases[] = {
        {"amount", DepositIncome, "", "H\r", "Z\r", HelpEntry::DepositIncome,
         "Income from PAY this week (ENTER=1200.00) (Z=Menu) (H=Help)?"},
        {"savings part", DepositIncome, "\r", F1, "z\r", HelpEntry::DepositToSavings,
         "Amount of it to put in savings (ENTER=0) (Z=Menu) (H=Help)?"},
        {"savings account", DepositIncome, "\r50\r", "h\r", "Z\r", HelpEntry::DepositReserve,
         "Into which reserve account (1-5), ENTER=free savings (Z=Menu) (H=Help)?"},
        {"item marker", PayBill, "", "H", "Z", HelpEntry::ItemChoice,
         "\x18 \x19 move marker. ENTER=Pay this item. N=By number. Z=Menu. H=Help"},
        {"item number", PayBill, "N", F1, "Z\r", HelpEntry::ItemChoice,
         "Item number? (Z=Menu) (H=Help)?"},
        {"one key", PayBill, "\r\r", "h", "Z", HelpEntry::PayBeyond,
         "U=Cover from unassigned E=From an envelope Y=Pay anyway N=No (Z=Menu) (H=Help)"},
        {"cover's envelope", PayBill, "\r\rE", "H", "Z", HelpEntry::PayCoverFrom,
         "\x18 \x19 move marker. ENTER=Cover from this envelope. N=By number. Z=Menu. H=Help"},
        {"note", PayBill, "2\r45\r", "H\r", "Z\r", HelpEntry::PayNote,
         "Note: check number or shop (ENTER=none) (Z=Menu) (H=Help)?"},
        {"move's end", MoveMoney, "", F1, "Z\r", HelpEntry::MoveFrom,
         "Move from: item number, U=unassigned money, S=savings (Z=Menu) (H=Help)?"},
        {"signed amount", ReconcileChecking, "", "H\r", "Z\r", HelpEntry::StatementBalance,
         "Balance on the bank statement (Z=Menu) (H=Help)?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StartOn(7, HelpBudget());
        const BudgetModel before = Model;
        const size_t first = keys.SnapshotCount();
        keys.Type(c.before).Snap();
        if (c.help_key == F1)
            keys.Key(F1);
        else
            keys.Type(c.help_key);
        keys.Snap().Type(" ").Snap().Type(c.leave);
        c.action();
        ASSERT_EQ(keys.SnapshotCount(), first + 3);
        const Screen& asked = keys.Snapshot(first);
        EXPECT_TRUE(asked.RowTrimmed(24) == c.question || asked.RowTrimmed(23) == c.question)
            << asked.RowTrimmed(23) << "\n"
            << asked.RowTrimmed(24);
        ExpectHelpBox(keys.Snapshot(first + 1), c.entry);
        EXPECT_TRUE(keys.Snapshot(first + 2).cells == asked.cells);
        EXPECT_EQ(keys.KeysLeft(), 0u);
        ExpectNothingRecorded(before);
        ResetBudgetModel();
        ResetPurslySession();
    }
}

// The questions before the menu take H as well: the start-up's answers are the same after it.
TEST_F(PurslyHelpTest, TheQuestionsOfTheStartShowTheirHelp) {
    BudgetModel model = HelpBudget();
    model.ItemCode[5] = "OTHER";  // the last item is no closing item
    WriteDirectory(model);
    keys.Type("\r").Snap().Type("H").Snap().Type(" ").Snap().Type("N");
    EXPECT_EQ(RunPursly(), 0);
    ExpectHelpBox(keys.Snapshot(1), HelpEntry::NoBudget);
    EXPECT_TRUE(keys.Snapshot(2).cells == keys.Snapshot(0).cells);

    // The register's opening is dated by the clock, 12-20-26; an earlier date is confirmed.
    WriteDirectory(HelpBudget());
    keys.Type("\r").Type(" ").Type("2222222\r");
    ASSERT_EQ(RunPursly(), 0);
    const size_t first = keys.SnapshotCount();
    keys.Type("12-13-26\r").Snap().Key(F1).Snap().Type(" ").Snap().Type("Y");
    AskTodayDate(Pursly);
    StartSessionDay();
    ExpectHelpBox(keys.Snapshot(first + 1), HelpEntry::EarlierDate);
    EXPECT_TRUE(keys.Snapshot(first + 2).cells == keys.Snapshot(first).cells);
    EXPECT_EQ(Session.today.Iso(), "2026-12-13");
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

// Help in the middle of a payment changes nothing of it: the answers after it are taken as
// they would have been, and "H" inside a longer note is part of the note.
TEST_F(PurslyHelpTest, AnswersAfterHelpAreTakenAsBefore) {
    keys.Type("2").Key(F1).Type(" \r").Type("H\r ").Type("45.50\r").Type("h\r ");
    keys.Type("H&M\r").Type(" ");
    PayBill();
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(pursly::EnvelopeOf(2), 10450);
    EXPECT_EQ(pursly::LastPaymentOf(2).note, "H&M");
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

// The menu names H on its key line; H and F1 show the menu's help over it, and the bar still
// moves and chooses afterwards.
TEST_F(PurslyHelpTest, TheMenuShowsItsHelpAndTheBarStillChooses) {
    keys.Snap().Type("H").Snap().Type(" ").Key(F1).Snap().Type(" ").Snap().Type("2\r");
    PurslyMenu();
    const Screen& menu = keys.Snapshot(0);
    EXPECT_EQ(menu.RowTrimmed(23),
              "Use \x18 and \x19 arrows to choose option and press ENTER.  H=Help");
    ExpectHelpBox(keys.Snapshot(1), HelpEntry::Menu);
    ExpectHelpBox(keys.Snapshot(2), HelpEntry::Menu);
    EXPECT_TRUE(keys.Snapshot(3).cells == menu.cells);
    EXPECT_EQ(MenuChoice, kPayBill);
}

// The bar stands where the loop says: on the action last chosen.
TEST_F(PurslyHelpTest, TheMenuBarStartsOnTheActionGiven) {
    keys.Snap().Type("8\r");
    PurslyMenu(kChecking);
    EXPECT_EQ(keys.Snapshot(0).At(11, 25).bg, 4);
    EXPECT_NE(keys.Snapshot(0).At(7, 25).bg, 4);
    EXPECT_EQ(MenuChoice, kEnvelopes);
}

// A whole run: after a payment, and after a move left with Z, Enter at the menu chooses the
// same action again; End Session is reached from where the bar stood.
TEST_F(PurslyHelpTest, TheBarStaysOnTheActionLastUsed) {
    WriteDirectory(HelpBudget());
    keys.Type("12-07-26\r").Type(" ");                   // the date, the new register's opening
    keys.Type("2\r").Type("2\r10\r\r").Type(" ");        // Pay FOOD 10
    keys.Snap().Type("\r").Type("2\r10\r\r").Type(" ");  // Enter: Pay again
    keys.Type("2\r").Type("Z\r");                        // Move money, left at once
    keys.Snap().Type("22222\r");                         // from Move money to End Session
    ASSERT_EQ(RunPursly(), 0);
    EXPECT_EQ(keys.Snapshot(0).At(8, 25).bg, 4);
    EXPECT_EQ(keys.Snapshot(1).At(9, 25).bg, 4);
    EXPECT_EQ(pursly::EnvelopeOf(2), 13000);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

// Escape at the date question ends pursly as End Session does, with nothing written.
TEST_F(PurslyHelpTest, EscapeAtTheDateQuestionEndsCleanly) {
    WriteDirectory(HelpBudget());
    keys.Type("12-0").Key("\x1b");
    EXPECT_EQ(RunPursly(), 0);
    EXPECT_TRUE(keys.Released());
    EXPECT_TRUE(machine.shut_down);
    EXPECT_FALSE(RegisterExists());
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace purs
