#include "income/savings.h"

namespace purs {

void ShowSavings() {}

}  // namespace purs
