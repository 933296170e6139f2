// The budget file: the budget of PURSFILE as the plain-text accounting tools' periodic
// transactions, with the register included, so that their budget reports set each item's
// budgeted spending and each income source's budgeted income beside the register's actual
// figures, month by month:
//
//   hledger -f PURSFILE.budget.journal balance --budget -M
//   ledger -f PURSFILE.budget.journal budget -p "last month"
//
// It looks like this (one periodic transaction per schedule: the weekly items and the income,
// the monthly items, and each month of the year in which quarterly, semiannual or annual items
// fall due):
//
//   ~ every 7 days from 2026-01-05
//       (expenses:FOOD)                       120.00
//       (income:JOB)                         -600.00
//
//   ~ monthly from 2026-01-01
//       (expenses:MORTG)                      962.50
//       (liabilities:loan:MORTG)              237.50
//
//   ~ every 12 months from 2026-06-01
//       (expenses:TAXES)                      250.00
//
//   include PURSFILE.journal
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pursly/core/envelopes.h"

namespace purs::pursly {

// Beside PURSFILE and its register, named like them so that a copy of PURSFILE* takes all
// three, and ending in ".journal" so that hledger reads it as a journal by its name alone.
inline constexpr const char* BudgetFileName = "PURSFILE.budget.journal";

// The accounts an item's payment is budgeted against, with the share of `payment` each gets:
// where a payment from the item's envelope posts it. A loan's payment is split as it would be
// at the balance owed now: its interest and escrow on expenses:CODE (both tools add the
// :interest and :escrow sub-accounts into it), the rest on liabilities:loan:CODE, which the
// principal pays down; so the two goals together are the whole payment, and the expense goal
// is spending only. The budget file's account names all come from here and from
// IncomeAccount.
std::vector<std::pair<std::string, Cents>> BudgetedAccounts(int slot, Cents payment);

// The budget file's text for the model as it stands: every item in use with its payment at its
// frequency (W and I items with their weekly amount every week; M items once a month; Q, S and
// A items in each month DueMonths marks), every income source in use with its weekly income,
// then the include of the register. Items and sources of 0 are left out. The rules begin with
// the register, whose first entry is dated first_date ("2026-01-05"): the week it falls in,
// its month, and each due month's first on or after it.
std::string BudgetFileText(std::string_view first_date);

// Writes BudgetFileText(first_date) to path with the atomic write when the file does not
// already hold it. Returns "" when the file holds the budget now, else the one sentence that says
// why it could not be written ("The budget file was not written: Disk full."); the file is then
// left as it was.
std::string RefreshBudgetFile(const std::string& path, std::string_view first_date);

}  // namespace purs::pursly
