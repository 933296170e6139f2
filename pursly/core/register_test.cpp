#include "pursly/core/register.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "pursly/core/core_test_budget.h"
#include "testing/test_support.h"

namespace purs::pursly {
namespace {

using testing_support::MakeFixtureBudget;
using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

// Slots in the budget that MakeFixtureBudget sets up. The account names and sentences expected
// below, such as budget:MORTG and PHONE, depend on these numbers.
constexpr int kMortg = 1, kPhone = 4, kGifts = 8, kMisc = 9;

// The shared date of nearly all operations here, so an entry goes back in time only where a test
// picks an earlier day on purpose.
const BudgetDay kDay = MakeBudgetDay(2026, 1, 12);

class RegisterTest : public ::testing::Test {
  protected:
    // Both tables are cleared along with the budget: an exact loan balance or a foreign-note mark
    // left by another test would change what LoanBalanceOf and LastPaymentOf answer.
    void SetUp() override {
        ExactLoanBalance = {};
        ForeignPaymentNote = {};
        MakeFixtureBudget(2, 1);
    }
    // Starts the register as pursly's first start does, then runs one of every operation,
    // appending each entry as the program does.
    void RunAWeek() {
        // Must come first: it writes the opening entry, against whose balances the later entries
        // are read.
        Record(CompareWithModel(ReadRegister(RegisterFileName), kDay));
        DepositRequest deposit;
        deposit.income[1] = 60000;
        deposit.income[2] = 4000;
        deposit.to_savings = 2500;
        deposit.savings_account = 1;
        const DepositResult d = Deposit(deposit, kDay);
        ASSERT_EQ(d.refusal, Refusal::None);
        // Each entry is appended before the next operation runs, since it reads its balances from
        // the model as that operation left it.
        Append(DepositEntry(d, kDay, Next()));
        const PaymentResult p = Pay({kMortg, 120000, "chk 101", true}, kDay);
        ASSERT_EQ(p.refusal, Refusal::None);
        Append(PaymentEntry(p, "chk 101", kDay, Next()));
        MoveResult m = MoveBetweenEnvelopes(kMisc, kPhone, 1000);
        ASSERT_EQ(m.refusal, Refusal::None);
        Append(MoveEntry(m, kDay, Next()));
        m = MoveToSavings(0, 0, 5000);
        ASSERT_EQ(m.refusal, Refusal::None);
        Append(MoveEntry(m, kDay, Next()));
        m = MoveFromSavings(1, 3, 1500);
        ASSERT_EQ(m.refusal, Refusal::None);
        Append(MoveEntry(m, kDay, Next()));
        // The statement is 12.34 below the model's checking, so there is a real difference for the
        // checking entry to record.
        const CheckingResult c = RecordStatement(CheckingCents() - 1234);
        ASSERT_EQ(c.refusal, Refusal::None);
        Append(CheckingEntry(c, kDay, Next()));
    }
    // Applies before appending because the entry's figures already include the arrears being
    // stored. When nothing differs there is no entry and the file stays as it is.
    void Record(const Comparison& comparison) {
        ApplyComparison(comparison);
        if (comparison.entry) AppendEntry(RegisterFileName, *comparison.entry);
    }
    void Append(const Entry& entry) { AppendEntry(RegisterFileName, entry); }
    // Marks the notes afresh from the given entries, then looks at them through LastPaymentOf,
    // where a note marked foreign counts as no payment.
    void MarkNotesAndExpectShown(const std::vector<Entry>& entries,
                                 std::initializer_list<std::pair<int, bool>> shown) {
        MarkForeignPaymentNotes(entries);
        for (const auto& [slot, present] : shown)
            EXPECT_EQ(LastPaymentOf(slot).present, present) << "slot " << slot;
    }
    int Next() { return ReadRegister(RegisterFileName).NextNumber(); }

