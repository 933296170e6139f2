/*
 * Runs CloseScreen against scripted keys and a simulated machine, then checks the saved file, the
 * screen and the printer. With no printer the path ends after the save, a refusal ends it at the
 * offer, and any other accepted answer leads through both printer prompts to the printed page.
 * Snapshots hold the screen as it stood at a key wait, while TheScreen() shows what is left at the
 * end. PrinterCount, PrintedPages and MenuChoice are shared program state, so tests set what they
 * need before the call.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/console.h"
#include "shell/shell.h"
#include "shell/shell_test_fixtures.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PairOf;
using testing_support::TextAt;

// Menu choice 2 puts the prompts at column 1; the tests of choice 4 override it after SetUp to get
// column 20.
class CloseScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Model = shell_testing::SmallBudget();
        MenuChoice = 2;
    }
    // Answers the print offer with yes and goes through both printer prompts.
    void TypePrintedPage() { keys.Type("Y").Type("D").Type(" "); }

    // Declared before keys and machine, because members are built in declaration order and those
    // two references point into it.
    testing_support::ProgramState state;
    testing_support::TempDataDir dir;
    ScriptedKeys& keys = state.keys;
    TestMachine& machine = state.machine;
};

// No key is scripted, so a prompt would fail the test by running out of keys.
TEST_F(CloseScreenTest, WithoutPrinterSavesAndAsksNothing) {
    PrinterCount = 0;
    CloseScreen();
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_EQ(TheScreen().RowTrimmed(24), "Now Saving Data.");
    EXPECT_EQ(PairOf(TheScreen().At(24, 1)), 3);
    BudgetModel saved;
    ParseDataFile(testing_support::ReadFileText(DataFileName), saved);
    EXPECT_EQ(saved, Model);
    EXPECT_TRUE(machine.printer_output.empty());
}

TEST_F(CloseScreenTest, PrintOfferPromptsInOrderThenSendsThePage) {
    PrinterCount = 1;
    MoveCursor(3, 1);
    SetColourPair(2);
    PrintText("the page on the screen");
    keys.Snap().Type("Y").Snap().Type("x").Snap().Type("D").Snap().Type(" ");
    CloseScreen();
    ASSERT_EQ(keys.SnapshotCount(), 4u);
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Do you want to print this page? (Y/N)");
    EXPECT_EQ(PairOf(keys.Snapshot(0).At(24, 1)), 3);
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24), "When printer is ON, press SHIFT D.");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24),
              "When printer is ON, press SHIFT D.");  // again after x
    EXPECT_EQ(keys.Snapshot(3).RowTrimmed(24),
              "To print page press SHIFT and PRTSC, and then press any key");
    // The prompt is 59 characters long, so this is its last one.
    EXPECT_EQ(PairOf(keys.Snapshot(3).At(24, 59)), 3);
    ASSERT_EQ(machine.printed_pages.size(), 1u);
    EXPECT_THAT(machine.printed_pages[0], ::testing::HasSubstr("the page on the screen"));
    EXPECT_EQ(PrintedPages, 1);
    EXPECT_EQ(machine.printer_output.find('\f'), std::string::npos);
    EXPECT_EQ(TheScreen().RowTrimmed(24), "");
    // The row is cleared while pair 3 is still set and pair 2 is chosen only afterwards, so the
    // blank cells and the current colours differ.
    EXPECT_EQ(PairOf(TheScreen().At(24, 1)), 3);
    EXPECT_EQ(TheScreen().fg, ColourPair[2].fg);
    EXPECT_EQ(TheScreen().bg, ColourPair[2].bg);
}

// PrintedPages goes 0, 1, then 2, which sends the form feed and resets it to 0; the third page
// brings it to 1 again.
TEST_F(CloseScreenTest, SecondPrintedPageSendsOneFormFeedAfterIt) {
    PrinterCount = 1;
    TypePrintedPage();
    CloseScreen();
    EXPECT_EQ(machine.printer_output.find('\f'), std::string::npos);
    TypePrintedPage();
    CloseScreen();
    ASSERT_EQ(machine.printed_pages.size(), 2u);
    EXPECT_EQ(machine.printer_output,
              machine.printed_pages[0] + machine.printed_pages[1] + "\f\r\n");
    EXPECT_EQ(PrintedPages, 0);
    TypePrintedPage();
    CloseScreen();
    EXPECT_EQ(PrintedPages, 1);
    EXPECT_EQ(std::count(machine.printer_output.begin(), machine.printer_output.end(), '\f'), 1);
}

TEST_F(CloseScreenTest, DecliningTheOfferCountsNoPage) {
    PrinterCount = 2;
    PrintedPages = 1;
    keys.Type("\r").Type("n");  // Enter is not an answer
    CloseScreen();
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_EQ(PrintedPages, 1);
    EXPECT_TRUE(machine.printer_output.empty());
}

// Only N or n declines the offer, so z prints; the lower-case d passes the printer prompt as well.
TEST_F(CloseScreenTest, ZAtTheOfferGoesOnLikeYes) {
    PrinterCount = 3;
    keys.Type("z").Type("d").Type(" ");
    CloseScreen();
    EXPECT_EQ(machine.printed_pages.size(), 1u);
    EXPECT_EQ(PrintedPages, 1);
}

TEST_F(CloseScreenTest, DisplayIncomeAndSavingsPromptsStartAtColumnTwenty) {
    MenuChoice = 4;
    PrinterCount = 1;
    MoveCursor(24, 1);
    SetColourPair(2);
    PrintText("INCOME-BLOCK-COLUMNS");  // 20 characters: column 20 gets covered
    keys.Snap().Type("Y").Snap().Type("D").Snap().Type(" ");
    CloseScreen();
    const std::string kept = "INCOME-BLOCK-COLUMN";
    const char* prompts[] = {"Do you want to print this page? (Y/N)",
                             "When printer is ON, press SHIFT D.",
                             "To print page press SHIFT and PRTSC, and then press any key"};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(prompts[k]);
        const Screen& s = keys.Snapshot(k);
        EXPECT_EQ(TextAt(s, 24, 1, 19), kept);
        EXPECT_EQ(PairOf(s.At(24, 1)), 2);
        // The second prompt has 34 characters against 37 in the first, so an exact match also
        // shows that the old tail was cleared.
        EXPECT_EQ(s.RowTrimmed(24), kept + prompts[k]);
    }
    // The last clearing takes the whole row.
    EXPECT_EQ(TheScreen().RowTrimmed(24), "");
}

TEST_F(CloseScreenTest, DisplayIncomeAndSavingsSavingMessageStartsAtColumnTwenty) {
    MenuChoice = 4;
    PrinterCount = 0;
    MoveCursor(24, 1);
    SetColourPair(2);
    PrintText("INCOME");
    CloseScreen();
    // Six letters and 13 blanks fill columns 1 to 19.
    EXPECT_EQ(TheScreen().RowTrimmed(24), "INCOME" + std::string(13, ' ') + "Now Saving Data.");
}

}  // namespace
}  // namespace purs
