// Key and answer input shared by every question: single keys, short codes, yes/no,
// the number check and the save question of the Z answer. They work on KeyIn and Entry.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace purs {

// True when the whole answer is one of the given characters, exactly as listed: "Yy" is a yes
// in either case, "D" only a capital D. The one test of every answer and key.
bool AnswerIs(std::string_view answer, std::string_view letters);
// KeyIn = the next key; nothing echoed.
void WaitKey();
// Entry = up to six echoed keys; Enter ends early.
void ReadShortEntry();
// KeyIn = the first of Y y N n Z z typed.
void WaitYesNo();
// Accepts the command letters and plain numbers; otherwise reports on row 24 and sets
// StepSignal to 1. StepSignal 1 on entry reports from column 20.
void CheckNumberEntry();
// What the save question blanks before it asks: rows 23 and 24 whole, or (beside the blocks
// in the left columns) columns 1 to 61 of rows 23 to 25.
enum class SaveQuestionRows { Whole, Left };
// The Z answer: "Save data? (Y/N)" at row 24, column 1 in pair 3, with its rows blanked first
// (row 23 in pair 4). N sets AbortToMenu 1 and saves nothing; Y or Z sets it 2, shows "Now
// Saving Data" over the question and saves.
void AskSaveAndLeave(SaveQuestionRows rows = SaveQuestionRows::Whole);
// Blanks rows 13 to 19 in pair 2; the cursor ends at row 20, column 1.
void ClearLowerRows();
// A question of row 24 answered with AskLine. An answer typed past the end of the row runs
// on to row 25, which the questions that follow do not clear: it is cleared here, in the
// question's colours, once the answer is taken. The ending keys end the answer as AskLine
// has them.
std::string AskPromptRowAnswer(EndingKeys ending_keys = {});
// "Your entry, " + the entry + the rest, as one text (so the fit rule treats it as one item).
std::string EntryMessage(std::string_view entry, std::string_view rest);
// The data file writes texts between double quotes without escaping, so a code holding one
// would spoil the file: such codes are refused like a mistyped number.
bool HoldsDoubleQuote(std::string_view text);

}  // namespace purs