    ProgramState state;
    TempDataDir dir;
};

TEST_F(RegisterTest, EntriesReadBackAsWrittenAndAgreeWithTheModel) {
    EXPECT_EQ(ReadRegister(RegisterFileName).state, RegisterState::Missing);
    RunAWeek();
    const RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::Sound) << ReadFileText(RegisterFileName);
    // Opening, deposit, payment, three moves and the statement make seven.
    ASSERT_EQ(read.entries.size(), 7u);
    for (size_t k = 0; k < read.entries.size(); ++k) {
        EXPECT_EQ(read.entries[k].number, static_cast<int>(k) + 1);
        // Every entry reads back into the same entry.
        EXPECT_EQ(ParseRegister(FormatEntry(read.entries[k])).entries.at(0), read.entries[k]);
    }
    EXPECT_EQ(read.entries[0].kind, EntryKind::Opening);
    EXPECT_EQ(read.entries[6].kind, EntryKind::Checking);
    // The balances the entries left are the model's, every one of them.
    EXPECT_EQ(LastBalances(read.entries), ModelBalances());
    // With nothing changed since the last entry the comparison must stay silent, or every start
    // would add an adjustment.
    const Comparison again = CompareWithModel(read, kDay);
    EXPECT_TRUE(again.differences.empty()) << again.differences.front();
    EXPECT_FALSE(again.entry);
}

TEST_F(RegisterTest, AnEntryDatedBeforeTheLastOneTakesItsDate) {
    RunAWeek();
    const BudgetDay earlier = MakeBudgetDay(2025, 12, 29);
    // The move is already made in the model and the entry carries 2025-12-29; only AppendEntry,
    // seeing a later last entry, changes what is written.
    const Entry moved = MoveEntry(MoveBetweenEnvelopes(kMisc, kPhone, 100), earlier, Next());
    Append(moved);
    const Entry read = ReadRegister(RegisterFileName).entries.back();
    EXPECT_EQ(read.date, "2026-01-12");
    EXPECT_EQ(read.description, moved.description + " (for 2025-12-29)");
    // The amounts and asserted balances stay as built, because the entry still stands last in the
    // file and follows on from the one before.
    EXPECT_EQ(read.postings, moved.postings);
}

// pursprep keeps ItemNotes by slot when it moves items: a note shows as the item's last payment
// only while the register's last payment from that item's envelope has its date and amount.
TEST_F(RegisterTest, APaymentNoteShowsOnlyUnderTheItemItWasMadeFor) {
    constexpr int kCar = 2, kFood = 3;
    Record(CompareWithModel(ReadRegister(RegisterFileName), kDay));
    const PaymentResult food = Pay({kFood, 5000, "shop", true}, kDay);
    Append(PaymentEntry(food, "shop", kDay, Next()));
    const BudgetDay earlier = MakeBudgetDay(2026, 1, 5);  // written "(for 2026-01-05)"
    const PaymentResult phone = Pay({kPhone, 2000, "", true}, earlier);
    Append(PaymentEntry(phone, "", earlier, Next()));
    ItemNotes[kCar][1] = "2026-01-12 350.00";  // no payment of CAR in the register
    const std::vector<Entry> entries = ReadRegister(RegisterFileName).entries;

    MarkNotesAndExpectShown(entries, {{kCar, false}, {kFood, true}, {kPhone, true}});
    MarkNotesAndExpectShown({}, {{kCar, true}, {kFood, true}, {kPhone, true}});
    std::swap(ItemCode[kFood], ItemCode[kPhone]);  // the items moved, their notes did not
    MarkNotesAndExpectShown(entries, {{kCar, false}, {kFood, false}, {kPhone, false}});
    std::swap(ItemCode[kFood], ItemCode[kPhone]);
    ItemCode[kFood] = "GROC";  // renamed in its slot: the note is still its own
    MarkNotesAndExpectShown(entries, {{kCar, false}, {kFood, true}, {kPhone, true}});
    // A payment made since is the item's own.
    ASSERT_EQ(Pay({kFood, 1000, "", true}, kDay).refusal, Refusal::None);
    EXPECT_TRUE(LastPaymentOf(kFood).present);
    EXPECT_EQ(LastPaymentOf(kFood).amount, 1000);
}

TEST_F(RegisterTest, APaymentEntryAsTheToolsSeeIt) {
    ItemAmounts[kMortg][3] = 1200.00f;
    const PaymentResult p = Pay({kMortg, 120000, "chk 101; late", true}, kDay);
    ASSERT_EQ(p.refusal, Refusal::None);
    EXPECT_EQ(FormatEntry(PaymentEntry(p, "chk 101; late", kDay, 3)),
              "2026-01-12   Payment MORTG chk 101\xEF\xBC\x9B late  ; pursly: 3 payment 5\n"
              "    assets:checking                    $-1200.00 = $1800.00\n"
              "    expenses:MORTG:interest              $812.50\n"
              "    expenses:MORTG:escrow                $150.00\n"
              "    liabilities:loan:MORTG               $237.50 = $-149762.50\n"
              "    (budget:MORTG)                     $-1200.00 = $0.00  ; slot: 1, arrears: 0.00\n"
              "\n");
}

// Clearing changes the status byte of each entry named and nothing else: the file keeps its
// length and every other byte, so what was read of it before still stands.
TEST_F(RegisterTest, ClearingChangesOnlyTheStatusBytesOfTheEntriesNamed) {
    RunAWeek();
    const std::string before = ReadFileText(RegisterFileName);
    MarkCleared(RegisterFileName, {3, 2});
    const std::string after = ReadFileText(RegisterFileName);
    ASSERT_EQ(after.size(), before.size());
    std::vector<size_t> changed;
    for (size_t k = 0; k < before.size(); ++k)
        if (before[k] != after[k]) changed.push_back(k);
    const RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::Sound);
    std::vector<size_t> statuses;
    for (size_t k = 0; k < read.entries.size(); ++k) {
        const bool named = k == 1 || k == 2;
        EXPECT_EQ(read.entries[k].cleared, named) << k;
        if (named)
            statuses.push_back(
                after.find("\n2026-01-12 * ", statuses.empty() ? 0 : statuses.back()) + 12);
    }
    EXPECT_EQ(changed, statuses);
    EXPECT_EQ(after.substr(statuses[0] - 11, 20), "2026-01-12 * Deposit");
    // Cleared again, or not at all: nothing changes; a number the register does not hold is
    // refused before anything is written.
    MarkCleared(RegisterFileName, {2});
    MarkCleared(RegisterFileName, {});
    EXPECT_THROW(MarkCleared(RegisterFileName, {4, 99}), FatalError);
    EXPECT_EQ(ReadFileText(RegisterFileName), after);
    // A cleared entry reads back as written.
    EXPECT_EQ(ParseRegister(FormatEntry(read.entries[1])).entries.at(0), read.entries[1]);
}

