#include "pursly/core/register_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "pursly/core/core_test_book.h"
#include "pursly/core/core_test_budget.h"
#include "pursly/core/core_test_register.h"
#include "pursly/core/void_entry.h"
#include "testing/test_support.h"

namespace purs::pursly {
namespace {

using testing_book::Book;

constexpr int kMortg = 1, kFood = 3, kMisc = 9, kEmerg = 1;
const BudgetDay kDay = MakeBudgetDay(2026, 1, 12);

// A week of a household: the opening, a deposit, the mortgage, food, moves between envelopes
// and to and from savings, and a void of the food payment.
class RegisterRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ExactLoanBalance = {};
        ForeignPaymentNote = {};
        testing_support::MakeFixtureBudget(2, 1);
        book.Open(kDay);  // 1
        DepositRequest deposit;
        deposit.income[1] = 60000;
        book.Add(DepositEntry(pursly::Deposit(deposit, kDay), kDay, 0));  // 2
        book.Add(PaymentEntry(Pay({kMortg, 120000, "chk 101", true}, kDay), "chk 101", kDay,
                              0));  // 3
        book.Add(PaymentEntry(Pay({kFood, 5750, "corner shop", true}, kDay), "corner shop", kDay,
                              0));                                               // 4
        book.Add(MoveEntry(MoveBetweenEnvelopes(kFood, kMisc, 1000), kDay, 0));  // 5
        book.Add(MoveEntry(MoveToSavings(0, 0, 2500), kDay, 0));                 // 6
        book.Add(MoveEntry(MoveFromSavings(kEmerg, kFood, 1500), kDay, 0));      // 7
        const std::vector<Entry> entries = book.Entries();
        ASSERT_EQ(PlanVoid(entries, 3).refusal, "");
        book.Add(ApplyVoid(PlanVoid(entries, 3), entries[3], kDay, 0));  // 8
        entries_ = book.Entries();
    }
    Book book;
    std::vector<Entry> entries_;
};

TEST_F(RegisterRowsTest, EachRowSaysWhatHappenedInTheHouseholdsWords) {
    const std::vector<RegisterRow> rows = RegisterRowsNewestFirst(entries_);
    ASSERT_EQ(rows.size(), 8u);
    std::vector<std::string> what;
    for (const RegisterRow& row : rows) what.push_back(row.what);
    EXPECT_EQ(what, (std::vector<std::string>{
                        "Void of No. 4: payment of 57.50 from FOOD", "Move reserve EMERG to FOOD",
                        "Move unassigned to free savings", "Move FOOD to MISC",
                        "Payment FOOD corner shop", "Payment MORTG chk 101", "Deposit",
                        "Opening balances"}));
    for (const RegisterRow& row : rows) EXPECT_EQ(row.date, "01-12-26");
    // Checking's balance on every row; a move between envelopes carries it.
    EXPECT_EQ(rows[7].checking_balance, 300000);
    EXPECT_EQ(rows[6].checking, 60000);
    EXPECT_EQ(rows[6].checking_balance, 360000);
    EXPECT_EQ(rows[5].checking, -120000);
    EXPECT_EQ(rows[4].checking_balance, 234250);
    EXPECT_EQ(rows[3].checking, std::nullopt);
    EXPECT_EQ(rows[3].checking_balance, 234250);
    EXPECT_EQ(rows[0].checking, 5750);
    EXPECT_EQ(rows[0].checking_balance, CheckingCents());
    // The envelope an entry touched, by its code: a payment's, where a move's money went; none
    // for a deposit, which touches every one.
    EXPECT_EQ(rows[4].envelope, "FOOD");
    EXPECT_EQ(rows[4].envelope_change, -5750);
    EXPECT_EQ(rows[3].envelope, "MISC");
    EXPECT_EQ(rows[3].envelope_change, 1000);
    EXPECT_EQ(rows[2].envelope, "");  // the unassigned money is no envelope
    EXPECT_EQ(rows[6].envelope, "");
    EXPECT_EQ(rows[0].envelope_balance, EnvelopeOf(kFood));
    EXPECT_EQ(rows[4].voided_by, 8);
    EXPECT_EQ(rows[3].voided_by, 0);
}

// Only the entries of one envelope, each showing what that envelope did: the deposit too.
TEST_F(RegisterRowsTest, OneEnvelopesRowsShowThatEnvelope) {
    const std::vector<RegisterRow> rows = RegisterRowsNewestFirst(entries_, kFood);
    std::vector<int> numbers;
    for (const RegisterRow& row : rows) {
        numbers.push_back(row.number);
        EXPECT_EQ(row.envelope, "FOOD");
    }
    EXPECT_EQ(numbers, (std::vector<int>{8, 7, 5, 4, 2, 1}));
    EXPECT_EQ(rows[4].envelope_change, ToCents(ItemAmounts[kFood][AmountWeekly]));
}

// A register written before savings were assets still reads "free savings"; a date an entry
// was for reads as the screens write dates.
TEST(RegisterRowsWords, OldAccountsAndLateDatesInTheScreensWords) {
    testing_support::MakeFixtureBudget(2, 1);
    Posting from, to;
    from.account = "budget:unassigned";
    from.amount = -2500;
    from.is_virtual = true;
    to.account = "savings:free";
    to.amount = 2500;
    std::vector<Entry> entries(2);
    entries[0].number = 1;
    entries[0].kind = EntryKind::Move;
    entries[0].description = "Move unassigned to savings:free";
    entries[0].postings = {from, to};
    entries[1].number = 2;
    entries[1].kind = EntryKind::Payment;
    entries[1].description = "Payment FOOD (for 2026-01-05)";
    const std::vector<RegisterRow> rows = RegisterRowsNewestFirst(entries);
    EXPECT_EQ(rows[1].what, "Move unassigned to free savings");
    EXPECT_EQ(rows[0].what, "Payment FOOD (for 01-05-26)");
}

