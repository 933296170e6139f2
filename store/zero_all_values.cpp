#include "store/zero_all_values.h"

namespace purs {

void ZeroAllValues() {}

}  // namespace purs
