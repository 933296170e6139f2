// The register read by the real plain-text accounting tools: a year of weeks written through
// pursly's own operations, then `hledger check`, `hledger bal` and `ledger bal` on it, their
// balances of checking, the envelopes and the savings compared with the model to the cent; and
// the budget file over it, whose budget reports give each item's budget and actual figure.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pursly/core/budget_file.h"
#include "pursly/core/core_test_budget.h"
#include "pursly/core/register.h"
#include "testing/test_support.h"

// POSIX leaves this declaration to the program; posix_spawnp below takes it so that the tools run
// with this process's own environment.
extern char** environ;

namespace purs::pursly {
namespace {

using testing_support::MakeFixtureBudget;
using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

// An unset PATH counts as empty, so nothing is found and the test is skipped instead of failing.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    // An empty element of PATH would mean the current directory; it is passed over, so a file
    // lying there does not count as an installed tool.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// A status of -1 covers a pipe that could not be made, a program that could not be started and one
// ended by a signal, so a comparison with 0 fails in each case.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the program with these arguments, no shell in between, and collects what it prints.
ToolRun RunTool(std::vector<std::string> args) {
    ToolRun run;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<char*> argv;
    // The arguments are taken by value because argv needs writable characters, and the pointers
    // stay good only while args is left unchanged. The null pointer after them marks the end of
    // the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    // The parent has closed its own write end by now. While that stayed open, the read below would
    // wait forever instead of returning 0 when the tool ends.
    if (spawned == 0) {
        char buffer[4096];
        // The output is drained before the wait: a tool that fills the pipe stops until somebody
        // reads, so waiting first could block both sides.
        for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, static_cast<size_t>(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipe_fds[0]);
    return run;
}

// "account<TAB>amount" lines (either tool's own number form: $12.50, $-3.00; a balance of
// nothing is a bare 0) into cents.
std::map<std::string, Cents> ReadBalances(const std::string& out, char separator) {
    std::map<std::string, Cents> balances;
    std::stringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.rfind(separator);
        if (at == std::string::npos) continue;
        std::string account = line.substr(0, at), amount = line.substr(at + 1);
        auto unquote = [](std::string& s) {
            if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
        };
        unquote(account);
        unquote(amount);
        if (const size_t symbol = amount.find('$'); symbol <= 1) amount.erase(symbol, 1);
        if (const auto cents = ParseCents(amount, Cents{100000000000000}))
            balances[account] = *cents;
    }
    return balances;
}

class RegisterOracleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ExactLoanBalance = {};
        MakeFixtureBudget(1, 1);
    }
    void Append(const Entry& entry) { AppendEntry(RegisterFileName, entry); }
    // Reads the whole register again for each entry, so the number follows what is really on the
    // disk.
    int Next() { return ReadRegister(RegisterFileName).NextNumber(); }

