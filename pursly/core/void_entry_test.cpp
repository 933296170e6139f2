#include "pursly/core/void_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pursly/core/core_test_book.h"
#include "pursly/core/core_test_budget.h"
#include "testing/test_support.h"

namespace purs::pursly {
namespace {

using testing_book::Book;
using testing_support::MakeFixtureBudget;

constexpr int kMortg = 1, kFood = 3, kMisc = 9, kEmerg = 1;
const BudgetDay kDay = MakeBudgetDay(2026, 1, 12);
const BudgetDay kLater = MakeBudgetDay(2026, 2, 9);

class VoidTest : public ::testing::Test {
  public:
    void SetUp() override {
        ExactLoanBalance = {};
        ForeignPaymentNote = {};
        MakeFixtureBudget(2, 1);
        book.Open(kDay);
    }
    // The entry numbered `number` voided today; the plan must take it.
    Entry VoidOf(int number, const BudgetDay& day = kLater) {
        const std::vector<Entry> entries = book.Entries();
        const size_t index = static_cast<size_t>(number - 1);
        const VoidPlan plan = PlanVoid(entries, index);
        EXPECT_EQ(plan.refusal, "");
        Entry entry = ApplyVoid(plan, entries[index], day, book.next);
        book.Add(entry);
        return entry;
    }
    std::string RefusalOf(int number) {
        return PlanVoid(book.Entries(), static_cast<size_t>(number - 1)).refusal;
    }
    void Deposit(Cents job, Cents to_reserve, const BudgetDay& day = kDay) {
        DepositRequest request;
        request.income[1] = job;
        request.to_savings = to_reserve;
        request.savings_account = kEmerg;
        request.confirm_second = true;
        const DepositResult result = pursly::Deposit(request, day);
        ASSERT_EQ(result.refusal, Refusal::None);
        book.Add(DepositEntry(result, day, 0));
    }
    void PayItem(int slot, Cents amount, const std::string& note = "",
                 const BudgetDay& day = kDay) {
        const PaymentResult result = Pay({slot, amount, note, true}, day);
        ASSERT_EQ(result.refusal, Refusal::None);
        book.Add(PaymentEntry(result, note, day, 0));
    }
    void Moved(const MoveResult& result) {
        ASSERT_EQ(result.refusal, Refusal::None);
        book.Add(MoveEntry(result, kDay, 0));
    }
    Book book;
};

// Every kind of entry a household records is put back by its void, every figure of the model
// as it was before it (checking and its record since the statement, envelopes, arrears,
// savings, the loan's exact balance, what a source brought, the week's deposit, the item's
// notes), and the register still agrees with itself and with the model.
TEST_F(VoidTest, EachKindOfEntryIsPutBackWhole) {
    struct Case {
        const char* what;
        std::function<void(VoidTest&)> record;
        const char* question;
    };
    const Case cases[] = {
        {"deposit with savings", [](VoidTest& t) { t.Deposit(64000, 2500); },
         "Void the deposit of 640.00 on 01-12-26?"},
        {"loan payment", [](VoidTest& t) { t.PayItem(kMortg, 120000, "chk 101"); },
         "Void the payment of 1200.00 from MORTG on 01-12-26?"},
        {"payment beyond the envelope", [](VoidTest& t) { t.PayItem(kFood, 5750, "shop"); },
         "Void the payment of 57.50 from FOOD on 01-12-26?"},
        {"move between envelopes",
         [](VoidTest& t) { t.Moved(MoveBetweenEnvelopes(0, kFood, 1000)); },
         "Void the move of 10.00 from unassigned to FOOD on 01-12-26?"},
        {"move to savings", [](VoidTest& t) { t.Moved(MoveToSavings(0, kEmerg, 5000)); },
         "Void the move of 50.00 from unassigned to reserve EMERG on 01-12-26?"},
        {"move from savings", [](VoidTest& t) { t.Moved(MoveFromSavings(0, kMisc, 1500)); },
         "Void the move of 15.00 from free savings to MISC on 01-12-26?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        book = Book{};
        book.Open(kDay);
        const BudgetModel before = Model;
        const auto loans_before = ExactLoanBalance;
        c.record(*this);
        ASSERT_FALSE(Model == before);
        const VoidPlan plan = PlanVoid(book.Entries(), 1);
        EXPECT_EQ(plan.question, c.question);
        const Entry entry = VoidOf(2);
        EXPECT_TRUE(Model == before);
        EXPECT_EQ(ExactLoanBalance[kMortg], loans_before[kMortg]);
        book.ExpectSound();
        // The void names what it reverses, and reads back so.
        const Entry read = book.Entries().back();
        EXPECT_EQ(read, entry);
        EXPECT_EQ(read.kind, EntryKind::Void);
        EXPECT_EQ(read.voids, 2);
        EXPECT_NE(book.text.find("\n    ; voids: 2\n"), std::string::npos);
    }
}

// A later payment of the same loan was worked out from the balance the earlier one left: the
// earlier one waits until the later one is voided, then both together put the loan back to
// the cent of its exact balance, beyond what a single holds.
TEST_F(VoidTest, ALoanPaymentWaitsForItsLaterPayments) {
    const Cents owed = LoanBalanceOf(kMortg);
    ASSERT_EQ(owed, 15000000);
    PayItem(kMortg, 120000);
    PayItem(kMortg, 120000, "", kLater);
    EXPECT_EQ(RefusalOf(2), "MORTG's later payment No. 3 depends on it: void that first.");
    VoidOf(3);
    VoidOf(2);
    EXPECT_EQ(LoanBalanceOf(kMortg), owed);
    EXPECT_EQ(ExactLoanBalance[kMortg], owed);
    book.ExpectSound();
    EXPECT_NE(book.text.find("liabilities:loan:MORTG  "), std::string::npos);
}

TEST_F(VoidTest, WhatCannotBeVoidedSaysWhy) {
    Deposit(64000, 0);                        // 2
    Deposit(1000, 0);                         // 3: a second deposit of the week
    Moved(MoveToSavings(0, 0, 5000));         // 4
    Moved(MoveFromSavings(0, kMisc, 85000));  // 5: free savings all spent again
    book.Add(CheckingEntry(RecordStatement(CheckingCents() + 100), kDay, 0));  // 6
    PayItem(kFood, 1000);                                                      // 7
    VoidOf(7);                                                                 // 8
    EXPECT_EQ(RefusalOf(1), "The opening entry is PURSPREP's budget: it cannot be voided.");
    EXPECT_EQ(RefusalOf(2), "Deposit No. 3 of the same week depends on it: void that first.");
    EXPECT_EQ(RefusalOf(4), "Free savings holds 0.00, less than the 50.00 to take back.");
    EXPECT_EQ(RefusalOf(6), "A statement is not voided: take the next one at Checking.");
    EXPECT_EQ(RefusalOf(7), "No. 7 is voided already, by No. 8.");
    EXPECT_EQ(RefusalOf(8), "A void cannot be voided: record the entry again instead.");
    MakeFixtureBudget(2, 1);  // pursprep changed the budget: the next start records it
    book.Open(kLater);        // 9
    EXPECT_EQ(RefusalOf(9), "An adjustment is PURSPREP's change: it cannot be voided.");
    // An item pursprep deleted has no envelope to take the money back.
    PayItem(kFood, 500);  // 10
    ItemCode[kFood] = PlaceholderCode;
    EXPECT_EQ(RefusalOf(10), "FOOD is no longer in the budget: the entry cannot be put back.");
    for (const int number : {2, 4, 6, 7, 8, 9})
        EXPECT_LE(RefusalOf(number).size() + std::string(" Press any key.").size(), 80u);
}

// An item renamed in pursprep keeps its slot: the void gives the money back to it under the
// name it has now, and the register's assertions still hold.
TEST_F(VoidTest, ARenamedItemTakesItsMoneyBackUnderItsNewName) {
    PayItem(kFood, 1000);
    ItemCode[kFood] = "GROC";
    book.Open(kLater);  // the rename, recorded at the next start
    const Cents envelope = EnvelopeOf(kFood);
    VoidOf(2);
    EXPECT_EQ(EnvelopeOf(kFood), envelope + 1000);
    const Entry voided = book.Entries().back();
    const Posting& back = voided.postings.back();
    EXPECT_EQ(back.account, "budget:GROC");
    EXPECT_EQ(back.amount, 1000);
    EXPECT_EQ(back.balance, 0);
    // The old name's envelope stays in the register, at 0: its figures are not the model's.
    book.ExpectSound(false);
}

// A voided payment's note leaves its item's last three, so the sheet shows the payment before
// it and this week's bill is due again; the next start does not take the older note for
// another item's.
TEST_F(VoidTest, AVoidedPaymentLeavesItsItemsNotes) {
    PayItem(kFood, 2000, "market", MakeBudgetDay(2026, 1, 5));
    PayItem(kFood, 5750, "wrong");
    ASSERT_TRUE(PaidThisWeek(kFood, kDay));
    VoidOf(3, kDay);
    EXPECT_FALSE(PaidThisWeek(kFood, kDay));
    EXPECT_EQ(LastPaymentOf(kFood).amount, 2000);
    EXPECT_EQ(ItemNotes[kFood][NotesPerItem], "");
    MarkForeignPaymentNotes(book.Entries());
    EXPECT_TRUE(LastPaymentOf(kFood).present);
}

// The week's only deposit voided: the week has none again, so the next deposit gives every
// envelope its weekly amount, and what each source brought goes back.
TEST_F(VoidTest, AWeeksOnlyDepositVoidedLeavesTheWeekWithoutOne) {
    book = Book{};
    book.Open(MakeBudgetDay(2026, 1, 5));
    Deposit(64000, 0, MakeBudgetDay(2026, 1, 5));
    Deposit(64000, 0);
    ASSERT_TRUE(DepositMadeThisWeek(kDay));
    VoidOf(3, kDay);
    EXPECT_FALSE(DepositMadeThisWeek(kDay));
    EXPECT_EQ(ReservedText, BudgetWeekKey(MakeBudgetDay(2026, 1, 5)));
    EXPECT_EQ(ToCents(IncomeAmounts[1][IncomeDeposited]), 0);
    book.ExpectSound();
}

}  // namespace
}  // namespace purs::pursly
