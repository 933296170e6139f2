/*
 * Every function here has an empty body; RunPursprep returns 0 at once.
 */
#include "shell/shell.h"

namespace purs {

void StartUp() {}
void ShowTitle() {}
void RestoreMachineState() {}
void MainMenu() {}
void ReloadAfterAbort() {}
void CloseScreen() {}
void RunDispatchLoop() {}
int RunPursprep() { return 0; }

}  // namespace purs
