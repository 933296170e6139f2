#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/help_texts.h"
#include "pursly/pursly.h"
#include "pursly/reconcile.h"
#include "pursly/test_fixtures.h"
#include "shell/shell_test_fixtures.h"
#include "term/key_map.h"

namespace purs {
namespace {

using ::testing::HasSubstr;
using testing_support::PairOf;
using testing_support::TextAt;

class CheckingTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    void SetUp() override {
        BudgetModel model = pursly_testing::WeekBudget();
        model.CheckingBalance = 512.34f;  // 12.34 recorded since the statement of 500
        model.CheckingAux = 12.34f;
        StartOn(7, model);
    }
};

TEST_F(CheckingTest, AgreeingBalancesAreRecordedAsTheStatement) {
    keys.Snap().Type("512.34\r").Snap().Type("D").Snap().Type(" ");
    ReconcileChecking();
    const Screen& first = keys.Snapshot(0);
    EXPECT_EQ(first.RowTrimmed(4), "Checking balance by PURSLY                 512.34");
    EXPECT_EQ(first.RowTrimmed(5), "Last statement balance recorded            500.00");
    EXPECT_EQ(first.RowTrimmed(6), "Recorded since that statement               12.34");
    // Without a register nothing waits to be cleared: checking is the cleared balance.
    const Screen& compared = keys.Snapshot(1);
    EXPECT_EQ(compared.RowTrimmed(5),
              "Difference (statement - cleared)             0.00   The balances agree.");
    EXPECT_EQ(PairOf(compared.At(5, 53)), 5);
    EXPECT_EQ(compared.RowTrimmed(9), "    Every entry is cleared: none waits for a statement.");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24), "The statement is recorded. Press any key.");

    EXPECT_EQ(pursly::ToCents(CheckingCopy), 51234);
    EXPECT_EQ(CheckingAux, 0.0f);
    const BudgetModel in_memory = Model;
    LoadDataFile();
    EXPECT_TRUE(Model == in_memory);
}

TEST_F(CheckingTest, ADifferenceIsShownAndTakenOnlyWhenTheUserSaysSo) {
    keys.Type("500\r").Type("D").Snap().Type("N").Snap().Type("Z");
    ReconcileChecking();
    EXPECT_THAT(keys.Snapshot(0).RowText(22), HasSubstr("The difference of -12.34 goes to"));
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Take the difference and record the statement? (Y/N) (H=Help)");
    // N goes back to the list, to tick more.
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24), "");
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_FALSE(RegisterExists());

    AbortToMenu = 0;
    LoadDataFile();
    keys.Type("500\r").Type("DY").Type(" ");
    ReconcileChecking();
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(pursly::CheckingCents(), 50000);
    EXPECT_EQ(pursly::UnassignedMoney(), 50000 - pursly::EnvelopesTotal());
}

TEST_F(CheckingTest, BadStatementsAreRefusedAndZRecordsNothing) {
    struct Refused {
        const char* typed;
        const char* why;
    };
    const Refused kRefused[] = {{"5-", "one minus sign, in front"},
                                {"--5", "one minus sign, in front"},
                                {"1.2.3", "one point only"},
                                {"5x", "digits and one point only"}};
    for (const Refused& r : kRefused) keys.Type(std::string(r.typed) + "\r").Snap().Type(" ");
    keys.Type("\r").Snap().Type(" ");  // Enter alone: the statement has no default
    keys.Type("Z\r");
    ReconcileChecking();
    for (size_t k = 0; k < std::size(kRefused); ++k)
        EXPECT_EQ(keys.Snapshot(k).RowTrimmed(24), std::string("Your entry, ") + kRefused[k].typed +
                                                       " is in error: " + kRefused[k].why +
                                                       ". Press any key");
    EXPECT_EQ(keys.Snapshot(std::size(kRefused)).RowTrimmed(24),
              "Your entry,  is in error: an amount is needed. Press any key");
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_TRUE(DataFileNow() == file_before);
    EXPECT_FALSE(RegisterExists());
}

// An overdrawn account: the statement's negative balance is compared and recorded like any
// other, and the register carries it.
TEST_F(CheckingTest, ANegativeStatementIsRecorded) {
    keys.Type("-12.50\r").Snap().Type("DY").Type(" ");
    ReconcileChecking();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(3), "Statement balance                          -12.50");
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(5), "Difference (statement - cleared)          -524.84");
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(pursly::CheckingCents(), -1250);
    EXPECT_EQ(pursly::ToCents(CheckingCopy), -1250);
    EXPECT_EQ(pursly::UnassignedMoney(), -1250 - pursly::EnvelopesTotal());
    LoadDataFile();
    EXPECT_EQ(pursly::CheckingCents(), -1250);
    EXPECT_THAT(RegisterNow(), HasSubstr("-12.50"));
}