    // A year from the first Monday of 2026: every deposit, every bill when due, the everyday
    // spending, moves of every kind, a second deposit and a bank statement.
    void WriteAYear() {
        using namespace std::chrono;
        const sys_days start = sys_days{2026y / January / 5};
        const Comparison opening =
            CompareWithModel(ReadRegister(RegisterFileName), MakeBudgetDay(2026, 1, 5));
        ApplyComparison(opening);
        Append(*opening.entry);
        for (int week = 0; week < 52; ++week) {
            const year_month_day ymd{start + days{7 * week}};
            const BudgetDay day =
                MakeBudgetDay(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                              static_cast<int>(unsigned(ymd.day())));
            DepositRequest deposit;
            deposit.income[1] = 65000;
            deposit.income[2] = week % 3 == 0 ? 4000 : 0;
            deposit.to_savings = week % 4 == 0 ? 1000 : 0;
            deposit.savings_account = week % 8 == 0 ? 1 : 0;
            DepositResult d = Deposit(deposit, day);
            ASSERT_EQ(d.refusal, Refusal::None);
            Append(DepositEntry(d, day, Next()));
            for (int s = 1; s <= 2; ++s) flows[IncomeAccount(s)] -= deposit.income[s];
            if (week == 10) {
                DepositRequest extra;
                extra.income[2] = 12345;
                extra.confirm_second = true;
                d = Deposit(extra, day);
                ASSERT_EQ(d.refusal, Refusal::None);
                Append(DepositEntry(d, day, Next()));
                flows[IncomeAccount(2)] -= extra.income[2];
            }
            for (int slot = 1; slot <= ItemCount; ++slot) {
                const bool everyday = FrequencyOf(slot) == Frequency::Weekly ||
                                      FrequencyOf(slot) == Frequency::Indefinite;
                if (!everyday && !DueThisWeek(slot, day)) continue;
                const Cents amount = everyday ? WeeklyOf(slot) - week % 5 : PaymentOf(slot);
                const PaymentResult p =
                    Pay({slot, amount, "wk " + std::to_string(week), true}, day);
                ASSERT_EQ(p.refusal, Refusal::None) << slot;
                Append(PaymentEntry(p, "wk " + std::to_string(week), day, Next()));
                const std::string spent = ExpenseAccount(slot);
                if (p.loan.applies) {
                    flows[spent + ":interest"] += p.loan.interest_due;
                    flows[spent + ":escrow"] += p.loan.escrow;
                    flows[spent] += p.loan.beyond_balance;
                } else {
                    flows[spent] += amount;
                }
            }
            auto move = [&](const MoveResult& m) {
                ASSERT_EQ(m.refusal, Refusal::None) << week;
                Append(MoveEntry(m, day, Next()));
            };
            if (week % 6 == 5) move(MoveBetweenEnvelopes(ItemCount, 4, 333));
            if (week % 13 == 7) move(MoveToSavings(0, 1, 2500));
            if (week % 13 == 9) move(MoveFromSavings(0, 3, 1999));
            if (week % 13 == 11) move(MoveBetweenEnvelopes(ItemCount, 0, 1000));
            if (week == 20) {  // a date typed wrong: a week back
                const BudgetDay back =
                    MakeBudgetDay(day.year, day.month, day.day > 7 ? day.day - 7 : 1);
                Append(MoveEntry(MoveBetweenEnvelopes(ItemCount, 4, 100), back, Next()));
            }
            if (week == 30) {
                const CheckingResult c = RecordStatement(CheckingCents() - 321);
                ASSERT_EQ(c.refusal, Refusal::None);
                Append(CheckingEntry(c, day, Next()));
            }
        }
    }

    // Every account of the model at the tool's balance (an account the tool leaves out is at 0).
    void ExpectModelBalances(const std::map<std::string, Cents>& tool, const char* name) {
        const Balances model = ModelBalances();
        // Guards the loop below, which would pass without comparing anything if the model gave no
        // accounts.
        ASSERT_GT(model.accounts.size(), 10u);
        for (const auto& [account, balance] : model.accounts) {
            const auto it = tool.find(account);
            EXPECT_EQ(it == tool.end() ? 0 : it->second, balance) << name << " " << account;
        }
        // The sum takes in budget:unassigned and also accounts of items no longer in the model, so
        // money left behind in an old envelope shows up here even though the loop above never asks
        // for it.
        Cents envelopes = 0;
        for (const auto& [account, balance] : tool)
            if (account.rfind("budget:", 0) == 0) envelopes += balance;
        EXPECT_EQ(envelopes, tool.at(CheckingAccount))
            << name << ": the envelopes add up to checking";
    }

    // What the year's deposits brought (negative, as the journal has income) and its payments
    // spent, by account, as the operations reported them: a loan's interest and escrow, never
    // its principal.
    std::map<std::string, Cents> flows;
    ProgramState state;
    TempDataDir dir;
};

