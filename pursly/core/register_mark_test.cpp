#include "pursly/core/register_mark.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/safe_write.h"
#include "pursly/core/core_test_register.h"
#include "testing/test_support.h"

namespace purs::pursly {
namespace {

using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

constexpr std::time_t kNow = 1800000000;

// Overwrites bytes of a file where they stand: the same file, its inode and length kept.
void WriteInPlace(const std::string& path, size_t at, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

class RegisterMarkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFileText(RegisterFileName,
                      testing_support::HouseholdRegister(
                          3, std::chrono::year{2026} / std::chrono::November / 30));
        day_ = MakeBudgetDay(2026, 12, 7);
    }
    // A start that finds no mark: the whole register read, and the mark it leaves.
    void MarkedStart() {
        const RegisterRead read = ReadRegisterAtStart(RegisterFileName, kNow);
        ASSERT_EQ(read.earlier.count, 0);
        ASSERT_FALSE(read.mark.empty());
        ASSERT_EQ(CheckAssertions(read), std::nullopt);
        RenewRegisterMark(RegisterFileName, read);
    }
    // A week more of entries as the program appends them.
    void AppendAWeek() {
        DepositRequest deposit;
        deposit.income[1] = 60000;
        deposit.confirm_second = true;
        const int number = ReadRegister(RegisterFileName).NextNumber();
        AppendEntry(RegisterFileName, DepositEntry(Deposit(deposit, day_), day_, number));
        const PaymentResult paid = Pay({3, 12000, "chk 7", true}, day_);
        ASSERT_EQ(paid.refusal, Refusal::None);
        AppendEntry(RegisterFileName, PaymentEntry(paid, "chk 7", day_, number + 1));
    }
    // What the start works from, read with the mark, is what the whole read gives.
    void ExpectSameAsWholeRead(const RegisterRead& marked) {
        const RegisterRead whole = ReadRegister(RegisterFileName);
        ASSERT_EQ(marked.state, whole.state);
        ASSERT_GT(marked.earlier.count, 0);
        ASSERT_LE(marked.entries.size(), 5u);
        EXPECT_EQ(marked.EntryCount(), whole.EntryCount());
        EXPECT_EQ(marked.NextNumber(), whole.NextNumber());
        EXPECT_EQ(marked.FirstDate(), whole.FirstDate());
        const size_t skipped = whole.entries.size() - marked.entries.size();
        EXPECT_EQ(marked.entries,
                  std::vector<Entry>(whole.entries.begin() + skipped, whole.entries.end()));
        EXPECT_EQ(marked.entry_lines,
                  std::vector<std::vector<int>>(whole.entry_lines.begin() + skipped,
                                                whole.entry_lines.end()));
        EXPECT_EQ(LastBalances(marked, marked.entries.size()), LastBalances(whole.entries));
        const auto fault = CheckAssertions(marked), whole_fault = CheckAssertions(whole);
        ASSERT_EQ(fault.has_value(), whole_fault.has_value());
        if (fault) {
            EXPECT_EQ(fault->entry, whole_fault->entry);
            EXPECT_EQ(fault->line, whole_fault->line);
            EXPECT_EQ(fault->text, whole_fault->text);
        }
        const Comparison a = CompareWithModel(marked, day_), b = CompareWithModel(whole, day_);
        EXPECT_EQ(a.differences, b.differences);
        EXPECT_EQ(a.entry, b.entry);
        EXPECT_EQ(a.exact_loans, b.exact_loans);
        EXPECT_EQ(a.new_arrears, b.new_arrears);
        EXPECT_EQ(a.save_lost, b.save_lost);
        EXPECT_EQ(a.file_ahead, b.file_ahead);
        MarkForeignPaymentNotes(whole);
        const auto notes = ForeignPaymentNote;
        MarkForeignPaymentNotes(marked);
        EXPECT_EQ(ForeignPaymentNote, notes);
    }
    TempDataDir dir_;
    ProgramState program_;
    BudgetDay day_;
};

// After its mark a start reads only the last entries and works from the same figures as a
// whole read: balances, loans, arrears, numbers, payments, and a fault in those entries at the
// same line; a model that pursprep changed meanwhile gives the same adjustment.
TEST_F(RegisterMarkTest, AMarkedStartReadsOnlyTheEndAndFindsWhatAWholeReadFinds) {
    MarkedStart();
    ExpectSameAsWholeRead(ReadRegisterAtStart(RegisterFileName, kNow));
    AppendAWeek();
    ExpectSameAsWholeRead(ReadRegisterAtStart(RegisterFileName, kNow + 3600));
    CheckingBalance += 10.0f;  // pursprep typed a new balance, a loan's, a weekly amount
    ItemAmounts[2][AmountBalance] = 8000.0f;
    ItemAmounts[3][AmountWeekly] += 5.0f;
    ASSERT_FALSE(CompareWithModel(ReadRegister(RegisterFileName), day_).differences.empty());
    ExpectSameAsWholeRead(ReadRegisterAtStart(RegisterFileName, kNow));
    // A figure of the newest entry changed by hand, its length kept.
    const std::string text = ReadFileText(RegisterFileName);
    WriteInPlace(RegisterFileName, text.rfind("$-120.00"), "$-121.00");
    const RegisterRead read = ReadRegisterAtStart(RegisterFileName, kNow);
    ASSERT_TRUE(CheckAssertions(read).has_value());
    ExpectSameAsWholeRead(read);
}

// A mark that no longer holds is never taken for damage: the register is read whole, and a
// sound register is sound.
TEST_F(RegisterMarkTest, AMarkThatNoLongerHoldsMeansAWholeRead) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::time_t now = kNow;
    };
    const std::string mark = RegisterMarkFileName;
    const std::vector<Case> cases = {
        {"the register written anew, the same text",
         [] { WriteFileSafely(RegisterFileName, ReadFileText(RegisterFileName)); }},
        {"the register removed and written again, its inode perhaps given again",
         [] {
             const std::string text = ReadFileText(RegisterFileName);
             ::unlink(RegisterFileName);
             WriteFileText(RegisterFileName, text);
         }},
        {"a byte before the mark changed in place (a cleared mark, a word edited)",
         [] {
             const std::string text = ReadFileText(RegisterFileName);
             WriteInPlace(RegisterFileName, text.rfind("Deposit") + 1, "a");
         }},
        {"the register cut shorter in place",
         [] { ASSERT_EQ(::truncate(RegisterFileName, 1000), 0); }},
        {"the mark damaged",
         [&] {
             std::string text = ReadFileText(mark);
             text[text.size() / 2] ^= 1;
             WriteFileText(mark, text);
         }},
        {"the mark cut short", [&] { WriteFileText(mark, ReadFileText(mark).substr(0, 200)); }},
        {"the last whole read too long ago", [] {}, kNow + FullReadInterval},
        {"the clock before the mark", [] {}, kNow - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(RegisterMarkFileName);
        SetUp();
        MarkedStart();
        c.change();
        const RegisterRead read = ReadRegisterAtStart(RegisterFileName, c.now);
        const RegisterRead whole = ReadRegister(RegisterFileName);
        EXPECT_EQ(read.earlier.count, 0);
        EXPECT_EQ(read.state, whole.state);
        EXPECT_EQ(read.entries.size(), whole.entries.size());
    }
}