// A register of an opening (checking 1000.00) and three payments from FOOD and PHONE; the last,
// a card payment of 87.45, the bank has not shown yet. Checking is 837.05.
class ReconcileTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    void SetUp() override {
        BudgetModel model = pursly_testing::WeekBudget();
        model.ItemAmounts[2][3] = 300;
        model.ItemAmounts[3][3] = 40;
        model.CheckingBalance = 1000;
        model.CheckingCopy = 1000;
        StartOn(7, model);
        const pursly::Comparison opening =
            pursly::CompareWithModel(pursly::ReadRegister(pursly::RegisterFileName), Session.today);
        pursly::ApplyComparison(opening);
        pursly::AppendEntry(pursly::RegisterFileName, *opening.entry);
        Pay(2, 4550, "shop");
        Pay(3, 3000, "Chk 12");
        Pay(2, 8745, "card");
        Session.next_entry = 5;
        shell_testing::WriteDataFile(Model);
        LoadDataFile();
        file_before = DataFileNow();
        register_before = RegisterNow();
    }
    void Pay(int slot, pursly::Cents cents, const char* note) {
        const pursly::PaymentResult paid = pursly::Pay({slot, cents, note, true}, Session.today);
        ASSERT_EQ(paid.refusal, pursly::Refusal::None);
        pursly::AppendEntry(
            pursly::RegisterFileName,
            pursly::PaymentEntry(paid, note, Session.today,
                                 pursly::ReadRegister(pursly::RegisterFileName).NextNumber()));
    }
    static std::vector<int> ClearedNumbers() {
        std::vector<int> numbers;
        for (const pursly::Entry& e : pursly::ReadRegister(pursly::RegisterFileName).entries)
            if (e.cleared) numbers.push_back(e.number);
        return numbers;
    }
    void ExpectUnchanged() {
        EXPECT_EQ(AbortToMenu, 1);
        EXPECT_TRUE(DataFileNow() == file_before);
        EXPECT_EQ(RegisterNow(), register_before);
        EXPECT_FALSE(Session.pending.has_value());
    }
    std::string register_before;
};

TEST_F(ReconcileTest, TicksChangeTheDifferenceAndAtZeroTheTickedEntriesBecomeCleared) {
    keys.Snap().Type("924.50\r").Snap();
    keys.Type("2 ").Snap().Type("2\r2 ").Snap().Type("D").Snap().Type(" ");
    ReconcileChecking();
    const Screen& asked = keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(11), "Cleared balance                              0.00");
    EXPECT_EQ(asked.RowTrimmed(12), "Entries not yet cleared: 4, newest of 12-07-26");

    const Screen& list = keys.Snapshot(1);
    EXPECT_EQ(list.RowTrimmed(3), "Statement balance                          924.50");
    EXPECT_EQ(list.RowTrimmed(4), "Cleared, with the ticked entries             0.00");
    EXPECT_EQ(list.RowTrimmed(5), "Difference (statement - cleared)           924.50");
    EXPECT_EQ(TextAt(list, 9, 1, 36), ">   12-07-26  Payment FOOD card     ");
    EXPECT_EQ(TextAt(list, 9, 69, 11), "     -87.45");
    EXPECT_EQ(PairOf(list.At(9, 1)), 1);
    EXPECT_EQ(list.RowTrimmed(10),
              "    12-07-26  Payment PHONE Chk 12" + std::string(39, ' ') + "-30.00");
    EXPECT_EQ(TextAt(list, 12, 15, 16), "Opening balances");
    EXPECT_EQ(TextAt(list, 12, 73, 7), "1000.00");
    EXPECT_EQ(list.RowTrimmed(23),
              "\x18 \x19 move, SPACE or ENTER tick, PgUp PgDn a page.  D=Done  Z=Menu  H=Help");

    const Screen& one = keys.Snapshot(2);  // PHONE ticked
    EXPECT_EQ(TextAt(one, 10, 1, 3), "> \xFB");
    EXPECT_EQ(PairOf(one.At(10, 3)), 5);
    EXPECT_EQ(one.RowTrimmed(4), "Cleared, with the ticked entries           -30.00");
    EXPECT_EQ(one.RowTrimmed(5), "Difference (statement - cleared)           954.50");
    const Screen& agreed = keys.Snapshot(3);  // and FOOD's shop and the opening
    EXPECT_EQ(agreed.RowTrimmed(5),
              "Difference (statement - cleared)             0.00   The balances agree.");
    EXPECT_EQ(TextAt(agreed, 9, 3, 1), " ");
    EXPECT_EQ(keys.Snapshot(4).RowTrimmed(24), "The statement is recorded. Press any key.");

    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(ClearedNumbers(), (std::vector<int>{1, 2, 3}));
    // No entry for a difference of nothing; only the status bytes changed.
    EXPECT_EQ(RegisterNow().size(), register_before.size());
    EXPECT_EQ(pursly::CheckingCents(), 83705);
    EXPECT_EQ(pursly::ToCents(CheckingCopy), 92450);
    EXPECT_EQ(pursly::ToCents(CheckingAux), -8745);  // the card payment, recorded since
    const BudgetModel in_memory = Model;
    LoadDataFile();
    EXPECT_TRUE(Model == in_memory);

    // Next time only the card payment waits, against a cleared balance of 924.50.
    keys.Type("837.05\r").Snap().Type("Z");
    ReconcileChecking();
    EXPECT_EQ(LastSnap().RowTrimmed(4), "Cleared, with the ticked entries           924.50");
    EXPECT_EQ(TextAt(LastSnap(), 9, 15, 17), "Payment FOOD card");
    EXPECT_EQ(LastSnap().RowTrimmed(10), "");
}

