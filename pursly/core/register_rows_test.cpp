#include "pursly/core/register_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace purs::pursly {
namespace {

Posting Post(const std::string& account, Cents amount, std::optional<Cents> balance = {}) {
    Posting posting;
    posting.account = account;
    posting.amount = amount;
    posting.balance = balance;
    return posting;
}

// Each line shows the posting to checking when there is one, else the last (where a move's
// money went), else none; the newest entry comes first.
TEST(RegisterRowsTest, NewestFirstWithThePostingEachLineShows) {
    const std::vector<Entry> entries = {
        {1,
         "2026-12-21",
         EntryKind::Deposit,
         "Deposit",
         "",
         {Post("income:JOB", -50000), Post(CheckingAccount, 50000, 123456),
          Post("budget:RENT", 12500, 25000)},
         false,
         {}},
        {2,
         "2026-12-22",
         EntryKind::Move,
         "RENT to FOOD",
         "",
         {Post("budget:RENT", -1000, 24000), Post("budget:FOOD", 1000)},
         false,
         {}},
        {3, "2026-12-23", EntryKind::Adjustment, "Nothing posted", "", {}, false, {}},
    };
    const std::vector<RegisterRow> rows = RegisterRowsNewestFirst(entries);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, 3);
    EXPECT_EQ(rows[0].amount, std::nullopt);
    EXPECT_EQ(rows[0].balance, std::nullopt);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].kind, EntryKind::Move);
    EXPECT_EQ(rows[1].amount, 1000);
    EXPECT_EQ(rows[1].balance, std::nullopt);
    EXPECT_EQ(rows[2].date, "2026-12-21");
    EXPECT_EQ(rows[2].description, "Deposit");
    EXPECT_EQ(rows[2].amount, 50000);
    EXPECT_EQ(rows[2].balance, 123456);
}

}  // namespace
}  // namespace purs::pursly
