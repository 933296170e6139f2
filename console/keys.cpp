#include "console/keys.h"

namespace purs {

void WaitKey() {}
void ReadShortEntry() {}
void WaitYesNo() {}
void CheckNumberEntry() {}
void HandleEntryCommand() {}
void ClearLowerRows() {}

}  // namespace purs