TEST_F(RegisterOracleTest, HledgerAndLedgerReadTheRegisterAsThePursfileHasIt) {
    const bool hledger = OnPath("hledger"), ledger = OnPath("ledger");
    if (!hledger && !ledger)
        GTEST_SKIP() << "neither hledger nor ledger is installed (scripts/install-deps.sh --tests)";
    WriteAYear();
    // Then pursprep: a new checking balance, an item deleted (its envelope to MISC), a loan
    // balance typed again; pursly's next start records them.
    ExactLoanBalance = {};
    CheckingBalance = ToStored(CheckingCents() + 4321);
    ItemAmounts[ItemCount][3] = ToStored(EnvelopeOf(ItemCount) + EnvelopeOf(8));
    ItemAmounts[8][3] = 0;
    ItemCode[8] = PlaceholderCode;
    ItemAmounts[1][5] = 140000.00f;
    const Comparison adjustment =
        CompareWithModel(ReadRegister(RegisterFileName), MakeBudgetDay(2027, 1, 4));
    ASSERT_TRUE(adjustment.entry);
    ApplyComparison(adjustment);
    Append(*adjustment.entry);
    ASSERT_EQ(ReadRegister(RegisterFileName).state, RegisterState::Sound);
    EXPECT_EQ(ModelBalances().accounts.at(CheckingAccount), CheckingCents());
    EXPECT_EQ(EnvelopesTotal() + UnassignedMoney(), CheckingCents());
    const std::string file = (dir.path() / RegisterFileName).string();
    if (hledger) {
        const ToolRun check = RunTool({"hledger", "check", "-f", file});
        EXPECT_EQ(check.status, 0) << "hledger check failed";
        const ToolRun bal =
            RunTool({"hledger", "bal", "-f", file, "--flat", "-E", "--no-total", "-O", "csv"});
        ASSERT_EQ(bal.status, 0);
        ExpectModelBalances(ReadBalances(bal.out, ','), "hledger");
    }
    if (ledger) {
        const ToolRun bal = RunTool({"ledger", "-f", file, "bal", "--flat", "--empty", "--no-total",
                                     "--balance-format", "%(account)\t%(display_total)\n"});
        ASSERT_EQ(bal.status, 0) << "ledger could not read the register";
        ExpectModelBalances(ReadBalances(bal.out, '\t'), "ledger");
    }
    // Both tools' plain reports, as the household reads them: every figure with its two
    // decimals ($1500.00, never 1500 or -57.5); only a balance of nothing is a bare 0.
    for (const auto& command : std::vector<std::vector<std::string>>{
             {"hledger", "bal", "-f", file}, {"ledger", "-f", file, "bal"}}) {
        if (!OnPath(command[0])) continue;
        const ToolRun run = RunTool(command);
        ASSERT_EQ(run.status, 0) << command[0];
        std::stringstream words(run.out);
        int figures = 0;
        for (std::string word; words >> word;) {
            if (word.find_first_of("0123456789") != 0 && word.find('$') == std::string::npos)
                continue;
            ++figures;
            const bool two_decimals =
                word.size() >= 5 && word.rfind("$", 1) <= 1 && word[word.size() - 3] == '.';
            EXPECT_TRUE(word == "0" || two_decimals) << command[0] << " prints " << word;
        }
        EXPECT_GT(figures, 20) << run.out;
    }
    if (!hledger || !ledger)
        GTEST_SKIP() << (hledger ? "ledger" : "hledger") << " is not installed";
}

// The tools' statements of a year with savings, a reserve account and two loans: the balance
// sheet's assets are checking and the savings, its liabilities what each loan still owes, its
// net worth the one less the other; the income statement's figures are what came in and what
// was spent (a loan's interest and escrow, not what paid it down); ledger's balances agree.
TEST_F(RegisterOracleTest, TheBalanceSheetAndIncomeStatementAddUpToTheCent) {
    const bool hledger = OnPath("hledger"), ledger = OnPath("ledger");
    if (!hledger && !ledger)
        GTEST_SKIP() << "neither hledger nor ledger is installed (scripts/install-deps.sh --tests)";
    WriteAYear();
    ASSERT_TRUE(IsTimePayment(1) && IsTimePayment(2) && ReserveInUse(1) && FreeSavingsCents() > 0);
    std::map<std::string, Cents> owned{{CheckingAccount, CheckingCents()},
                                       {SavingsAccount(0), FreeSavingsCents()},
                                       {SavingsAccount(1), ReserveCents(1)}};
    std::map<std::string, Cents> owed{{LoanAccount(1), LoanBalanceOf(1)},
                                      {LoanAccount(2), LoanBalanceOf(2)}};
    ASSERT_GT(owed[LoanAccount(1)], 13107200) << "a balance beyond the file's single";
    const Cents worth = CheckingCents() + FreeSavingsCents() + ReserveCents(1) - LoanBalanceOf(1) -
                        LoanBalanceOf(2);
    ASSERT_GT(flows.size(), 10u);
    const std::string file = (dir.path() / RegisterFileName).string();
    if (hledger) {
        const ToolRun bs = RunTool({"hledger", "bs", "-f", file, "--flat", "-O", "csv"});
        ASSERT_EQ(bs.status, 0);
        std::map<std::string, Cents> sheet = ReadBalances(bs.out, ',');
        for (const auto& [account, balance] : owned) EXPECT_EQ(sheet[account], balance) << account;
        for (const auto& [account, balance] : owed) EXPECT_EQ(sheet[account], balance) << account;
        EXPECT_EQ(sheet["Net:"], worth) << bs.out;
        const ToolRun is = RunTool({"hledger", "is", "-f", file, "--flat", "-O", "csv"});
        ASSERT_EQ(is.status, 0);
        std::map<std::string, Cents> statement = ReadBalances(is.out, ',');
        Cents net = 0;
        for (const auto& [account, flow] : flows) {
            EXPECT_EQ(statement[account], account.rfind("income:", 0) == 0 ? -flow : flow)
                << account << "\n"
                << is.out;
            net -= flow;
        }
        EXPECT_EQ(statement["Net:"], net);
        for (const auto& [account, figure] : statement)
            EXPECT_TRUE(account.rfind("liabilities:", 0) != 0) << "a principal is no expense";
    }
    if (ledger) {
        const ToolRun bal = RunTool({"ledger", "-f", file, "bal", "--flat", "--no-total",
                                     "--balance-format", "%(account)\t%(display_total)\n", "assets",
                                     "liabilities", "expenses", "income"});
        ASSERT_EQ(bal.status, 0);
        std::map<std::string, Cents> balances = ReadBalances(bal.out, '\t');
        for (const auto& [account, balance] : owned)
            EXPECT_EQ(balances[account], balance) << account;
        for (const auto& [account, balance] : owed)
            EXPECT_EQ(balances[account], -balance) << account;
        for (const auto& [account, flow] : flows) EXPECT_EQ(balances[account], flow) << account;
    }
    if (!hledger || !ledger)
        GTEST_SKIP() << (hledger ? "ledger" : "hledger") << " is not installed";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to);

