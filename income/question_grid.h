// A correction grid opened by an E answer of an income or savings question.
#pragma once

namespace purs {

// Runs the grid with its home (GridHomeRow/GridHomeCol, ResumeItem) at the question's field
// (CursorRow, CursorCol, CurrentItem). Afterwards the grid's marker is erased, the question's
// place and item are back and Entry is "E" again, unless the grid ended in a Z.
void OpenGridFromQuestion(void (*grid)());

}  // namespace purs
