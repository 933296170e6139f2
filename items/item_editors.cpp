#include "items/item_editors.h"

namespace purs {

void EnterItemCode() {}
void EnterInterestRate() {}
void EnterEscrow() {}
void EnterBalance() {}
void EnterPayment() {}

}  // namespace purs