// Registers written before entries were cleared have no room for the status: they read as not
// cleared, and clearing one rewrites the file with the status in its header.
TEST_F(RegisterTest, AnEntryWrittenWithoutRoomForTheStatusIsClearedInARewrite) {
    RunAWeek();
    std::string old = ReadFileText(RegisterFileName);
    old.erase(old.find("2026-01-12   ") + 10, 2);  // the first entry, after the head
    for (size_t at = old.find("\n2026-01-12   "); at != std::string::npos;
         at = old.find("\n2026-01-12   ", at + 1))
        old.erase(at + 12, 2);
    old.insert(0, "2026-01-12 ! Hand-written  ; pursly: 0 adjustment 0\n\n");
    WriteFileText(RegisterFileName, old);
    const RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::Sound);
    for (const Entry& entry : read.entries) EXPECT_FALSE(entry.cleared) << entry.number;
    EXPECT_EQ(read.entries[1].description, "Opening balances");
    MarkCleared(RegisterFileName, {0, 5});
    std::string expected = old;
    expected[11] = '*';
    const size_t fifth = expected.find("\n2026-01-12 Move", expected.find("; pursly: 4 ")) + 12;
    expected.insert(fifth, "* ");
    EXPECT_EQ(ReadFileText(RegisterFileName), expected);
    const RegisterRead cleared = ReadRegister(RegisterFileName);
    for (size_t k = 0; k < cleared.entries.size(); ++k) {
        Entry entry = cleared.entries[k];
        EXPECT_EQ(entry.cleared, entry.number == 0 || entry.number == 5) << entry.number;
        entry.cleared = false;
        EXPECT_EQ(entry, read.entries[k]);
    }
}

// A register far beyond any data file's size (years of a household's entries) is read whole,
// appended to and set right at its end like any other.
TEST_F(RegisterTest, ARegisterOfManyMegabytesIsReadAndAppendedTo) {
    Record(CompareWithModel(ReadRegister(RegisterFileName), kDay));
    std::string text = testing_support::ReadFileText(RegisterFileName);
    while (text.size() < 3 * LargestFileRead) text += "; a year of notes kept by hand\n";
    testing_support::WriteFileText(RegisterFileName, text);
    const PaymentResult p = Pay({3, 100, "", true}, kDay);
    ASSERT_EQ(p.refusal, Refusal::None);
    Append(PaymentEntry(p, "", kDay, Next()));
    testing_support::WriteFileText(RegisterFileName,
                                   testing_support::ReadFileText(RegisterFileName) + "2026-01");
    RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::DamagedTail);
    SetDamagedTailAside(RegisterFileName, read);
    read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::Sound);
    EXPECT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(CheckAssertions(read), std::nullopt);
    // Entries megabytes apart are cleared in a rewrite: only their status bytes change.
    const std::string before = testing_support::ReadFileText(RegisterFileName);
    MarkCleared(RegisterFileName, {1, 2});
    const std::string after = testing_support::ReadFileText(RegisterFileName);
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    for (size_t k = 0; k < before.size(); ++k) changed += before[k] != after[k] ? 1 : 0;
    EXPECT_EQ(changed, 2u);
    for (const Entry& entry : ReadRegister(RegisterFileName).entries) EXPECT_TRUE(entry.cleared);
}

// An entry of today written as pursly wrote it before the accounts added up: savings as
// "savings:", no loan account (its other side in an opening or adjustment taken off equity),
// the loan's balance after the entry as the "loan:" comment of its envelope's posting, and a
// payment's principal (all it paid beyond interest and escrow) spent on the item.
Entry InOldAccounts(Entry entry) {
    const std::string loans = "liabilities:loan:";
    const auto is_loan = [&](const Posting& p) { return p.account.rfind(loans, 0) == 0; };
    const auto is_item = [](const Posting& p) {  // "expenses:CODE", no sub-account
        return p.account.rfind("expenses:", 0) == 0 && p.account.find(':', 9) == std::string::npos;
    };
    Cents loans_opened = 0, paid_down = 0, beyond = 0;
    for (const Posting& p : entry.postings) {
        if (is_loan(p)) {
            (entry.kind == EntryKind::Payment ? paid_down : loans_opened) += p.amount;
            for (Posting& envelope : entry.postings)
                if (envelope.account == "budget:" + p.account.substr(loans.size()))
                    envelope.loan = -*p.balance;
        }
        if (is_item(p)) beyond += p.amount;
    }
    const bool loan_payment = entry.kind == EntryKind::Payment &&
                              std::any_of(entry.postings.begin(), entry.postings.end(), is_loan);
    std::vector<Posting> postings;
    for (Posting p : entry.postings) {
        if (is_loan(p) || (loan_payment && is_item(p))) continue;
        if (p.account.rfind("assets:savings:", 0) == 0) p.account = p.account.substr(7);
        if (p.account.rfind("equity:", 0) == 0) p.amount += loans_opened;
        // Interest added to the balance was not posted: only what was paid of it.
        if (loan_payment && paid_down < 0 && p.account.find(":interest") != std::string::npos)
            p.amount += paid_down;
        if (loan_payment && p.is_virtual) {
            Posting principal;
            principal.account = "expenses:" + p.account.substr(7);
            principal.amount = std::max<Cents>(paid_down, 0) + beyond;
            postings.push_back(principal);
        }
        postings.push_back(p);
    }
    entry.postings = postings;
    return entry;
}

