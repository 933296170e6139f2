// The row on which a save and the print offer after it speak to the user: row 24, from
// column 20 while Display Income and Savings is on screen (its left block must stay), from
// column 1 otherwise. The data file's disk prompts are asked here.
#pragma once

#include <string_view>

#include "store/data_file.h"

namespace purs {

// 20 when MenuChoice is 4, else 1.
int SaveMessageCol();
// Blanks row 24 from SaveMessageCol() in the colours in force.
void ClearSaveMessage();
// Blanks that part of row 24 and prints the text from SaveMessageCol().
void ShowSaveMessage(std::string_view text);

// The disk prompts of a save on this row (pair 3, a D to go on; pair 2 once the save is
// done). A program with a screen installs them (InstallSavePrompts) where it starts.
SavePrompts& ConsoleSavePrompts();

}  // namespace purs
