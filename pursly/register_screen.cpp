// The Register view: every entry of the register, newest first, one line each.
#include "pursly/core/register.h"
#include "pursly/core/register_rows.h"
#include "pursly/pursly.h"
#include "pursly/register_view.h"

namespace purs {

void ShowRegister() {
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ShowRegisterRows(pursly::RegisterRowsNewestFirst(read.entries));
}

}  // namespace purs