// The conversion gives, entry for entry, what today's code writes for the same operations: an
// opening with two loans, a payment, one short of the interest due (the rest added to the
// balance) and one beyond the balance owed.
TEST_F(RegisterTest, AConvertedRegisterIsWhatTodaysCodeWritesForTheSameOperations) {
    std::vector<Entry> today;
    const Comparison opening = CompareWithModel(ReadRegister(RegisterFileName), kDay);
    ApplyComparison(opening);
    today.push_back(*opening.entry);
    const std::pair<int, Cents> payments[] = {{kMortg, 120000}, {kMortg, 30000}, {2, 910000}};
    for (const auto& [slot, amount] : payments) {
        const PaymentResult p = Pay({slot, amount, "", true}, kDay);
        ASSERT_EQ(p.refusal, Refusal::None);
        today.push_back(PaymentEntry(p, "", kDay, static_cast<int>(today.size()) + 1));
    }
    const std::string beyond = "    expenses:CAR   ";
    ASSERT_NE(FormatEntry(today.back()).find(beyond), std::string::npos) << "beyond the balance";
    std::string written, old;
    std::map<std::string, Cents> loans;
    for (const Entry& entry : today) {
        written += FormatEntry(entry);
        Entry before = InOldAccounts(entry);
        // Every posting to a loan's envelope carries the loan as it stands.
        for (Posting& p : before.postings)
            if (p.is_virtual && p.account != UnassignedAccount) {
                if (p.loan) loans[p.account] = *p.loan;
                if (loans.count(p.account) != 0) p.loan = loans[p.account];
            }
        old += FormatEntry(before);
    }
    // Nor did its amounts carry their symbol, nor its head the commodity's format.
    old.erase(std::remove(old.begin(), old.end(), '$'), old.end());
    const RegisterRead read = ParseRegister(old);
    ASSERT_EQ(read.state, RegisterState::Sound) << old;
    ASSERT_TRUE(HasOldAccounts(read));
    ASSERT_TRUE(read.bare_amounts);
    EXPECT_EQ(ConvertedRegisterText(old, read), std::string(CommodityDirective) + "\n\n" + written)
        << old;
}

// The words a household wrote by hand beside a posting outlive the conversion: on the posting
// of the same account, after its tags; where the conversion takes the posting away (a loan's
// principal once spent), as a comment line of the entry. Comment lines stay as they are.
TEST_F(RegisterTest, AConversionKeepsTheWordsWrittenBesideAPosting) {
    const Comparison opening = CompareWithModel(ReadRegister(RegisterFileName), kDay);
    ApplyComparison(opening);
    const PaymentResult p = Pay({kMortg, 120000, "", true}, kDay);
    ASSERT_EQ(p.refusal, Refusal::None);
    Entry payment = InOldAccounts(PaymentEntry(p, "", kDay, 2));
    for (Posting& posting : payment.postings)
        if (posting.is_virtual) posting.loan = 149762'50;
    std::string old = FormatEntry(InOldAccounts(*opening.entry)) + FormatEntry(payment);
    old.erase(std::remove(old.begin(), old.end(), '$'), old.end());
    const auto add = [&](const std::string& line_start, const std::string& words) {
        const size_t at = old.find(line_start, old.find("Payment MORTG"));
        ASSERT_NE(at, std::string::npos) << line_start;
        old.insert(old.find('\n', at), words);
    };
    add("    assets:checking ", "  ; paid at the bank");
    add("    expenses:MORTG ", "  ; principal, paid early");
    add("    (budget:MORTG) ", ", late fee waived");
    old.insert(old.find("    expenses:MORTG:escrow"), "    ; a line of my own\n");
    const RegisterRead read = ParseRegister(old);
    ASSERT_EQ(read.state, RegisterState::Sound) << old;
    const std::string converted = ConvertedRegisterText(old, read);
    EXPECT_NE(converted.find("$-1200.00 = $1800.00  ; paid at the bank\n"), std::string::npos)
        << converted;
    EXPECT_NE(converted.find("= $-1200.00  ; slot: 1, arrears: -1200.00, late fee waived\n"),
              std::string::npos)
        << converted;
    EXPECT_NE(converted.find("\n    ; principal, paid early\n"), std::string::npos) << converted;
    EXPECT_NE(converted.find("\n    ; a line of my own\n"), std::string::npos) << converted;
    const RegisterRead again = ParseRegister(converted);
    ASSERT_EQ(again.state, RegisterState::Sound) << converted;
    EXPECT_FALSE(NeedsConversion(again));
    EXPECT_EQ(CheckAssertions(again), std::nullopt);
}

TEST_F(RegisterTest, ACheckNumberGoesIntoTheCodeFieldAndTheNoteReadsBackAsTyped) {
    const std::pair<const char*, const char*> notes[] = {
        {"1234", "1234"},    {"#1234", "1234"},   {"Chk 101", "101"}, {"chk. 7", "7"},
        {"CHECK #55", "55"}, {"no. 12", "12"},    {"ck12", "12"},     {"shop", ""},
        {"12 eggs", ""},     {"#", ""},           {"chk", ""},        {"", ""},
        {"nod 1", ""},       {"12345678901", ""}, {"1.5", ""},        {"notebook 2", ""},
    };
    constexpr int kFood = 3;
    ItemAmounts[kFood][3] = 500.00f;
    for (const auto& [note, code] : notes) {
        SCOPED_TRACE(note);
        EXPECT_EQ(CheckNumber(note), code);
        const PaymentResult p = Pay({kFood, 100, note, true}, kDay);
        ASSERT_EQ(p.refusal, Refusal::None);
        const Entry entry = PaymentEntry(p, note, kDay, 4);
        const std::string text = FormatEntry(entry);
        EXPECT_EQ(text.substr(0, 13 + (*code ? std::string(code).size() + 3 : 0)),
                  std::string("2026-01-12   ") + (*code ? "(" + std::string(code) + ") " : ""));
        const RegisterRead read = ParseRegister(text);
        ASSERT_EQ(read.state, RegisterState::Sound);
        EXPECT_EQ(read.entries.at(0), entry);
        EXPECT_EQ(read.entries[0].description,
                  "Payment FOOD" + std::string(*note ? " " : "") + note);
    }
}

