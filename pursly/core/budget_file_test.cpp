#include "pursly/core/budget_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pursly/core/core_test_budget.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "testing/test_support.h"

namespace purs::pursly {
namespace {

using testing_support::MakeFixtureBudget;
using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

constexpr int kCar = 2, kFood = 3, kInsur = 5, kTaxes = 6, kLicen = 7;
// The register's first entry: a Wednesday in July.
constexpr const char* kFirst = "2026-07-15";

class BudgetFileTest : public ::testing::Test {
  protected:
    void SetUp() override { MakeFixtureBudget(2, 1); }
    ProgramState state;
};

TEST_F(BudgetFileTest, EveryItemAndSourceAtItsFrequencyThenTheRegister) {
    EXPECT_EQ(BudgetFileText(kFirst),
              "; The budget of PURSFILE for the budget reports of hledger and ledger, with the\n"
              "; register included:\n"
              ";   hledger -f PURSFILE.budget.journal balance --budget -M\n"
              ";   ledger -f PURSFILE.budget.journal budget -p \"last month\"\n"
              "; pursly writes this file again at its start whenever the budget has changed.\n"
              "\n"
              "~ every 7 days from 2026-07-13\n"
              "    (expenses:FOOD)                      $120.00\n"
              "    (expenses:GIFTS)                      $15.00\n"
              "    (expenses:MISC)                       $25.00\n"
              "    (income:JOB)                        $-600.00\n"
              "    (income:SIDE)                        $-40.00\n"
              "\n"
              "~ monthly from 2026-07-01\n"
              "    (expenses:MORTG)                     $962.50\n"
              "    (liabilities:loan:MORTG)             $237.50\n"
              "    (expenses:CAR)                        $36.75\n"
              "    (liabilities:loan:CAR)               $313.25\n"
              "    (expenses:PHONE)                      $65.99\n"
              "\n"
              "~ every 12 months from 2027-02-01\n"
              "    (expenses:INSUR)                     $300.00\n"
              "\n"
              "~ every 12 months from 2027-05-01\n"
              "    (expenses:INSUR)                     $300.00\n"
              "\n"
              "~ every 12 months from 2027-06-01\n"
              "    (expenses:TAXES)                     $250.00\n"
              "\n"
              "~ every 12 months from 2026-08-01\n"
              "    (expenses:INSUR)                     $300.00\n"
              "\n"
              "~ every 12 months from 2026-09-01\n"
              "    (expenses:LICEN)                    $1000.00\n"
              "\n"
              "~ every 12 months from 2026-11-01\n"
              "    (expenses:INSUR)                     $300.00\n"
              "\n"
              "~ every 12 months from 2026-12-01\n"
              "    (expenses:TAXES)                     $250.00\n"
              "\n"
              "include PURSFILE.journal\n");
}

TEST_F(BudgetFileTest, TheRulesBeginWithTheRegistersFirstEntry) {
    struct Case {
        const char* first;
        const char* weekly;    // from the Monday of its week
        const char* monthly;   // from its month
        const char* february;  // INSUR's first due month on or after it
        const char* december;  // TAXES's
    };
    const Case cases[] = {
        {"2026-01-01", "from 2025-12-29", "monthly from 2026-01-01", "from 2026-02-01",
         "from 2026-12-01"},
        {"2026-02-02", "from 2026-02-02", "monthly from 2026-02-01", "from 2026-02-01",
         "from 2026-12-01"},
        {"2026-12-31", "from 2026-12-28", "monthly from 2026-12-01", "from 2027-02-01",
         "from 2026-12-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string text = BudgetFileText(c.first);
        EXPECT_NE(text.find(std::string("~ every 7 days ") + c.weekly + "\n"), std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string("~ ") + c.monthly + "\n"), std::string::npos);
        EXPECT_NE(text.find(std::string("~ every 12 months ") + c.february + "\n" +
                            "    (expenses:INSUR)"),
                  std::string::npos);
        EXPECT_NE(text.find(std::string("~ every 12 months ") + c.december + "\n" +
                            "    (expenses:TAXES)"),
                  std::string::npos);
    }
}

TEST_F(BudgetFileTest, WhatIsNotInUseOrOfNothingIsLeftOut) {
    struct Case {
        const char* what;
        void (*change)();
        const char* absent;   // a line no longer in the file
        const char* present;  // a line that is (or "")
    };
    const Case cases[] = {
        {"a deleted item", [] { ItemCode[kCar] = PlaceholderCode; }, "(expenses:CAR)", ""},
        {"an item of 0", [] { ItemAmounts[kFood][1] = ItemAmounts[kFood][2] = 0; },
         "(expenses:FOOD)", "(expenses:GIFTS)"},
        {"a source given up", [] { IncomeCode[2] = PlaceholderCode; }, "(income:SIDE)",
         "(income:JOB)"},
        {"the only item of a month moved to another",
         [] {
             DueMonths[kLicen][9] = 0;
             DueMonths[kLicen][10] = 1;
         },
         "~ every 12 months from 2026-09-01",
         "~ every 12 months from 2026-10-01\n"
         "    (expenses:LICEN)"},
        {"a code the journal cannot take in a name", [] { ItemCode[kTaxes] = "TX;1"; },
         "(expenses:TAXES)", "(expenses:TX_1)"},
        {"two items of one code", [] { ItemCode[kInsur] = "CAR"; }, "(expenses:INSUR)",
         "(expenses:CAR_5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFixtureBudget(2, 1);
        c.change();
        const std::string text = BudgetFileText(kFirst);
        EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        EXPECT_NE(text.find(c.present), std::string::npos) << text;
        EXPECT_EQ(text.find("~ every 7 days from 2026-07-13\n\n"), std::string::npos)
            << "no empty rule";
    }
}

TEST_F(BudgetFileTest, RefreshWritesOnlyWhenTheBudgetChanged) {
    TempDataDir dir;
    auto inode = [] {
        struct stat info {};
        return ::stat(BudgetFileName, &info) == 0 ? info.st_ino : 0;
    };
    // What a write killed half-way leaves where the system has no unnamed files goes.
    const std::string leftover =
        std::string(BudgetFileName) + "." + std::to_string(getpid()) + ".TMP";
    WriteFileText(leftover, "~ every");
    EXPECT_EQ(RefreshBudgetFile(BudgetFileName, kFirst), "");
    EXPECT_EQ(ReadFileText(BudgetFileName), BudgetFileText(kFirst));
    EXPECT_FALSE(std::filesystem::exists(leftover));
    const auto first = inode();
    ASSERT_NE(first, 0u);

    EXPECT_EQ(RefreshBudgetFile(BudgetFileName, kFirst), "");
    EXPECT_EQ(inode(), first) << "the same budget is not written again";

    ItemAmounts[kCar][1] = 375.00f;  // pursprep changed a payment
    EXPECT_EQ(RefreshBudgetFile(BudgetFileName, kFirst), "");
    EXPECT_NE(inode(), first);
    EXPECT_NE(ReadFileText(BudgetFileName)
                  .find("(liabilities:loan:CAR)" + std::string(15, ' ') + "$338.25\n"),
              std::string::npos);

    WriteFileText(BudgetFileName, "; edited by hand\n");
    EXPECT_EQ(RefreshBudgetFile(BudgetFileName, kFirst), "");
    EXPECT_EQ(ReadFileText(BudgetFileName), BudgetFileText(kFirst));
}

TEST_F(BudgetFileTest, AFileThatCannotBeWrittenIsSaidAndLeftAsItWas) {
    TempDataDir dir;
    std::filesystem::create_directory(BudgetFileName);
    std::filesystem::create_directory(std::filesystem::path(BudgetFileName) / "inside");
    EXPECT_EQ(RefreshBudgetFile(BudgetFileName, kFirst),
              "The budget file was not written: Path/File access error.");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(BudgetFileName) / "inside"));
    int left = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++left;
    EXPECT_EQ(left, 1) << "no temporary file stays behind";
}

}  // namespace
}  // namespace purs::pursly
