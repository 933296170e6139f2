#include "testing/harness/pursly_checks.h"

#include <cctype>
#include <map>
#include <set>
#include <string_view>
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

// The line of text that starts at `at`, with its line end.
std::string_view LineAt(std::string_view text, size_t at) {
    const size_t end = text.find('\n', at);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 1 - at);
}

// An entry's header: it begins with the entry's date, yyyy-mm-dd.
bool IsHeaderLine(std::string_view line) {
    if (line.size() < 10) return false;
    for (size_t k = 0; k < 10; ++k)
        if ((k == 4 || k == 7) ? line[k] != '-'
                               : std::isdigit(static_cast<unsigned char>(line[k])) == 0)
            return false;
    return true;
}

// The tag line an import writes after a header, "    ; bank: ID" with the id as BankIdText
// writes it, ended as the header is.
bool IsBankTagLine(std::string_view line, std::string_view header) {
    constexpr std::string_view Tag = "    ; bank: ";
    const std::string_view end = header.ends_with("\r\n") ? "\r\n" : "\n";
    if (!line.starts_with(Tag) || !line.ends_with(end) || line.size() <= Tag.size() + end.size())
        return false;
    for (const char c : line.substr(Tag.size(), line.size() - Tag.size() - end.size()))
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 &&
            std::string_view("-._/+:%").find(c) == std::string_view::npos)
            return false;
    return true;
}

}  // namespace

bool RegisterHoldsWhatItHeld(std::string_view now, std::string_view was) {
    size_t n = 0;
    for (size_t w = 0; w < was.size();) {
        const std::string_view old = LineAt(was, w);
        if (n + old.size() > now.size()) return false;
        const std::string_view line = now.substr(n, old.size());
        const bool header = IsHeaderLine(old);
        for (size_t k = 0; k < old.size(); ++k)
            if (line[k] != old[k] &&
                !(header && k == 11 && line[k] == '*' && (old[k] == ' ' || old[k] == '!')))
                return false;
        w += old.size();
        n += old.size();
        if (header && n < now.size() && w < was.size()) {
            const std::string_view next = LineAt(now, n);
            if (next != LineAt(was, w) && IsBankTagLine(next, old)) n += next.size();
        }
    }
    return true;
}

std::string RegisterWatch::CheckRegisterAlone(const std::filesystem::path& dir) {
    const std::string text = ReadWholeFile(dir / pursly::RegisterFileName);
    if (!RegisterHoldsWhatItHeld(text, last_text_))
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
