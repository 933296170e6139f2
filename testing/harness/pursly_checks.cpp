#include "testing/harness/pursly_checks.h"

#include <map>
#include <set>
#include <utility>

#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "testing/harness/fixture.h"

namespace purs::harness {

namespace {

using pursly::Balances;
using pursly::Cents;

// The unassigned money is worked out from the file's singles, so above what a single holds
// to the cent it differs from the register's exact figure by their rounding: it is checked
// inside the register only.
bool ComparedWithFile(const std::string& account) {
    return account != pursly::UnassignedAccount;
}

std::string Mismatch(const char* what, const std::string& account, Cents in_register,
                     Cents in_file) {
    return std::string(what) + " of " + account + ": " + pursly::FormatCents(in_register) +
           " in the register, " + pursly::FormatCents(in_file) + " in PURSFILE";
}

// Every account of either side, a missing one taken as 0.
std::string CompareFigures(const char* what, const std::map<std::string, Cents>& in_register,
                           const std::map<std::string, Cents>& in_file) {
    std::set<std::string> accounts;
    for (const auto& [account, value] : in_register) accounts.insert(account);
    for (const auto& [account, value] : in_file) accounts.insert(account);
    for (const std::string& account : accounts) {
        if (!ComparedWithFile(account)) continue;
        const auto r = in_register.find(account);
        const auto f = in_file.find(account);
        const Cents reg = r == in_register.end() ? 0 : r->second;
        const Cents file = f == in_file.end() ? 0 : f->second;
        if (pursly::ToStored(reg) != pursly::ToStored(file))
            return Mismatch(what, account, reg, file);
    }
    return "";
}

// The figures of a saved data file, read into the program-wide model for the moment it
// takes (the running program's model is put back untouched).
Balances FileBalances(const std::string& text) {
    BudgetModel parsed;
    ParseDataFile(text, parsed);
    std::swap(Model, parsed);
    Balances balances = pursly::ModelBalances();
    std::swap(Model, parsed);
    return balances;
}

// Whether the register holds what it held, and more: clearing an entry is the one change in
// place, its header's status from a blank (or a hand-written "!") to "*", the twelfth byte of
// the line.
bool HoldsWhatItHeld(const std::string& now, const std::string& was) {
    if (now.size() < was.size()) return false;
    for (size_t k = 0; k < was.size(); ++k) {
        if (now[k] == was[k]) continue;
        const size_t line_end = k == 0 ? std::string::npos : was.rfind('\n', k - 1);
        const size_t column = line_end == std::string::npos ? k : k - line_end - 1;
        if (column != 11 || now[k] != '*' || (was[k] != ' ' && was[k] != '!')) return false;
    }
    return true;
}

}  // namespace

std::string RegisterWatch::CheckRegisterAlone(const std::filesystem::path& dir) {
    const std::string text = ReadWholeFile(dir / pursly::RegisterFileName);
    if (!HoldsWhatItHeld(text, last_text_))
        return "the register lost or changed what it held at the last check";
    last_text_ = text;
    if (text.empty()) return "";
    const pursly::RegisterRead read = pursly::ParseRegister(text);
    if (read.state != pursly::RegisterState::Sound)
        return "the register does not read back whole (line " + std::to_string(read.problem_line) +
               "):\n" + read.damaged_text.substr(0, 1200);
    if (const auto fault = pursly::CheckAssertions(read))
        return "the register's own balances do not add up at entry No. " +
               std::to_string(fault->entry) + ", line " + std::to_string(fault->line) + ": " +
               fault->text;
    const Balances last = pursly::LastBalances(read.entries);
    Cents envelopes = 0;
    for (const auto& [account, balance] : last.accounts)
        if (account.rfind("budget:", 0) == 0) envelopes += balance;
    const auto checking = last.accounts.find(pursly::CheckingAccount);
    const Cents in_checking = checking == last.accounts.end() ? 0 : checking->second;
    if (envelopes != in_checking)
        return "in the register the envelopes and the unassigned money hold " +
               pursly::FormatCents(envelopes) + ", checking " + pursly::FormatCents(in_checking);
    return "";
}

std::string RegisterWatch::CheckAtSave(const std::filesystem::path& dir,
                                       const std::string& pursfile_text) {
    std::string fault = CheckRegisterAlone(dir);
    if (!fault.empty()) return fault;
    if (last_text_.empty()) return "pursly saved PURSFILE with no register beside it";
    const Balances in_register = pursly::LastBalances(pursly::ParseRegister(last_text_).entries);
    const Balances in_file = FileBalances(pursfile_text);
    fault = CompareFigures("the balance", in_register.accounts, in_file.accounts);
    if (fault.empty()) fault = CompareFigures("the arrears", in_register.arrears, in_file.arrears);
    if (fault.empty()) fault = CompareFigures("the loan", in_register.loans, in_file.loans);
    return fault;
}

}  // namespace purs::harness