// A year's register as pursly wrote it before the accounts added up (beside this file: the
// year above, then pursprep's changes with a loan's balance typed again), converted: every
// entry keeps its number, date, words and envelope postings, every balance its figure, and the
// tools read each loan's balance from its account.
TEST_F(RegisterOracleTest, AYearsOldRegisterIsConvertedWithEveryEntryAndBalance) {
    const std::string old_text = ReadFileText(
        (std::filesystem::path(__FILE__).parent_path() / "old_register_year.journal").string());
    const RegisterRead old = ParseRegister(old_text);
    ASSERT_EQ(old.state, RegisterState::Sound);
    ASSERT_GT(old.entries.size(), 270u);
    ASSERT_TRUE(HasOldAccounts(old));
    WriteFileText(RegisterFileName, old_text);
    EXPECT_EQ(ConvertRegister(RegisterFileName, old), OldRegisterFileName);
    EXPECT_EQ(ReadFileText(OldRegisterFileName), old_text);
    const RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::Sound);
    EXPECT_FALSE(HasOldAccounts(read));
    EXPECT_EQ(CheckAssertions(read), std::nullopt);
    ASSERT_EQ(read.entries.size(), old.entries.size());

    const std::string kLoan = "liabilities:loan:";
    // The old figures by the new names: savings under assets, a loan's last "loan:" figure as
    // what its account owes; each payment's principal, which paid the loan down, no longer spent.
    std::map<std::string, Cents> expected_loans, principal;
    for (size_t k = 0; k < old.entries.size(); ++k) {
        const Entry& was = old.entries[k];
        const Entry& now = read.entries[k];
        SCOPED_TRACE("entry " + std::to_string(was.number));
        EXPECT_EQ(now.number, was.number);
        EXPECT_EQ(now.date, was.date);
        EXPECT_EQ(now.kind, was.kind);
        EXPECT_EQ(now.description, Replaced(was.description, "savings:", "assets:savings:"));
        std::vector<Posting> envelopes;
        for (Posting p : was.postings) {
            if (p.loan) expected_loans[kLoan + p.account.substr(7)] = *p.loan;
            if (!p.is_virtual) continue;
            p.loan.reset();
            envelopes.push_back(p);
        }
        std::vector<Posting> envelopes_now;
        Cents real = 0;
        for (const Posting& p : now.postings) {
            if (p.is_virtual) envelopes_now.push_back(p);
            real += p.is_virtual ? 0 : p.amount;
            if (was.kind == EntryKind::Payment && p.account.rfind(kLoan, 0) == 0)
                principal["expenses:" + p.account.substr(kLoan.size())] += p.amount;
        }
        EXPECT_EQ(envelopes_now, envelopes);
        EXPECT_EQ(real, 0);
    }
    ASSERT_EQ(expected_loans.size(), 2u);
    ASSERT_EQ(principal.size(), 2u);
    const Balances before = LastBalances(old.entries);
    const Balances after = LastBalances(read.entries);
    EXPECT_EQ(after.arrears, before.arrears);
    EXPECT_EQ(after.loans, expected_loans);
    std::map<std::string, Cents> accounts;
    for (const auto& [account, balance] : before.accounts)
        accounts[account.rfind("savings:", 0) == 0 ? "assets:" + account : account] = balance;
    EXPECT_EQ(after.accounts, accounts);

    const bool hledger = OnPath("hledger"), ledger = OnPath("ledger");
    const std::string file = (dir.path() / RegisterFileName).string();
    // What every account holds in the old register, the principal taken out of spending.
    std::map<std::string, Cents> old_totals;
    for (const Entry& entry : old.entries)
        for (const Posting& p : entry.postings)
            old_totals[(p.account.rfind("savings:", 0) == 0 ? "assets:" : "") + p.account] +=
                p.amount;
    for (const auto& [account, paid_down] : principal) old_totals[account] -= paid_down;
    for (const auto& [account, owed] : expected_loans) old_totals[account] = -owed;
    if (hledger) {
        EXPECT_EQ(RunTool({"hledger", "check", "-f", file}).status, 0);
        const ToolRun bal = RunTool({"hledger", "bal", "-f", file, "--flat", "-E", "--no-total",
                                     "-O", "csv", "not:budget"});
        ASSERT_EQ(bal.status, 0);
        std::map<std::string, Cents> shown = ReadBalances(bal.out, ',');
        shown.erase("account");
        std::map<std::string, Cents> wanted;
        for (const auto& [account, total] : old_totals)
            if (account.rfind("budget:", 0) != 0 && total != 0) wanted[account] = total;
        // Equity takes the loans' other side, so it alone differs from the old figures; the
        // whole still balances.
        Cents total = 0;
        for (auto it = shown.begin(); it != shown.end();) {
            total += it->second;
            it = it->second == 0 || it->first.rfind("equity:", 0) == 0 ? shown.erase(it)
                                                                       : std::next(it);
        }
        EXPECT_EQ(total, 0);
        for (auto it = wanted.begin(); it != wanted.end();)
            it = it->first.rfind("equity:", 0) == 0 ? wanted.erase(it) : std::next(it);
        EXPECT_EQ(shown, wanted);
    }
    if (ledger) {
        EXPECT_EQ(RunTool({"ledger", "-f", file, "bal"}).status, 0);
    }
    if (!hledger || !ledger)
        GTEST_SKIP() << (hledger ? "ledger" : "hledger") << " is not installed";
}

