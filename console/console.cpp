#include "console/console.h"

namespace purs {

std::array<ColourPairEntry, 11> ColourPair{};

// Placeholder bodies; the console layer lands with its own change.
void MoveCursor(int, int) {}
void SetColourPair(int) {}
void SetColours(int, int) {}
void SetBackground(int) {}
void PrintText(std::string_view) {}
void PrintLine(std::string_view) {}
void PrintNumber(long) {}
void PrintMasked(std::string_view, double) {}
void PrintMasked(std::string_view, std::string_view) {}
void TabTo(int) {}
void ClearScreen() {}
void ClearRow(int) {}
void ClearRowTail(int) {}
std::string ReadLine(std::string_view) { return {}; }
std::string AskLine(std::string_view, bool) { return {}; }
std::string PollKey() { return {}; }
std::string NextKey() { return {}; }
void SaveScreen() {}
void RestoreScreen() {}
void ReadColourScheme() {}
double NumberValue(std::string_view) { return 0; }
std::int16_t RoundToInteger(double) { return 0; }
std::string FormatNumber(long) { return {}; }
std::string FormatMasked(std::string_view, double) { return {}; }
std::string FormatTextMask(std::string_view) { return {}; }
void ResetConsole() {}

}  // namespace purs