TEST_F(RegisterTest, AccountNamesTakeOnlyWhatTheJournalReads) {
    ItemCode[2] = "CAR";
    ItemCode[3] = "a b;c";
    ItemCode[4] = "(X)";
    ItemCode[5] = "car";
    ItemCode[6] = "CAR";
    EXPECT_EQ(EnvelopeAccount(2), "budget:CAR_2");
    EXPECT_EQ(EnvelopeAccount(6), "budget:CAR_6");
    EXPECT_EQ(EnvelopeAccount(5), "budget:car");
    EXPECT_EQ(EnvelopeAccount(3), "budget:a_b_c");
    EXPECT_EQ(ExpenseAccount(4), "expenses:_X_");
    EXPECT_EQ(IncomeAccount(1), "income:JOB");
    EXPECT_EQ(SavingsAccount(0), "assets:savings:free");
    SavingsCode[2] = "free";
    EXPECT_EQ(SavingsAccount(2), "assets:savings:free_2");
    EXPECT_EQ(LoanAccount(6), "liabilities:loan:CAR_6");
    ItemCode[7] = "unassigned";
    EXPECT_EQ(EnvelopeAccount(7), "budget:unassigned_7");
}

// A killed append leaves any beginning of the last entry; wherever it was cut, that entry is
// reported and the earlier ones are kept.
TEST_F(RegisterTest, AnEntryCutShortAnywhereIsReportedAndTheEarlierOnesKept) {
    RunAWeek();
    const std::string text = ReadFileText(RegisterFileName);
    const RegisterRead whole = ParseRegister(text);
    const std::string last = FormatEntry(whole.entries.back());
    const size_t start = text.size() - last.size();
    int header_line = 1;
    for (size_t k = 0; k < start; ++k) header_line += text[k] == '\n';
    for (size_t cut = start + 1; cut < text.size() - 2; ++cut) {
        const RegisterRead read = ParseRegister(text.substr(0, cut));
        ASSERT_EQ(read.state, RegisterState::DamagedTail) << cut;
        ASSERT_EQ(read.entries.size(), whole.entries.size() - 1) << cut;
        EXPECT_EQ(read.problem_line, header_line);
        EXPECT_EQ(read.damaged_text, text.substr(start, cut - start));
    }
    // Only the blank line after it missing, or the last line end too: the entry is whole.
    EXPECT_EQ(ParseRegister(text.substr(0, text.size() - 1)).state, RegisterState::Sound);
    EXPECT_EQ(ParseRegister(text.substr(0, text.size() - 2)).state, RegisterState::Sound);
}

TEST_F(RegisterTest, ADamagedEndIsSetAsideAsCommentsBeforeTheNextEntry) {
    RunAWeek();
    const std::string text = ReadFileText(RegisterFileName);
    // Forty characters end inside the last entry, so six of the seven stay readable.
    const std::string cut = text.substr(0, text.size() - 40);
    WriteFileText(RegisterFileName, cut);
    const RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::DamagedTail);
    const Entry next = MoveEntry(MoveBetweenEnvelopes(kMisc, kPhone, 100), kDay, read.NextNumber());
    // A refused append must also leave the file's bytes alone, since the damaged text is still
    // needed for setting it aside.
    EXPECT_THROW(AppendEntry(RegisterFileName, next), FatalError);
    EXPECT_EQ(ReadFileText(RegisterFileName), cut);

    SetDamagedTailAside(RegisterFileName, read);
    AppendEntry(RegisterFileName, next);
    const std::string repaired = ReadFileText(RegisterFileName);
    // Nothing of the damaged entry is lost: each of its lines is there, as a comment.
    EXPECT_NE(
        repaired.find("; damaged: " + read.damaged_text.substr(0, read.damaged_text.find('\n'))),
        std::string::npos);
    const RegisterRead after = ReadRegister(RegisterFileName);
    // The commented lines are not taken for an entry: the count goes from six to seven with the
    // new one alone.
    ASSERT_EQ(after.state, RegisterState::Sound);
    ASSERT_EQ(after.entries.size(), read.entries.size() + 1);
    EXPECT_EQ(after.entries.back(), next);
}

// A full disk in the middle of the append: the part written is taken back, so the register
// ends with its last whole entry and the append done again records the entry once.
TEST_F(RegisterTest, AnAppendTheDiskRefusesHalfWayLeavesTheRegisterAsItWas) {
    RunAWeek();
    const std::string before = ReadFileText(RegisterFileName);
    const Entry next = MoveEntry(MoveBetweenEnvelopes(kMisc, kPhone, 100), kDay, Next());
    ASSERT_GT(FormatEntry(next).size(), 40u);
    struct sigaction earlier {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &earlier);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{before.size() + 40, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);  // room for 40 bytes of the entry, no more
    std::string message;
    try {
        Append(next);
    } catch (const FatalError& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &earlier, nullptr);
    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(ReadFileText(RegisterFileName), before);

    Append(next);
    const RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::Sound);
    EXPECT_EQ(read.entries.back(), next);
    EXPECT_EQ(ReadFileText(RegisterFileName), before + FormatEntry(next));
}

