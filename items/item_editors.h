// The field editors of one item row: code, interest rate, escrow, balance, payment.
// Each works on slot CurrentItem shown on row CursorRow, entered with CursorCol at its own marker
// column. It asks on PromptRow, stores the answer in the slot, prints it through the field's mask
// one column right of the marker and moves the marker ">" (pair 1) to the next field.
// On return: AbortToMenu != 0 after a Z (nothing stored); Entry "D"/"d" after a D (nothing stored;
// EnterItemCode also returns with MiscMissing 1 when the closing item is missing); otherwise the
// field is stored and CursorCol holds the next marker column. With CorrectingField 1 on entry the
// editor stores its one field, clears the flag and leaves the marker (EnterPayment goes on through
// the frequency and what depends on it).
#pragma once

namespace purs {

// Code of up to 5 characters as typed; a closing code asks for confirmation and sets ItemCount;
// Enter alone makes the slot a placeholder and moves CursorRow/CursorCol to the next row's code.
void EnterItemCode();
// Annual rate as a fraction below 1 (ItemTerms(i,1)); next marker EscrowCol.
void EnterInterestRate();
// Escrow (ItemTerms(i,2)); next marker BalanceCol.
void EnterEscrow();
// Balance (ItemAmounts(i,5)); next marker PaymentCol.
void EnterBalance();
// Payment (ItemAmounts(i,1)); next marker the frequency of its half.
void EnterPayment();

}  // namespace purs
