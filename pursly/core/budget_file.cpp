#include "pursly/core/budget_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"

namespace purs::pursly {

namespace {

// The rules begin with the register, on the date of its first entry: a rule's start is where
// either tool's report with no period of its own begins counting the budget, and ledger would
// otherwise count it from the rule's start. The weekly rule's weeks begin on Mondays, as
// hledger's weeks do (ledger's plain "weekly" would count Sundays, so that a month of five
// Sundays and four Mondays got another week's budget in one tool only). The household's budget
// day is not kept in PURSFILE, so a household that deposits on another weekday sees a month's
// budget with one week more or less than its deposits where the two days' counts differ.
struct Start {
    int year = 0;
    int month = 0;
    std::string monday;  // the Monday on or before the first entry, "2026-01-05"
};

Start StartOf(std::string_view first_date) {
    using namespace std::chrono;
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (const char c : at < first_date.size() ? first_date.substr(at, length) : "")
            value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
        return value;
    };
    Start start{number(0, 4), number(5, 2), ""};
    const year_month_day first{year{start.year}, month{static_cast<unsigned>(start.month)},
                               day{static_cast<unsigned>(number(8, 2))}};
    const sys_days monday = sys_days{first} - (weekday{sys_days{first}} - Monday);
    const year_month_day m{monday};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(m.year()),
                  static_cast<unsigned>(m.month()), static_cast<unsigned>(m.day()));
    start.monday = text;
    return start;
}

struct Rule {
    std::string period;  // "monthly from 2026-01-01", "every 12 months from 2026-06-01", ...
    std::vector<std::pair<std::string, Cents>> goals;
};

// "    (expenses:FOOD)    120.00": a virtual posting, which needs no other side, so a rule
// sets goals only for the accounts it names and for no balancing account.
std::string GoalLine(const std::string& account, Cents amount) {
    std::string line = "    (" + account + ")";
    const std::string figure = JournalAmount(amount);
    const size_t width = 48;
    line += std::string(
        line.size() + 2 + figure.size() < width ? width - line.size() - figure.size() : 2, ' ');
    return line + figure + "\n";
}

}  // namespace

std::vector<std::pair<std::string, Cents>> BudgetedAccounts(int slot, Cents payment) {
    if (!IsTimePayment(slot)) return {{ExpenseAccount(slot), payment}};
    const LoanSplit split = SplitLoanPayment(slot, payment);
    const Cents spent = std::min(payment, split.interest_due + split.escrow);
    return {{ExpenseAccount(slot), spent}, {LoanAccount(slot), payment - spent}};
}

std::string BudgetFileText(std::string_view first_date) {
    const Start start = StartOf(first_date);
    char period[48];
    Rule weekly{"every 7 days from " + start.monday, {}};
    std::snprintf(period, sizeof period, "monthly from %04d-%02d-01", start.year, start.month);
    Rule monthly{period, {}};
    // A month's rule from its first month on or after the register's first.
    std::vector<Rule> months;
    for (int m = 1; m <= MonthsOfYear; ++m) {
        std::snprintf(period, sizeof period, "every 12 months from %04d-%02d-01",
                      m < start.month ? start.year + 1 : start.year, m);
        months.push_back({period, {}});
    }
    for (int slot = 1; slot <= MaxItems; ++slot) {
        if (!SlotInUse(slot)) continue;
        const auto add = [&](Rule& rule, Cents payment) {
            for (const auto& goal : BudgetedAccounts(slot, payment)) rule.goals.push_back(goal);
        };
        switch (FrequencyOf(slot)) {
            case Frequency::Weekly:
            case Frequency::Indefinite:
                add(weekly, WeeklyOf(slot));
                break;
            case Frequency::Monthly:
                add(monthly, PaymentOf(slot));
                break;
            case Frequency::Quarterly:
            case Frequency::Semiannual:
            case Frequency::Annual:
                for (int m = 1; m <= MonthsOfYear; ++m)
                    if (DueMonths[slot][m] == 1)
                        add(months[static_cast<size_t>(m - 1)], PaymentOf(slot));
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

std::string RefreshBudgetFile(const std::string& path, std::string_view first_date) {
    const std::string text = BudgetFileText(first_date);
    RemoveLeftoverTemporaryFiles(path);  // of a write killed on a file system without unnamed files
    try {
        if (ReadWholeFile(path.c_str()) == text) return "";
    } catch (const FatalError&) {
        // Missing, or nothing this program wrote: the write below replaces it or says why not.
    }
    try {
        // The directory is not synced: after a power cut the file may be the one before, whole,
        // and the next start writes it again.
        WriteFileSafely(path, text, DirectorySync::kLeftToCaller);
    } catch (const FatalError& error) {
        return std::string("The budget file was not written: ") + error.what() + ".";
    }
    return "";
}

}  // namespace purs::pursly