TEST_F(RegisterTest, AnUnreadableEarlierEntryIsNotTakenForADamagedEnd) {
    RunAWeek();
    std::string text = ReadFileText(RegisterFileName);
    const size_t second = text.find("; pursly: 2 ");
    // Skips the newline and the four blanks, so the replacement spoils entry 2's first posting and
    // keeps its indentation and line.
    const size_t posting = text.find("\n    ", second) + 5;
    text.replace(posting, text.find('\n', posting) - posting, "garbage");
    const RegisterRead read = ParseRegister(text);
    EXPECT_EQ(read.state, RegisterState::Unreadable);
    // Only entry 1 is kept. The intact entries after the spoiled one are not returned either, as
    // their figures follow from one that cannot be read.
    EXPECT_EQ(read.entries.size(), 1u);
    EXPECT_GT(read.problem_line, 1);
}

// Entries changed by hand with their balance assertions: the first assertion the tools would
// refuse is found, by entry and line; the register as written has none.
TEST_F(RegisterTest, ABalanceAssertionChangedByHandIsFoundByEntryAndLine) {
    RunAWeek();
    const std::string text = ReadFileText(RegisterFileName);
    EXPECT_FALSE(CheckAssertions(ParseRegister(text)));
    const auto line_of = [](const std::string& in, size_t at) {
        return 1 +
               static_cast<int>(std::count(in.begin(), in.begin() + static_cast<long>(at), '\n'));
    };
    const size_t second = text.find("; pursly: 2 ");
    const size_t third = text.find("; pursly: 3 ");
    const size_t deposit_checking = text.find("assets:checking", second);
    const size_t payment_checking = text.find("assets:checking", third);
    const size_t payment_expense = text.find("expenses:", third);
    const Entry last = ParseRegister(text).entries.back();
    struct Case {
        const char* what;
        std::string text;
        int entry;
        int line;
    };
    std::string asserted = text;
    const size_t equals = asserted.find(" = ", deposit_checking) + 3;
    asserted.replace(equals, 1, asserted[equals] == '9' ? "1" : "9");
    std::string paid_more = text;  // the payment and its expense both one more
    paid_more.replace(paid_more.find("-1200.00", payment_checking), 8, "-1201.00");
    std::string unbalanced = text;  // the last digit of the expense's figure changed
    const size_t figure = unbalanced.find_last_of("0123456789", text.find('\n', payment_expense));
    unbalanced[figure] = unbalanced[figure] == '9' ? '0' : '9';
    const size_t second_start = text.rfind('\n', second) + 1;
    const std::string removed =
        text.substr(0, second_start) + text.substr(text.rfind('\n', third) + 1);
    const Case cases[] = {
        {"an asserted balance changed", asserted, 2, line_of(text, deposit_checking)},
        {"a payment changed on checking alone", paid_more, 3, line_of(text, third)},
        {"an expense changed alone", unbalanced, 3, line_of(text, third)},
        {"an entry removed", removed, 3,
         line_of(removed, removed.find("assets:checking", removed.find("; pursly: 3 ")))},
        {"the last entry doubled", text + FormatEntry(last), last.number,
         line_of(text, text.size()) + 1},
    };
    EXPECT_EQ(CheckAssertions(ParseRegister(asserted))->text.find("assets:checking is asserted"),
              0u);
    EXPECT_EQ(CheckAssertions(ParseRegister(unbalanced))->text.find("Its postings do not balance"),
              0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RegisterRead read = ParseRegister(c.text);
        ASSERT_EQ(read.state, RegisterState::Sound);
        const auto fault = CheckAssertions(read);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->entry, c.entry);
        EXPECT_EQ(fault->line, c.line);
        EXPECT_FALSE(fault->text.empty());
    }
}

// PURSFILE keeps the register's last entry number, so a register put back from an older copy
// is known for one, and one ahead of the file (a save stopped after its append) is not.
TEST_F(RegisterTest, AnOlderRegisterIsKnownByTheEntryNumberTheFileKeeps) {
    RunAWeek();
    const RegisterRead read = ReadRegister(RegisterFileName);  // entries 1 to 7
    struct Case {
        int kept;
        std::optional<int> beyond;
    };
    const Case cases[] = {{0, std::nullopt}, {7, std::nullopt},
                          {6, std::nullopt}, {8, 8},
                          {10, 10},          {7 + NumberCycle, std::nullopt}};
    for (const Case& c : cases) {
        NoteEntryInFile(c.kept);
        EXPECT_EQ(EntryFileHoldsBeyond(read), c.beyond) << c.kept;
    }
    // Around the cycle's end the numbers still compare.
    NoteEntryInFile(NumberCycle + 2);
    std::vector<Entry> long_ago = read.entries;
    long_ago.back().number = NumberCycle;
    RegisterRead older = read;
    older.entries = long_ago;
    EXPECT_EQ(EntryFileHoldsBeyond(older), NumberCycle + 2);

    // The comparison records the file's figures and keeps its arrears as they stand.
    NoteEntryInFile(9);
    ItemAmounts[kPhone][6] = ItemAmounts[kPhone][6] - 10.0f;
    const Comparison comparison = CompareWithModel(read, kDay);
    EXPECT_EQ(comparison.file_ahead, 9);
    ASSERT_TRUE(comparison.entry);
    EXPECT_EQ(comparison.new_arrears.at(kPhone), ArrearsOf(kPhone));
}

