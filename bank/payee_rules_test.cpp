#include "bank/payee_rules.h"

#include <gtest/gtest.h>

#include "bank/statement.h"
#include "testing/test_support.h"

namespace purs::bank {
namespace {

using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

TEST(PayeeRules, APatternIsAPartOfThePayeeOrAGlobOfItAllInAnyCase) {
    struct Case {
        const char* pattern;
        const char* payee;
        bool matches;
    };
    const Case cases[] = {
        {"tesco", "TESCO STORES 2231", true},
        {"STORES", "tesco stores", true},
        {"tesco", "TESC0", false},
        {"AMAZON*", "amazon mktplace", true},
        {"AMAZON*", "PAYPAL *AMAZON", false},
        {"*shell*", "SHELL OIL 123", true},
        {"check ????", "CHECK 1001", true},
        {"check ????", "CHECK 10012", false},
        {"[ab]ldi", "ALDI SUED", false},  // a glob is of the whole payee
        {"[ab]ldi*", "ALDI SUED", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.payee);
        EXPECT_EQ(Matches(PayeeRule{c.pattern, "X"}, c.payee), c.matches);
    }
}

TEST(PayeeRules, TheFirstRuleThatMatchesDecides) {
    const std::vector<PayeeRule> rules = {{"AMAZON PRIME*", "SUBS"}, {"amazon", "HOUSE"}};
    ASSERT_NE(MatchPayee(rules, "AMAZON PRIME VIDEO"), nullptr);
    EXPECT_EQ(MatchPayee(rules, "AMAZON PRIME VIDEO")->envelope, "SUBS");
    EXPECT_EQ(MatchPayee(rules, "AMAZON MKTPLACE")->envelope, "HOUSE");
    EXPECT_EQ(MatchPayee(rules, "TESCO"), nullptr);
}

// A payee remembered decides for itself from then on: its own rule changes, a new one goes
// above the general rule that caught it, and glob characters in it are only characters.
TEST(PayeeRules, AddingARuleMakesItDecideForItsPayee) {
    std::vector<PayeeRule> rules = {{"GAS", "CAR"}, {"AMAZON*", "HOUSE"}};
    AddPayeeRule(rules, "AMAZON PRIME", "SUBS");
    AddPayeeRule(rules, "TESCO", "FOOD");
    AddPayeeRule(rules, "gas", "FUEL");
    AddPayeeRule(rules, "PAYPAL *STEAM [GAMES]", "FUN");
    const std::vector<PayeeRule> expected = {{"GAS", "FUEL"},
                                             {"AMAZON PRIME", "SUBS"},
                                             {"AMAZON*", "HOUSE"},
                                             {"TESCO", "FOOD"},
                                             {"*PAYPAL \\*STEAM \\[GAMES]*", "FUN"}};
    EXPECT_EQ(rules, expected);
    for (const char* envelope : {"", "  ", "A=B", "A#", "A\nB"})
        EXPECT_FALSE(AddPayeeRule(rules, "NEW", envelope)) << envelope;
    EXPECT_FALSE(AddPayeeRule(rules, " \t ", "FOOD"));
    EXPECT_EQ(rules, expected);
    EXPECT_EQ(MatchPayee(rules, "AMAZON PRIME")->envelope, "SUBS");
    EXPECT_EQ(MatchPayee(rules, "PAYPAL *STEAM [GAMES] 4471")->envelope, "FUN");
    EXPECT_EQ(MatchPayee(rules, "PAYPAL XSTEAM GAMES"), nullptr);
}

TEST(PayeeRules, TheFileIsWrittenSafelyAndReadBackAsTheUserEditsIt) {
    TempDataDir directory;
    EXPECT_TRUE(ReadPayeeRulesFile("PAYEES").empty());  // none yet
    std::vector<PayeeRule> rules = {{"A = B", "X"}, {"TESCO", "FOOD"}};
    AddPayeeRule(rules, "PUB #12", "FUN");
    WritePayeeRulesFile("PAYEES", rules);
    EXPECT_EQ(ReadPayeeRulesFile("PAYEES"), rules);
    EXPECT_NE(ReadFileText("PAYEES").find("TESCO = FOOD\n"), std::string::npos);

    WriteFileText("PAYEES", "# mine\n\n  shell  =  CAR  # fuel\nnothing here\n");
    try {
        ReadPayeeRulesFile("PAYEES");
        ADD_FAILURE() << "read";
    } catch (const BadStatement& bad) {
        EXPECT_STREQ(bad.what(), "PAYEES, line 4: no rule: a rule is \"pattern = CODE\"");
    }
    WriteFileText("PAYEES", "# mine\n\n  shell  =  CAR  # fuel\n");
    EXPECT_EQ(ReadPayeeRulesFile("PAYEES"), (std::vector<PayeeRule>{{"shell", "CAR"}}));
}

}  // namespace
}  // namespace purs::bank