// A conversion stopped after the old text was kept is finished over the same copy; a copy of
// something else under the old name is never written over.
TEST_F(RegisterOracleTest, AConversionAgainKeepsTheOldTextOnceAndNothingElseIsWrittenOver) {
    const std::string old_text = ReadFileText(
        (std::filesystem::path(__FILE__).parent_path() / "old_register_year.journal").string());
    const RegisterRead old = ParseRegister(old_text);
    WriteFileText(RegisterFileName, old_text);
    WriteFileText(OldRegisterFileName, old_text);
    EXPECT_EQ(ConvertRegister(RegisterFileName, old), OldRegisterFileName);
    const std::string converted = ReadFileText(RegisterFileName);
    EXPECT_EQ(converted, ConvertedRegisterText(old_text, old));

    WriteFileText(RegisterFileName, old_text);
    WriteFileText(OldRegisterFileName, "; a file of the user's\n");
    WriteFileText(std::string(OldRegisterFileName) + ".2", "; another\n");
    EXPECT_EQ(ConvertRegister(RegisterFileName, old), std::string(OldRegisterFileName) + ".3");
    EXPECT_EQ(ReadFileText(OldRegisterFileName), "; a file of the user's\n");
    EXPECT_EQ(ReadFileText(std::string(OldRegisterFileName) + ".3"), old_text);
    EXPECT_EQ(ReadFileText(RegisterFileName), converted);
}

