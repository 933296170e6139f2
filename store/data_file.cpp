#include "store/data_file.h"

namespace purs {

void LoadDataFile() {}
void SaveDataFile() {}
std::string FormatDataFile(const BudgetModel&) { return {}; }
void ParseDataFile(std::string_view, BudgetModel&) {}

}  // namespace purs
