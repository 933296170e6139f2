// The Register view: every entry of the register, newest first, and from the Envelopes sheet
// the entries of one envelope. The register is read once when the view opens.
#include <string>

#include "pursly/core/register.h"
#include "pursly/core/register_rows.h"
#include "pursly/pursly.h"
#include "pursly/register_view.h"
#include "store/budget_model.h"

namespace purs {

void ShowRegister() {
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ShowRegisterRows(read.entries, pursly::RegisterRowsNewestFirst(read.entries),
                     "REGISTER, NEWEST FIRST");
}

bool ShowEnvelopeRegister(int slot) {
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    const RegisterEnd end =
        ShowRegisterRows(read.entries, pursly::RegisterRowsNewestFirst(read.entries, slot),
                         "REGISTER OF " + ItemCode[static_cast<size_t>(slot)]);
    return end != RegisterEnd::Left;
}

}  // namespace purs
