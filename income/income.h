// The income block at the upper left of the income/savings screen.
#pragma once

namespace purs {

void ShowIncome();
void AskIncomeChanges();

}  // namespace purs
