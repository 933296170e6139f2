#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/screen_parts.h"
#include "pursly/test_fixtures.h"

namespace purs {
namespace {

using testing_support::ReadFileText;
using testing_support::WriteFileText;

struct Answer {
    int status = -1;
    std::string out;
    std::string err;
};

class CheckTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    void SetUp() override { Open(pursly_testing::WeekBudget()); }
    // PURSFILE and the register as pursly's first start leaves them: agreeing.
    void Open(const BudgetModel& model) {
        std::filesystem::remove(pursly::RegisterFileName);
        StartOn(7, model);
        keys.Type(" ");
        CheckRegister();
        ASSERT_EQ(pursly::ReadRegister(pursly::RegisterFileName).entries.size(), 1u);
    }
    // Every file of the directory and its text.
    static std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            files[entry.path().filename().string()] =
                entry.is_regular_file() ? ReadFileText(entry.path()) : "(not a file)";
        return files;
    }
    // pursly --check on the directory, which it must leave as it was.
    Answer Check() {
        const auto before = Files();
        const auto written = testing_support::WithStreams(CheckFilesAgree);
        EXPECT_EQ(Files(), before) << "the check wrote in the directory";
        return {written.result, written.out, written.err};
    }
};

TEST_F(CheckTest, AgreeingFilesAreSaidSoAndADifferenceByItsFirstSentenceAndCount) {
    Answer a = Check();
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, "PURSFILE and PURSFILE.journal agree: 1 entry, the last of 2026-12-07.\n");
    EXPECT_EQ(a.err, "");

    BudgetModel changed = Model;
    changed.CheckingBalance = 2500;  // typed again in pursprep: checking and the unassigned money
    WriteDirectory(changed);
    a = Check();
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.out,
              "PURSFILE and PURSFILE.journal differ in 2 figures, the first: Checking: 500.00 in "
              "the register, 2500.00 in PURSFILE.\n");
    EXPECT_EQ(a.err, "");

    // The start that records the adjustment brings them back into agreement.
    LoadDataFile();
    keys.Type(" ");
    CheckRegister();
    a = Check();
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, "PURSFILE and PURSFILE.journal agree: 2 entries, the last of 2026-12-07.\n");
}

// The register keeps a mortgage's balance to the cent; the file keeps the nearest single, which
// is no difference.
TEST_F(CheckTest, ALoanBeyondWhatTheFilesSingleHoldsToTheCentAgrees) {
    BudgetModel mortgage = pursly_testing::WeekBudget();
    mortgage.ItemAmounts[1][1] = 1200;
    mortgage.ItemAmounts[1][5] = 150048;
    mortgage.ItemTerms[1][1] = 0.065f;
    mortgage.ItemTerms[1][2] = 150;
    Open(mortgage);
    const pursly::PaymentResult paid = pursly::Pay({1, 120000, "", true}, Session.today);
    ASSERT_EQ(paid.refusal, pursly::Refusal::None);
    Session.pending = pursly::PaymentEntry(paid, "", Session.today, Session.next_entry);
    RecordPendingAction();
    ASSERT_EQ(pursly::LastBalances(pursly::ReadRegister(pursly::RegisterFileName).entries)
                  .loans.at("liabilities:loan:HOUSE"),
              14981076);
    LoadDataFile();
    ASSERT_EQ(pursly::ToCents(ItemAmounts[1][5]), 14981077);
    const Answer a = Check();
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, "PURSFILE and PURSFILE.journal agree: 2 entries, the last of 2026-12-07.\n");
}

TEST_F(CheckTest, FilesThatCannotBeComparedAreNamedOnOneLineOfErrors) {
    const std::string opening = ReadFileText(pursly::RegisterFileName);
    struct Case {
        const char* what;
        void (*make)(const std::string& opening);
        const char* error;
    };
    const Case cases[] = {
        {"no data file", [](const std::string&) { std::filesystem::remove(DataFileName); },
         "pursly: PURSFILE: File not found\n"},
        {"no budget in it",
         [](const std::string&) {
             BudgetModel none = pursly_testing::WeekBudget();
             none.ItemCode[5] = "FUN";
             shell_testing::WriteDataFile(none);
         },
         "pursly: PURSFILE: holds no budget yet; pursprep creates it\n"},
        {"no register",
         [](const std::string&) { std::filesystem::remove(pursly::RegisterFileName); },
         "pursly: PURSFILE.journal: File not found\n"},
        {"a directory in its place",
         [](const std::string&) {
             std::filesystem::remove(pursly::RegisterFileName);
             std::filesystem::create_directory(pursly::RegisterFileName);
         },
         "pursly: PURSFILE.journal: Path/File access error\n"},
        {"a register without entries",
         [](const std::string&) { WriteFileText(pursly::RegisterFileName, "; kept by hand\n"); },
         "pursly: PURSFILE.journal: holds no entries yet; pursly opens it at its next start\n"},
        {"an entry changed by hand",
         [](const std::string& text) {
             WriteFileText(pursly::RegisterFileName, "2026-12-01 By hand\n    oops\n\n" + text);
         },
         "pursly: PURSFILE.journal: cannot be read from line 1 on: it has been changed by hand "
         "(hledger check shows where)\n"},
        {"an append cut short",
         [](const std::string& text) {
             WriteFileText(pursly::RegisterFileName,
                           text + "2026-12-08 Deposit  ; pursly: 2 deposit 4\n    income:PAY");
         },
         "pursly: PURSFILE.journal: its last entry, from line 15, is cut short; pursly sets it "
         "aside at its next start\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDirectory(pursly_testing::WeekBudget());
        std::filesystem::remove_all(pursly::RegisterFileName);
        WriteFileText(pursly::RegisterFileName, opening);
        ASSERT_EQ(Check().status, 0);
        c.make(opening);
        const Answer a = Check();
        EXPECT_EQ(a.status, 1);
        EXPECT_EQ(a.out, "");
        EXPECT_EQ(a.err, c.error);
    }
}

}  // namespace
}  // namespace purs
