// Total savings and the reserve accounts at the lower left of the income/savings screen.
#pragma once

namespace purs {

void ShowSavings();

}  // namespace purs
