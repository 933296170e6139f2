// The Register view: every entry of the register, newest first, and from the Envelopes sheet
// the entries of one envelope. The register is read from its end as the rows are shown, never
// again for a key that shows rows already read.
#include <string>

#include "pursly/core/register.h"
#include "pursly/core/register_rows.h"
#include "pursly/pursly.h"
#include "pursly/register_view.h"
#include "store/budget_model.h"

namespace purs {

void ShowRegister() {
    pursly::RegisterPages pages(pursly::RegisterFileName);
    ShowRegisterRows(pages, "REGISTER, NEWEST FIRST");
}

bool ShowEnvelopeRegister(int slot) {
    pursly::RegisterPages pages(pursly::RegisterFileName, slot);
    return ShowRegisterRows(pages, "REGISTER OF " + ItemCode[static_cast<size_t>(slot)]) !=
           RegisterEnd::Left;
}

}  // namespace purs
