#include "items/frequency_entry.h"

namespace purs {

void EnterFrequency() {}
void CheckFrequencyEntry() {}
void EnterDueWeek() {}
void EnterDueMonth() {}
void EnterPaymentsInArrears() {}

}  // namespace purs
