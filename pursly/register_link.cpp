#include "pursly/screen_parts.h"

namespace purs {

void AppendPendingEntry() {}
void DropPendingEntry() {}

}  // namespace purs