// Entries the bank's statement cleared change a byte in place: never damage. One far back
// leaves the mark holding, the figures as a whole read gives them; one in the hashed bytes
// makes the next start read in full.
TEST_F(RegisterMarkTest, ClearedEntriesAreNoDamage) {
    MarkedStart();
    MarkCleared(RegisterFileName, {2, 3});
    const RegisterRead marked = ReadRegisterAtStart(RegisterFileName, kNow);
    EXPECT_EQ(CheckAssertions(marked), std::nullopt);
    ExpectSameAsWholeRead(marked);
    MarkCleared(RegisterFileName, {ReadRegister(RegisterFileName).NextNumber() - 1});
    const RegisterRead whole = ReadRegisterAtStart(RegisterFileName, kNow);
    EXPECT_EQ(whole.earlier.count, 0);
    EXPECT_EQ(whole.state, RegisterState::Sound);
    EXPECT_EQ(CheckAssertions(whole), std::nullopt);
    EXPECT_TRUE(whole.entries.back().cleared);
}

// A change by hand far before the mark, its length kept, is not seen by a marked start; the
// whole read at the end of the interval finds it.
TEST_F(RegisterMarkTest, AHandEditFarBackIsFoundByTheNextWholeRead) {
    MarkedStart();
    const std::string text = ReadFileText(RegisterFileName);
    const size_t at = text.find("= $3000.00");
    ASSERT_NE(at, std::string::npos);
    WriteInPlace(RegisterFileName, at, "= $3001.00");
    EXPECT_EQ(CheckAssertions(ReadRegisterAtStart(RegisterFileName, kNow)), std::nullopt);
    const RegisterRead whole = ReadRegisterAtStart(RegisterFileName, kNow + FullReadInterval);
    EXPECT_EQ(whole.earlier.count, 0);
    ASSERT_TRUE(CheckAssertions(whole).has_value());
    EXPECT_EQ(CheckAssertions(whole)->line, 1 + std::count(text.begin(), text.begin() + at, '\n'));
}

// A new mark is due only once a start has read more than MarkAfter, and one is never written
// for a register that changed since it was read.
TEST_F(RegisterMarkTest, ANewMarkIsMadeOnlyAfterMuchIsRead) {
    MarkedStart();
    const std::string first = ReadFileText(RegisterMarkFileName);
    const size_t marked_size = ReadFileText(RegisterFileName).size();
    AppendAWeek();
    EXPECT_TRUE(ReadRegisterAtStart(RegisterFileName, kNow).mark.empty());
    while (ReadFileText(RegisterFileName).size() < marked_size + MarkAfter) AppendAWeek();
    const RegisterRead read = ReadRegisterAtStart(RegisterFileName, kNow);
    ASSERT_FALSE(read.mark.empty());
    AppendAWeek();
    RenewRegisterMark(RegisterFileName, read);  // the register has grown since: no mark
    EXPECT_EQ(ReadFileText(RegisterMarkFileName), first);
    const RegisterRead again = ReadRegisterAtStart(RegisterFileName, kNow);
    RenewRegisterMark(RegisterFileName, again);
    EXPECT_NE(ReadFileText(RegisterMarkFileName), first);
    ExpectSameAsWholeRead(ReadRegisterAtStart(RegisterFileName, kNow));
}

}  // namespace
}  // namespace purs::pursly
