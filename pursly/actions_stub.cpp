/*
 * Defines five actions that do nothing when called.
 */
#include "pursly/pursly.h"
namespace purs {
void DepositIncome() {}
void PayBill() {}
void MoveMoney() {}
void ReconcileChecking() {}
void ShowRegister() {}
}