// What pursprep may change between two runs of pursly, and what the start-up comparison says.
TEST_F(RegisterTest, ChangesMadeByPursprepAreToldAndRecordedOnce) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> sentences;
    };
    const Case kCases[] = {
        {"a new checking balance",
         [] {
             CheckingBalance = 2500.00f;
             CheckingCopy = 2500.00f;
         },
         {"The checking balance went from ", "The unassigned money went from "}},
        {"arrears worked out again",
         [] { ItemAmounts[kPhone][6] = -49.47f; },
         {"PURSPREP worked out PHONE's arrears again: -22.95, its envelope counted."}},
        {"a payment revised, and with it the weekly amount",
         [] {
             ItemAmounts[3][1] = 130.00f;  // FOOD
             ItemAmounts[3][2] = 130.00f;
         },
         {"FOOD's weekly amount went from 120.00 to 130.00 in PURSPREP."}},
        {"an item deleted, its envelope to MISC",
         [] {
             ItemAmounts[kMisc][3] += ItemAmounts[kGifts][3];
             ItemAmounts[kGifts][3] = 0;
             ItemCode[kGifts] = PlaceholderCode;
             ItemFreq[kGifts] = "-";
         },
         {"GIFTS was deleted in PURSPREP; its ", "MISC's envelope went from "}},
        {"an item added, MISC moved down to make room",
         [] {
             const int moved = kMisc + 1;
             ItemCode[moved] = ItemCode[kMisc];
             ItemFreq[moved] = ItemFreq[kMisc];
             ItemTerms[moved] = ItemTerms[kMisc];
             ItemAmounts[moved] = ItemAmounts[kMisc];
             WeekTable[moved] = WeekTable[kMisc];
             DueMonths[moved] = DueMonths[kMisc];
             ItemCount = static_cast<std::int16_t>(moved);
             ItemCode[kMisc] = "PETS";
             ItemFreq[kMisc] = "W";
             ItemAmounts[kMisc] = {};
             ItemAmounts[kMisc][1] = ItemAmounts[kMisc][2] = 5.00f;
         },
         {"MISC moved from item 9 to item 10 in PURSPREP.",
          "PETS was added in PURSPREP as item 9, its envelope at 0.00."}},
        {"an item renamed", [] { ItemCode[kGifts] = "PETS"; }, {"GIFTS is now PETS: "}},
        {"a loan renamed", [] { ItemCode[kMortg] = "ERG"; }, {"MORTG is now ERG: "}},
        {"a loan balance typed again",
         [] { ItemAmounts[kMortg][5] = 140000.00f; },
         {"MORTG's loan balance went from "}},
        {"savings typed again", [] { TotalSavings = 2100.00f; }, {"Free savings went from "}},
        {"a loan made an ordinary item",
         [] { TimePayCount = 1; },
         {"CAR is no longer a loan in PURSPREP: its balance of 9000.00 is closed."}},
        {"a loan deleted, its envelope to MISC",
         [] {
             ItemAmounts[kMisc][3] += ItemAmounts[kMortg][3];
             ItemAmounts[kMortg][3] = 0;
             ItemCode[kMortg] = PlaceholderCode;
             ItemFreq[kMortg] = "-";
         },
         {"MORTG is no longer a loan in PURSPREP: its balance of ", "MISC's envelope went from ",
          "MORTG was deleted in PURSPREP; its "}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::remove(RegisterFileName);
        MakeFixtureBudget(2, 1);
        ExactLoanBalance = {};
        RunAWeek();
        // Between the runs: pursly's exact figures are gone, pursprep changes the file.
        ExactLoanBalance = {};
        c.change();
        const Comparison comparison = CompareWithModel(ReadRegister(RegisterFileName), kDay);
        ASSERT_EQ(comparison.differences.size(), c.sentences.size());
        for (size_t k = 0; k < c.sentences.size(); ++k) {
            EXPECT_EQ(comparison.differences[k].rfind(c.sentences[k], 0), 0u)
                << comparison.differences[k];
            EXPECT_LE(comparison.differences[k].size(), 80u) << "one screen row";
        }
        ASSERT_TRUE(comparison.entry);
        EXPECT_EQ(comparison.entry->kind, EntryKind::Adjustment);
        Record(comparison);
        const RegisterRead read = ReadRegister(RegisterFileName);
        ASSERT_EQ(read.state, RegisterState::Sound);
        // The register now ends at the model's figures (an account gone from the model stays
        // in the register at 0), its loans and arrears too.
        const Balances registered = LastBalances(read.entries);
        const Balances model = ModelBalances();
        for (const auto& [account, balance] : model.accounts)
            EXPECT_EQ(registered.accounts.at(account), balance) << account;
        for (const auto& [figures, in_register, in_file] :
             {std::tuple{"loan", &registered.loans, &model.loans},
              std::tuple{"arrears", &registered.arrears, &model.arrears}})
            for (const auto& [account, cents] : *in_register) {
                const auto f = in_file->find(account);
                EXPECT_EQ(ToStored(cents), ToStored(f == in_file->end() ? 0 : f->second))
                    << figures << " of " << account;
            }
        EXPECT_FALSE(CompareWithModel(read, kDay).entry);
    }
}

