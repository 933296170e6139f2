// The savings-changes question and the checking-account balance.
#pragma once

namespace purs {

void AskSavingsChanges();

}  // namespace purs