TEST(RegisterRowsWords, WordsFitWholeOrEndWithAnEllipsis) {
    struct Case {
        const char* words;
        size_t width;
        const char* fitted;
    };
    const Case cases[] = {
        {"Payment FOOD", 28, "Payment FOOD"},
        {"Checking agreed with the statement", 28, "Checking agreed with the..."},
        {"Move unassigned to free savings", 28, "Move unassigned to free..."},
        {"Supercalifragilistic words", 10, "Superca..."},
        {"ab cd", 3, "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(FitWords(c.words, c.width), c.fitted) << c.words;
    EXPECT_EQ(WrapWords("Void of No. 4: payment of 57.50 from FOOD", 16),
              (std::vector<std::string>{"Void of No. 4:", "payment of 57.50", "from FOOD"}));
}

// The detail of a loan's payment: every figure it changed, the principal and the balance owed
// beside the interest and the escrow, the envelope with its arrears; the check number.
TEST_F(RegisterRowsTest, ALoanPaymentsDetailHasEveryFigure) {
    const EntryDetail detail = MakeEntryDetail(entries_, 2);
    EXPECT_EQ(detail.number, 3);
    EXPECT_EQ(detail.date, "01-12-26");
    EXPECT_EQ(detail.check, "101");
    std::vector<std::string> what;
    for (const DetailLine& line : detail.lines) what.push_back(line.what);
    EXPECT_EQ(what, (std::vector<std::string>{"Checking", "MORTG interest", "MORTG escrow",
                                              "MORTG principal", "MORTG balance owed",
                                              "Envelope MORTG"}));
    const Cents interest = *detail.lines[1].change;
    EXPECT_EQ(interest, 81250);  // 150000.00 x 6.5 % / 12
    EXPECT_EQ(*detail.lines[2].change, 15000);
    EXPECT_EQ(*detail.lines[3].change, 120000 - 81250 - 15000);
    EXPECT_EQ(*detail.lines[4].now, 15000000 - (120000 - 81250 - 15000));
    EXPECT_EQ(detail.lines[5].arrears, ArrearsOf(kMortg));
    EXPECT_EQ(detail.cleared, false);
    entries_[2].cleared = true;
    EXPECT_EQ(MakeEntryDetail(entries_, 2).cleared, true);
    EXPECT_EQ(MakeEntryDetail(entries_, 4).cleared, std::nullopt);  // no checking: no statement
    EXPECT_EQ(MakeEntryDetail(entries_, 3).voided_by, 8);
    EXPECT_EQ(MakeEntryDetail(entries_, 7).voids, 4);
}

TEST_F(RegisterRowsTest, FindByWordsOrAmountFromTheMarkedRowOn) {
    const std::vector<RegisterRow> rows = RegisterRowsNewestFirst(entries_);
    EXPECT_EQ(FindRow(rows, entries_, "food", 0), 0);
    EXPECT_EQ(FindRow(rows, entries_, "food", 1), 1);
    EXPECT_EQ(FindRow(rows, entries_, "CORNER", 0), 4);
    EXPECT_EQ(FindRow(rows, entries_, "57.5", 5), 0);  // after the oldest, from the top again
    EXPECT_EQ(FindRow(rows, entries_, "1200", 0), 5);
    EXPECT_EQ(FindRow(rows, entries_, "rent", 0), -1);
    EXPECT_EQ(FindRow(rows, entries_, "", 0), -1);
}

// Read from its end a part at a time, a register of years gives the rows the whole read gives,
// each with checking's balance, one envelope's alone too; the first page needs only the end.
TEST(RegisterPagesTest, PartsFromTheEndGiveTheRowsOfTheWhole) {
    testing_support::TempDataDir dir;
    using namespace std::chrono;
    std::string text = testing_support::HouseholdRegister(3, year{2026} / November / 30);
    // A comment block across where a part begins is read with the whole file.
    const size_t middle = text.find("\n\n", text.size() / 2) + 2;
    std::string with_comment = text;
    with_comment.insert(middle, "comment\n2026-01-05 x  ; pursly: 1 deposit 0\nend comment\n");
    for (const std::string& register_text : {text, with_comment}) {
        std::ofstream(RegisterFileName, std::ios::binary | std::ios::trunc) << register_text;
        const std::vector<Entry> entries = ReadRegister(RegisterFileName).entries;
        ASSERT_GT(entries.size(), 500u);
        for (const int only : {0, kFood}) {
            RegisterPages pages(RegisterFileName, only);
            pages.ReadRows(36);
            EXPECT_GE(pages.Rows().size(), 37u);
            if (register_text == text) {
                EXPECT_FALSE(pages.AllRead());
            }
            pages.ReadRows(100000);
            EXPECT_TRUE(pages.AllRead());
            EXPECT_EQ(pages.Rows(), RegisterRowsNewestFirst(entries, only));
            EXPECT_EQ(pages.Entries(), entries);
        }
    }
    std::remove(RegisterFileName);
    RegisterPages none(RegisterFileName);
    none.ReadRows(10);
    EXPECT_TRUE(none.Rows().empty());
}

}  // namespace
}  // namespace purs::pursly
