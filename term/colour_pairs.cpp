#include "term/colour_pairs.h"

namespace purs {

std::array<ColourPairEntry, 11> ColourPair{};

}  // namespace purs
