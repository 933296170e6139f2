#include "testing/harness/pursly_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pursly/core/register.h"
#include "testing/harness/fixture.h"
#include "testing/test_support.h"

namespace purs::harness {
namespace {

const std::string kHead = "commodity $1000.00\n\n";
const std::string kDeposit =
    "1992-04-22   Deposit  ; pursly: 1 deposit 2\n"
    "    assets:checking                     $1000.00 = $1612.34\n"
    "    income:SALRY                        $-1000.00\n\n";
const std::string kPayment =
    "1992-04-23   Pay ELEC  ; pursly: 2 payment 2\n"
    "    assets:checking                     $-120.00 = $1492.34\n"
    "    expenses:ELEC                        $120.00\n\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// What the register may become between two checks, and what it may not.
TEST(RegisterHoldsWhatItHeld, TakesOnlyGrowthClearedMarksAndBankIdLines) {
    const std::string was = kHead + kDeposit + kPayment;
    const std::string crlf =
        Replaced(Replaced(was, "deposit 2\n", "deposit 2\r\n"), "payment 2\n", "payment 2\r\n");
    struct Case {
        const char* what;
        std::string now;
        std::string was;
        bool holds;
    };
    const Case cases[] = {
        {"the same", was, was, true},
        {"an entry appended", was + kPayment, was, true},
        {"cleared", Replaced(was, "1992-04-22   D", "1992-04-22 * D"), was, true},
        {"a hand-written pending mark cleared", Replaced(was, "1992-04-22   D", "1992-04-22 * D"),
         Replaced(was, "1992-04-22   D", "1992-04-22 ! D"), true},
        {"a bank id after a header", Replaced(was, "deposit 2\n", "deposit 2\n    ; bank: F1\n"),
         was, true},
        {"a bank id after a CRLF header",
         Replaced(crlf, "deposit 2\r\n", "deposit 2\r\n    ; bank: 19920423:-4217:9f2c%2C:1\r\n"),
         crlf, true},
        {"bank ids after two headers, one cleared, and an entry appended",
         Replaced(Replaced(was, "deposit 2\n", "deposit 2\n    ; bank: F1\n"), "1992-04-23   Pay",
                  "1992-04-23 * Pay") +
             kPayment,
         was, true},
        {"a bank id before another already there",
         Replaced(was, "payment 2\n", "payment 2\n    ; bank: F4\n    ; bank: F3\n"),
         Replaced(was, "payment 2\n", "payment 2\n    ; bank: F3\n"), true},
        {"a line lost", Replaced(was, "    income:SALRY                        $-1000.00\n", ""),
         was, false},
        {"a figure changed", Replaced(was, "$-120.00", "$-121.00"), was, false},
        {"a posting's twelfth byte made *",
         Replaced(was, "    assets:checking     ", "    assets:*hecking     "), was, false},
        {"an uncleared mark", Replaced(was, "1992-04-22   D", "1992-04-22 ! D"), was, false},
        {"a bank id after a posting", Replaced(was, "$1612.34\n", "$1612.34\n    ; bank: F1\n"),
         was, false},
        {"two bank ids after one header",
         Replaced(was, "deposit 2\n", "deposit 2\n    ; bank: F1\n    ; bank: F2\n"), was, false},
        {"a bank id with a blank", Replaced(was, "deposit 2\n", "deposit 2\n    ; bank: F 1\n"),
         was, false},
        {"an empty bank id", Replaced(was, "deposit 2\n", "deposit 2\n    ; bank: \n"), was, false},
        {"an LF bank id after a CRLF header",
         Replaced(crlf, "deposit 2\r\n", "deposit 2\r\n    ; bank: F1\n"), crlf, false},
        {"another comment after a header",
         Replaced(was, "deposit 2\n", "deposit 2\n    ; note: F1\n"), was, false},
        {"cut short", was.substr(0, was.size() - 5), was, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RegisterHoldsWhatItHeld(c.now, c.was), c.holds) << c.what;
}

// The import's own writer of the bank ids makes what the check takes.
TEST(RegisterHoldsWhatItHeld, TakesWhatAddBankIdsWrites) {
    testing_support::TempDataDir dir;
    const std::string text = kHead + kDeposit + kPayment;
    const pursly::RegisterRead read = pursly::ParseRegister(text);
    ASSERT_EQ(read.entries.size(), 2u);
    pursly::AddBankIds(
        "register", text, read,
        {{1, pursly::BankIdText("F1 x")}, {2, pursly::BankIdText("19920423:-12000")}});
    const std::string now = ReadWholeFile("register");
    EXPECT_NE(now, text);
    EXPECT_TRUE(RegisterHoldsWhatItHeld(now, text)) << now;
}

}  // namespace
}  // namespace purs::harness