// Replaces every "from" in text by "to".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Registers shaped as the tools allow, by hand or by another editor: each reads as the entries
// pursly wrote, and the next entry is appended so that the file stays whole for both tools.
TEST_F(RegisterOracleTest, AnyShapeTheToolsReadIsReadAndAppendedTo) {
    const bool hledger = OnPath("hledger"), ledger = OnPath("ledger");
    const BudgetDay day = MakeBudgetDay(2026, 1, 5);
    const Comparison opening = CompareWithModel(ReadRegister(RegisterFileName), day);
    ApplyComparison(opening);
    Append(*opening.entry);
    DepositRequest deposit;
    deposit.income[1] = 65000;
    const DepositResult d = Deposit(deposit, day);
    ASSERT_EQ(d.refusal, Refusal::None);
    Append(DepositEntry(d, day, Next()));
    const PaymentResult p = Pay({1, PaymentOf(1), "chk 7", true}, day);
    ASSERT_EQ(p.refusal, Refusal::None);
    Append(PaymentEntry(p, "chk 7", day, Next()));
    const std::string written = ReadFileText(RegisterFileName);
    const RegisterRead as_written = ParseRegister(written);
    ASSERT_EQ(as_written.entries.size(), 3u);
    const MoveResult m = MoveBetweenEnvelopes(ItemCount, 4, 500);
    ASSERT_EQ(m.refusal, Refusal::None);
    const Entry next = MoveEntry(m, day, 4);
    const size_t checking = written.find("    assets:checking", written.find("; pursly: 2 "));
    const size_t checking_end = written.find('\n', checking);

    struct Shape {
        const char* what;
        std::string text;
    };
    const std::string cut_end = written.substr(0, written.size() - 2);
    const Shape shapes[] = {
        {"one line end at the end", written.substr(0, written.size() - 1)},
        {"no line end at the end", cut_end},
        {"CRLF line ends", Replaced(written, "\n", "\r\n")},
        {"CRLF and no line end at the end", Replaced(cut_end, "\n", "\r\n")},
        {"comment lines of each kind", "; kept by hand\n# a note\n" + written + "* the end\n"},
        {"a comment without its line end", written + "; last words"},
        {"blank lines between the entries", Replaced(written, "\n\n", "\n\n\n  \n\n")},
        {"comments in an entry and after its figures",
         Replaced(written.substr(0, checking_end) + "  ; by hand\n    ; a line of its own" +
                      written.substr(checking_end),
                  "deposit 3\n", "deposit 3  ; checked\n")},
        {"a comment block", "comment\nanything 2026-01-01 at all\nend comment\n" + written},
        {"tabs for blanks", Replaced(written, "\n    ", "\n\t")},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        WriteFileText(RegisterFileName, shape.text);
        const RegisterRead read = ReadRegister(RegisterFileName);
        ASSERT_EQ(read.state, RegisterState::Sound);
        EXPECT_EQ(read.entries, as_written.entries);
        Append(next);
        const RegisterRead after = ReadRegister(RegisterFileName);
        ASSERT_EQ(after.state, RegisterState::Sound) << ReadFileText(RegisterFileName);
        ASSERT_EQ(after.entries.size(), 4u);
        EXPECT_EQ(after.entries.back(), next);
        const std::string file = (dir.path() / RegisterFileName).string();
        if (hledger) {
            EXPECT_EQ(RunTool({"hledger", "check", "-f", file}).status, 0);
        }
        if (ledger) {
            EXPECT_EQ(RunTool({"ledger", "-f", file, "bal"}).status, 0);
        }
    }
    if (!hledger || !ledger) GTEST_SKIP() << "hledger or ledger is not installed";
}

// A note's ";" and "|" reach both tools as typed, look-alikes that begin no comment and split
// no payee, and read back into the note as they were.
TEST_F(RegisterOracleTest, ANotesSemicolonAndBarAreKeptForBothTools) {
    const BudgetDay day = MakeBudgetDay(2026, 1, 5);
    const Comparison opening = CompareWithModel(ReadRegister(RegisterFileName), day);
    ApplyComparison(opening);
    Append(*opening.entry);
    const char* const notes[] = {";", "a|b", "chk 7; late", "|"};
    for (const char* note : notes) {
        const PaymentResult p = Pay({4, 100, note, true}, day);
        ASSERT_EQ(p.refusal, Refusal::None);
        Append(PaymentEntry(p, note, day, Next()));
        EXPECT_EQ(ReadRegister(RegisterFileName).entries.back().description,
                  "Payment " + ItemCode[4] + " " + note);
    }
    const std::string file = (dir.path() / RegisterFileName).string();
    if (OnPath("hledger")) {
        const ToolRun payees = RunTool({"hledger", "payees", "-f", file, "desc:Payment"});
        ASSERT_EQ(payees.status, 0);
        const std::string code = "Payment " + ItemCode[4] + " ";
        EXPECT_EQ(payees.out, code + "a\xC2\xA6" + "b\n" + code + "chk 7\xEF\xBC\x9B late\n" +
                                  code + "\xC2\xA6\n" + code + "\xEF\xBC\x9B\n");
    }
    if (OnPath("ledger")) {
        const ToolRun payees = RunTool({"ledger", "-f", file, "payees"});
        ASSERT_EQ(payees.status, 0);
        EXPECT_NE(payees.out.find("\xEF\xBC\x9B late"), std::string::npos) << payees.out;
    }
}

