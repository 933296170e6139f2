#include "pursly/core/register.h"

namespace purs::pursly {

const char* EntryKindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Opening: return "opening";
    case EntryKind::Deposit: return "deposit";
    case EntryKind::Payment: return "payment";
    case EntryKind::Move: return "move";
    case EntryKind::Checking: return "checking";
    case EntryKind::Adjustment: return "adjustment";
    }
    return "";
}

std::string EnvelopeAccount(int) { return "budget:"; }
std::string ExpenseAccount(int) { return "expenses:"; }
std::string IncomeAccount(int) { return "income:"; }
std::string SavingsAccount(int) { return "savings:free"; }
std::string FormatEntry(const Entry&) { return ""; }
Entry DepositEntry(const DepositResult&, const BudgetDay&, int) { return {}; }
Entry PaymentEntry(const PaymentResult&, const std::string&, const BudgetDay&, int) { return {}; }
Entry MoveEntry(const MoveResult&, const BudgetDay&, int) { return {}; }
Entry CheckingEntry(const CheckingResult&, const BudgetDay&, int) { return {}; }
void AppendEntry(const std::string&, const Entry&) {}
int RegisterRead::NextNumber() const { return entries.empty() ? 1 : entries.back().number + 1; }
RegisterRead ParseRegister(const std::string&) { return {}; }
RegisterRead ReadRegister(const std::string&) { return {}; }
void SetDamagedTailAside(const std::string&, const RegisterRead&) {}
Balances LastBalances(const std::vector<Entry>&) { return {}; }
Balances ModelBalances() { return {}; }
Comparison CompareWithModel(const RegisterRead&, const BudgetDay&) { return {}; }
void ApplyComparison(const Comparison&) {}

}  // namespace purs::pursly