// The import's way in: the statement's balance and its matches given, a difference left and
// taken after the question (N first goes back to the list), recorded as today's Checking
// entry, cleared as the statement shows it.
TEST_F(ReconcileTest, ADifferenceLeftIsTakenIntoTheUnassignedMoneyAfterTheQuestion) {
    const pursly::Cents unassigned = pursly::UnassignedMoney();
    keys.Snap().Type("D").Snap().Type("N").Snap().Type("DY").Type(" ");
    ReconcileWithStatement(92000, {1, 2, 3});
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(5), "Difference (statement - cleared)            -4.50");
    EXPECT_EQ(TextAt(keys.Snapshot(0), 12, 3, 1), "\xFB");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(22),
              "The difference of -4.50 goes to the unassigned money as today's Checking entry.");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(22), "");
    EXPECT_EQ(AbortToMenu, 0);
    EXPECT_EQ(ClearedNumbers(), (std::vector<int>{1, 2, 3, 5}));
    const pursly::Entry taken = pursly::ReadRegister(pursly::RegisterFileName).entries.back();
    EXPECT_EQ(taken.kind, pursly::EntryKind::Checking);
    EXPECT_EQ(taken.postings.at(0).amount, -450);
    EXPECT_EQ(pursly::CheckingCents(), 83255);
    EXPECT_EQ(pursly::UnassignedMoney(), unassigned - 450);
    EXPECT_EQ(pursly::ToCents(CheckingCopy), 92000);
    EXPECT_EQ(pursly::ToCents(CheckingAux), -8745);
    EXPECT_EQ(Session.next_entry, 6);
}

// Z or Escape on the list, or Z at the difference's question, leave everything as it was,
// ticks and all; H shows the list's help and the list comes back as it was.
TEST_F(ReconcileTest, LeavingRecordsNothingAndHelpShowsTheListsText) {
    const std::string leave[] = {"Z", "\x1b", "DZ"};
    for (const std::string& keys_out : leave) {
        SCOPED_TRACE(keys_out);
        AbortToMenu = 0;
        const size_t first = keys.SnapshotCount();
        keys.Type("1000\r").Type(" 2 ").Snap().Type("H").Snap().Type(" ").Snap();
        keys.Key(keys_out.substr(0, 1));
        if (keys_out.size() > 1) keys.Type(keys_out.substr(1));
        ReconcileChecking();
        ASSERT_EQ(keys.KeysLeft(), 0u);
        const std::string_view help = HelpTextOf(HelpEntry::StatementTicks)[0];
        EXPECT_EQ(TextAt(keys.Snapshot(first + 1), 13, 11, static_cast<int>(help.size())), help);
        EXPECT_TRUE(keys.Snapshot(first + 2).cells == keys.Snapshot(first).cells);
        ExpectUnchanged();
        EXPECT_EQ(pursly::CheckingCents(), 83705);
        LoadDataFile();
    }
}

// A long list moves a page with PgDn and PgUp (the keypad's 3 and 9), the arrows at its ends
// saying there is more.
TEST_F(ReconcileTest, ALongListScrollsAPageAtATime) {
    for (int k = 0; k < 14; ++k) Pay(2, 100, "");
    keys.Type("0\r").Snap().Key(KeyTextOf(TerminalKey::PageDown, false)).Snap();
    keys.Type("3").Snap().Type("9").Snap().Type("Z");
    ReconcileChecking();
    EXPECT_EQ(TextAt(keys.Snapshot(0), 9, 1, 1), ">");
    EXPECT_EQ(TextAt(keys.Snapshot(0), 20, 80, 1), "\x19");
    EXPECT_EQ(TextAt(keys.Snapshot(0), 9, 80, 1), " ");
    // 18 entries: a page down marks the 13th, the list now starting at the 2nd.
    EXPECT_EQ(TextAt(keys.Snapshot(1), 20, 1, 1), ">");
    EXPECT_EQ(TextAt(keys.Snapshot(1), 9, 80, 1), "\x18");
    EXPECT_EQ(TextAt(keys.Snapshot(2), 20, 15, 16), "Opening balances");
    EXPECT_EQ(TextAt(keys.Snapshot(2), 20, 1, 1), ">");
    EXPECT_EQ(TextAt(keys.Snapshot(3), 9, 1, 1), ">");
    EXPECT_EQ(AbortToMenu, 1);
}

}  // namespace
}  // namespace purs