// A check number is the entry's code in both tools; any other note is no code.
TEST_F(RegisterOracleTest, ACheckNumberIsTheCodeBothToolsRead) {
    const BudgetDay day = MakeBudgetDay(2026, 1, 5);
    const Comparison opening = CompareWithModel(ReadRegister(RegisterFileName), day);
    ApplyComparison(opening);
    Append(*opening.entry);
    for (const char* note : {"#1234", "Chk 101", "shop"}) {
        const PaymentResult p = Pay({4, 100, note, true}, day);
        ASSERT_EQ(p.refusal, Refusal::None);
        Append(PaymentEntry(p, note, day, Next()));
    }
    const std::string file = (dir.path() / RegisterFileName).string();
    if (OnPath("hledger")) {
        const ToolRun codes = RunTool({"hledger", "codes", "-f", file, "desc:Payment"});
        ASSERT_EQ(codes.status, 0);
        EXPECT_EQ(codes.out, "1234\n101\n");  // "shop" is none
    }
    if (OnPath("ledger")) {
        const ToolRun codes =
            RunTool({"ledger", "-f", file, "reg", "expenses", "--format", "%(code)|%(payee)\n"});
        ASSERT_EQ(codes.status, 0);
        const std::string item = "|Payment " + ItemCode[4] + " ";
        EXPECT_EQ(codes.out, "1234" + item + "#1234\n101" + item + "Chk 101\n" + item + "shop\n");
    }
}

// A damaged end is kept as comments the tools read: bytes that are not UTF-8, and control
// codes, are written as "\\xHH", never copied.
TEST_F(RegisterOracleTest, ADamagedEndSetAsideIsReadByBothTools) {
    const BudgetDay day = MakeBudgetDay(2026, 1, 5);
    const Comparison opening = CompareWithModel(ReadRegister(RegisterFileName), day);
    ApplyComparison(opening);
    Append(*opening.entry);
    const std::string garbage = "2026-01-06 Dep\xff\xfe\x01osit \xc3\xa9 \xed\xa0\x80 \xe2\x82";
    WriteFileText(RegisterFileName, ReadFileText(RegisterFileName) + garbage);
    const RegisterRead read = ReadRegister(RegisterFileName);
    ASSERT_EQ(read.state, RegisterState::DamagedTail);
    SetDamagedTailAside(RegisterFileName, read);
    const std::string text = ReadFileText(RegisterFileName);
    EXPECT_NE(text.find("; damaged: 2026-01-06 Dep\\xFF\\xFE\\x01osit \xc3\xa9 \\xED\\xA0\\x80 "
                        "\\xE2\\x82\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(ReadRegister(RegisterFileName).state, RegisterState::Sound);
    const std::string file = (dir.path() / RegisterFileName).string();
    if (OnPath("hledger")) {
        EXPECT_EQ(RunTool({"hledger", "check", "-f", file}).status, 0);
    }
    if (OnPath("ledger")) {
        EXPECT_EQ(RunTool({"ledger", "-f", file, "bal"}).status, 0);
    }
}

// A CSV line of the tools' reports: its fields, unquoted.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.push_back(std::exchange(field, ""));
        else
            field += c;
    }
    fields.push_back(field);
    return fields;
}

