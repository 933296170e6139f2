#pragma once

namespace purs {

// Asks for confirmation, empties the budget and saves it (menu action 6).
void ZeroAllValues();

}  // namespace purs