// A renamed item (the same slot, another code) takes its envelope, arrears and loan to the new
// name; the old name is left at nothing, its loan closed, and the file's arrears are not
// worked out again.
TEST_F(RegisterTest, ARenamedItemTakesItsEnvelopeArrearsAndLoanAlong) {
    RunAWeek();
    ItemAmounts[kPhone][6] = ToStored(-2500);  // arrears of pursly's own, not pursprep's
    Append(MoveEntry(MoveBetweenEnvelopes(kMisc, kPhone, 100), kDay, Next()));
    const Balances was = LastBalances(ReadRegister(RegisterFileName).entries);
    ItemCode[kMortg] = "ERG";
    ItemCode[kPhone] = "CELL";
    const BudgetModel file = Model;
    const Comparison comparison = CompareWithModel(ReadRegister(RegisterFileName), kDay);
    EXPECT_EQ(
        comparison.differences,
        (std::vector<std::string>{"MORTG is now ERG: its envelope, arrears and loan go with it.",
                                  "PHONE is now CELL: its envelope and arrears go with it."}));
    EXPECT_TRUE(comparison.new_arrears.empty());
    Record(comparison);
    EXPECT_TRUE(Model == file);  // nothing of the file changes
    const Balances now = LastBalances(ReadRegister(RegisterFileName).entries);
    for (const auto& [from, to] :
         {std::pair{"budget:MORTG", "budget:ERG"}, std::pair{"budget:PHONE", "budget:CELL"}}) {
        EXPECT_EQ(now.accounts.at(to), was.accounts.at(from));
        EXPECT_EQ(now.arrears.at(to), was.arrears.at(from));
        EXPECT_EQ(now.accounts.at(from), 0);
    }
    EXPECT_EQ(now.loans.at("liabilities:loan:ERG"), was.loans.at("liabilities:loan:MORTG"));
    EXPECT_EQ(now.loans.at("liabilities:loan:MORTG"), 0);
    EXPECT_FALSE(CompareWithModel(ReadRegister(RegisterFileName), kDay).entry);
}

TEST_F(RegisterTest, ArrearsPursprepWorkedOutAgainCountTheEnvelope) {
    RunAWeek();
    // Taken before the comparison because it is half of the expected sum: the envelope holds 26.52
    // after the week, and 26.52 - 49.47 = -22.95.
    const Cents envelope = EnvelopeOf(kPhone);
    ItemAmounts[kPhone][6] = -49.47f;
    const Comparison comparison = CompareWithModel(ReadRegister(RegisterFileName), kDay);
    ApplyComparison(comparison);
    EXPECT_EQ(ArrearsOf(kPhone), envelope - 4947);
}

TEST_F(RegisterTest, TheExactLoanBalanceOutlivesTheFileSingle) {
    // Singles of this size lie 1/64 apart, so 149762.54 cannot be held and would read back as
    // 149762.55.
    ItemAmounts[kMortg][5] = 149762.54f;  // the file keeps 149762.546875
    ExactLoanBalance[kMortg] = 14976254;
    Record(CompareWithModel(ReadRegister(RegisterFileName), kDay));
    // Plays a restart: the exact figure survives only in the opening entry's loan balance.
    ExactLoanBalance = {};
    EXPECT_EQ(LoanBalanceOf(kMortg), 14976255);  // no exact figure: the single to the cent
    // The one-cent gap comes from the single's rounding, not from an edit, so it must not be
    // reported; the register's figure is handed back through exact_loans.
    const Comparison comparison = CompareWithModel(ReadRegister(RegisterFileName), kDay);
    EXPECT_TRUE(comparison.differences.empty());
    ApplyComparison(comparison);
    ItemAmounts[kMortg][3] = 1200.00f;
    const PaymentResult p = Pay({kMortg, 120000, "", true}, kDay);
    // 149762.54 x 6.5 % / 12 = 811.21.
    EXPECT_EQ(p.loan.interest, 81121);
    // The principal is 1200.00 - 150.00 - 811.21 = 238.79, taken from the exact 149762.54, which
    // leaves 149523.75.
    EXPECT_EQ(LoanBalanceOf(kMortg), 14976254 - (120000 - 15000 - 81121));
}

TEST_F(RegisterTest, TheOpeningEntryHoldsTheBudgetAsPursprepLeftIt) {
    const Comparison comparison = CompareWithModel(ReadRegister(RegisterFileName), kDay);
    ASSERT_TRUE(comparison.is_new);
    ASSERT_TRUE(comparison.entry);
    const Entry& opening = *comparison.entry;
    EXPECT_EQ(opening.kind, EntryKind::Opening);
    Cents real = 0;
    for (const Posting& p : opening.postings)
        if (!p.is_virtual) real += p.amount;
    EXPECT_EQ(real, 0);
    const Balances balances = LastBalances({opening});
    EXPECT_EQ(balances, ModelBalances());
    EXPECT_EQ(balances.accounts.at("assets:checking"), 300000);
    EXPECT_EQ(balances.accounts.at("assets:savings:EMERG"), 120000);
    EXPECT_EQ(balances.accounts.at("assets:savings:free"), 80000);
    EXPECT_EQ(balances.accounts.at("budget:unassigned"), 300000);
    EXPECT_EQ(balances.arrears.at("budget:MORTG"), ToCents(ItemAmounts[kMortg][6]));
    EXPECT_EQ(balances.loans.at("liabilities:loan:MORTG"), 15000000);
    EXPECT_EQ(comparison.exact_loans.at(kMortg), 15000000);
}

}  // namespace
}  // namespace purs::pursly