TEST_F(RegisterOracleTest, TheBudgetFileSetsEachItemsBudgetBesideItsActualFigureByMonth) {
    const bool hledger = OnPath("hledger"), ledger = OnPath("ledger");
    if (!hledger && !ledger)
        GTEST_SKIP() << "neither hledger nor ledger is installed (scripts/install-deps.sh --tests)";
    WriteAYear();
    ASSERT_EQ(RefreshBudgetFile(BudgetFileName, "2026-01-05"), "");
    const std::string file = (dir.path() / BudgetFileName).string();

    // What the register holds under an account and its sub-accounts (a loan's interest and
    // escrow), by month.
    std::map<std::string, std::map<int, Cents>> actual;
    for (const Entry& entry : ReadRegister(RegisterFileName).entries)
        for (const Posting& p : entry.postings)
            for (std::string account = p.account; !account.empty();
                 account = account.substr(
                     0, account.rfind(':') == std::string::npos ? 0 : account.rfind(':')))
                actual[account][std::stoi(entry.date.substr(5, 2))] += p.amount;
    // What the budget sets each item and source, by month: a weekly figure once for each week,
    // the weeks beginning on Mondays.
    using namespace std::chrono;
    std::map<std::string, std::map<int, Cents>> budget;
    for (int month = 1; month <= 12; ++month) {
        int mondays = 0;
        for (sys_days d = sys_days{2026y / month / 1};
             year_month_day{d}.month() == std::chrono::month(static_cast<unsigned>(month));
             d += days{1})
            if (weekday{d} == Monday) ++mondays;
        for (int slot = 1; slot <= ItemCount; ++slot) {
            const Frequency f = FrequencyOf(slot);
            const bool weekly = f == Frequency::Weekly || f == Frequency::Indefinite;
            const bool due = weekly || f == Frequency::Monthly || DueMonths[slot][month] == 1;
            for (const auto& [account, goal] :
                 BudgetedAccounts(slot, weekly ? WeeklyOf(slot) : PaymentOf(slot)))
                budget[account][month] = due ? goal * (weekly ? mondays : 1) : 0;
        }
        for (int source = 1; source <= 2; ++source)
            budget[IncomeAccount(source)][month] =
                -ToCents(IncomeAmounts[source][IncomeWeekly]) * mondays;
    }
    auto cents = [](std::string figure) {
        if (const size_t symbol = figure.find('$'); symbol <= 1) figure.erase(symbol, 1);
        return figure.empty() ? Cents{0} : ParseCents(figure, Cents{100000000000000}).value_or(-1);
    };

    if (hledger) {
        const ToolRun run = RunTool(
            {"hledger", "-f", file, "balance", "--budget", "-M", "-p", "2026", "-O", "csv"});
        ASSERT_EQ(run.status, 0) << "hledger could not read the budget file";
        // Account -> its row: the actual figure and the budget of each month, January first.
        std::map<std::string, std::vector<std::string>> rows;
        std::stringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields = CsvFields(line);
            rows[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
        }
        ASSERT_EQ(rows["Account"].size(), 24u) << run.out;
        int both = 0;
        for (const auto& [account, months] : budget) {
            const auto row = rows.find(account);
            ASSERT_NE(row, rows.end()) << account << "\n" << run.out;
            for (const auto& [month, goal] : months) {
                SCOPED_TRACE("hledger: " + account + " in month " + std::to_string(month));
                const size_t column = static_cast<size_t>(2 * (month - 1));
                EXPECT_EQ(cents(row->second[column]), actual[account][month]);
                EXPECT_EQ(cents(row->second[column + 1]), goal);
                if (goal != 0 && actual[account][month] != 0) ++both;
            }
        }
        EXPECT_GT(both, 80) << "most months have both a budget and an actual figure";
    }
    if (ledger) {
        // ledger's budget report covers one period: a month of four Mondays and five Sundays,
        // the month of the annual bill, the month of a semiannual one, and the whole register
        // (0), which begins where the register does.
        for (const int month : {5, 9, 12, 0}) {
            const std::string period = "2026-" + std::to_string(100 + month).substr(1);
            const ToolRun run =
                RunTool(month == 0 ? std::vector<std::string>{"ledger", "-f", file, "budget",
                                                              "--flat", "-e", "2027-01-01"}
                                   : std::vector<std::string>{"ledger", "-f", file, "budget",
                                                              "--flat", "-p", period});
            ASSERT_EQ(run.status, 0) << "ledger could not read the budget file";
            // "      479.91          480        -0.09  100%  expenses:FOOD"
            std::map<std::string, std::pair<Cents, Cents>> shown;
            std::stringstream lines(run.out);
            for (std::string line; std::getline(lines, line);) {
                std::stringstream words(line);
                std::vector<std::string> fields;
                for (std::string word; words >> word;) fields.push_back(word);
                if (fields.size() == 5) shown[fields[4]] = {cents(fields[0]), cents(fields[1])};
            }
            for (const auto& [account, months] : budget) {
                SCOPED_TRACE("ledger: " + account + " in month " + std::to_string(month));
                Cents spent = 0, goal = 0;
                for (const auto& [m, figure] : months)
                    if (month == 0 || m == month) {
                        spent += actual[account][m];
                        goal += figure;
                    }
                const auto figures = shown.find(account);
                EXPECT_EQ(figures == shown.end() ? 0 : figures->second.first, spent);
                EXPECT_EQ(figures == shown.end() ? 0 : figures->second.second, goal) << run.out;
            }
        }
    }
    if (!hledger || !ledger)
        GTEST_SKIP() << (hledger ? "ledger" : "hledger") << " is not installed";
}

}  // namespace
}  // namespace purs::pursly
