// "Any Savings changes (Y/N)? (Z=Menu)" and, during Initiate Income/Savings Data, the
// checking-account balance. Everything is printed on rows 22..24 from column 20.
#pragma once

namespace purs {

// Y runs the savings grid from the total-savings field and sets AskAgain 1; N sets AskAgain
// 0 and, on MenuChoice 3 only, asks the balance (AskCheckingBalance). Z asks the save
// question and returns with AbortToMenu set.
void AskSavingsChanges();
// Asks the balance until a number is given and the user has no change to it; stores it in
// CheckingBalance and CheckingCopy with CheckingAux 0, shown at row 22 from column 34.
void AskCheckingBalance();

}  // namespace purs
