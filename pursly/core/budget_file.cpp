#include "pursly/core/budget_file.h"

#include <cstdio>
#include <vector>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"

namespace purs::pursly {

namespace {

// The rules start in 1980, the first year a date typed at pursly's start can have (two-digit
// years 80..99 are 19yy), so that they cover every month of every register; both tools
// generate only the periods a report asks for.
constexpr int kFirstYear = 1980;
// The weeks of the weekly rule begin on Mondays (7 January 1980 was one), as hledger's weeks
// do; ledger's plain "weekly" would count Sundays, so that a month with five Sundays and four
// Mondays got another week's budget in one tool only. The budget day itself is the household's
// to choose and is not kept in PURSFILE, so a household that deposits on another day sees a
// month's budget with one week more or less than its deposits where the two days' counts in
// the month differ.
constexpr const char* kWeekly = "every 7 days from 1980-01-07";

struct Rule {
    std::string period;  // "monthly", "every 12 months from 1980-06-01", ...
    std::vector<std::pair<std::string, Cents>> goals;
};

// "    (expenses:FOOD)    120.00": a virtual posting, which needs no other side, so a rule
// sets goals only for the accounts it names and for no balancing account.
std::string GoalLine(const std::string& account, Cents amount) {
    std::string line = "    (" + account + ")";
    const std::string figure = FormatCents(amount);
    const size_t width = 48;
    line += std::string(
        line.size() + 2 + figure.size() < width ? width - line.size() - figure.size() : 2, ' ');
    return line + figure + "\n";
}

}  // namespace

std::string BudgetedAccount(int slot) {
    return ExpenseAccount(slot);
}

std::string BudgetFileText() {
    Rule weekly{kWeekly, {}};
    Rule monthly{"monthly", {}};
    std::vector<Rule> months;
    for (int m = 1; m <= MonthsOfYear; ++m) {
        char period[48];
        std::snprintf(period, sizeof period, "every 12 months from %d-%02d-01", kFirstYear, m);
        months.push_back({period, {}});
    }
    for (int slot = 1; slot <= MaxItems; ++slot) {
        if (!SlotInUse(slot)) continue;
        const std::string account = BudgetedAccount(slot);
        switch (FrequencyOf(slot)) {
            case Frequency::Weekly:
            case Frequency::Indefinite:
                weekly.goals.emplace_back(account, WeeklyOf(slot));
                break;
            case Frequency::Monthly:
                monthly.goals.emplace_back(account, PaymentOf(slot));
                break;
            case Frequency::Quarterly:
            case Frequency::Semiannual:
            case Frequency::Annual:
                for (int m = 1; m <= MonthsOfYear; ++m)
                    if (DueMonths[slot][m] == 1)
                        months[static_cast<size_t>(m - 1)].goals.emplace_back(account,
                                                                              PaymentOf(slot));
                break;
            case Frequency::None:
                break;
        }
    }
    for (int source = 1; source <= MaxIncome; ++source)
        if (IncomeInUse(source))
            weekly.goals.emplace_back(IncomeAccount(source),
                                      -ToCents(IncomeAmounts[source][IncomeWeekly]));

    std::string text =
        "; The budget of PURSFILE for the budget reports of hledger and ledger, with the\n"
        "; register included:\n"
        ";   hledger -f " +
        std::string(BudgetFileName) +
        " balance --budget -M\n"
        ";   ledger -f " +
        std::string(BudgetFileName) +
        " budget -p \"last month\"\n"
        "; pursly writes this file again at its start whenever the budget has changed.\n\n";
    std::vector<Rule> rules{weekly, monthly};
    rules.insert(rules.end(), months.begin(), months.end());
    for (const Rule& rule : rules) {
        std::string lines;
        for (const auto& [account, amount] : rule.goals)
            if (amount != 0) lines += GoalLine(account, amount);
        if (!lines.empty()) text += "~ " + rule.period + "\n" + lines + "\n";
    }
    return text + "include " + RegisterFileName + "\n";
}

std::string RefreshBudgetFile(const std::string& path) {
    const std::string text = BudgetFileText();
    try {
        if (ReadWholeFile(path.c_str()) == text) return "";
    } catch (const FatalError&) {
        // Missing, or nothing this program wrote: the write below replaces it or says why not.
    }
    try {
        WriteFileSafely(path, text);
    } catch (const FatalError& error) {
        return std::string("The budget file was not written: ") + error.what() + ".";
    }
    return "";
}

}  // namespace purs::pursly
