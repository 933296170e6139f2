// PURSFILE: 1235 CRLF lines in a fixed order, and its backup copy by DiskSetup.
#pragma once

#include <string>
#include <string_view>

#include "store/budget_model.h"

namespace purs {

inline constexpr const char* DataFileName = "PURSFILE";
inline constexpr int DataFileLines = 1235;

// Reads PURSFILE from the current directory into Model. Stops with FatalError
// ("File not found", "Input past end of file", ...). Touches no screen.
void LoadDataFile();
// Writes Model to PURSFILE safely, then the backup copy with its prompts on row 24
// (column 20 when MenuChoice is 4). Leaves pair 2 selected.
void SaveDataFile();

// The file's text for a model, and the model read from a text (FatalError on a short file).
std::string FormatDataFile(const BudgetModel& model);
void ParseDataFile(std::string_view text, BudgetModel& model);

}  // namespace purs
