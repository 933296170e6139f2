// Writes PURSFILE of a fixture into a data directory for the terminal driver (blank: the
// set-up program's fresh budget; small; full: 38 items), and CLRVALUE when it is missing.
// Nothing else in the directory is touched.
// Usage: write_fixture DIR [blank|small|full]
//        write_fixture DIR household YEARS [nomark]
// household: pursly's files after YEARS years of weekly use (the core tests' household,
// pursly/core/core_test_register.h, its last week the one of 2026-11-30): PURSFILE as the last
// entry left it, the register, the budget file, and the register's mark as a start leaves it
// (none with nomark, as before the first start that reads it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "pursly/core/budget_file.h"
#include "pursly/core/core_test_register.h"
#include "pursly/core/register_mark.h"
#include "store/data_file.h"
#include "testing/harness/fixture.h"

namespace {

void WriteHousehold(const std::filesystem::path& dir, int years, bool mark) {
    using namespace std::chrono;
    const std::string text =
        purs::testing_support::HouseholdRegister(years, year{2026} / November / 30);
    purs::DiskSetup = 4;
    purs::SetupDone = 1;
    std::ofstream(dir / purs::pursly::RegisterFileName, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(dir / "PURSFILE", std::ios::binary | std::ios::trunc)
        << purs::FormatDataFile(purs::Model);
    std::filesystem::current_path(dir);
    const purs::pursly::RegisterRead read =
        purs::pursly::ReadRegisterAtStart(purs::pursly::RegisterFileName, std::time(nullptr));
    purs::pursly::RefreshBudgetFile(purs::pursly::BudgetFileName, read.FirstDate());
    if (mark && !purs::pursly::CheckAssertions(read))
        purs::pursly::RenewRegisterMark(purs::pursly::RegisterFileName, read);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s DIR [blank|small|full]\n       %s DIR household YEARS [nomark]\n",
                     argv[0], argv[0]);
        return 2;
    }
    const char* which = argc > 2 ? argv[2] : "blank";
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    if (std::strcmp(which, "household") == 0) {
        const int years = argc > 3 ? std::atoi(argv[3]) : 1;
        WriteHousehold(dir, years < 1 ? 1 : years,
                       !(argc > 4 && std::strcmp(argv[4], "nomark") == 0));
    } else {
        purs::BudgetModel model = std::strcmp(which, "full") == 0 ? purs::harness::FullModel()
                                  : std::strcmp(which, "small") == 0
                                      ? purs::harness::FilledModel()
                                      : purs::harness::BlankSlotsModel();
        std::ofstream(dir / "PURSFILE", std::ios::binary | std::ios::trunc)
            << purs::FormatDataFile(model);
    }
    if (!std::filesystem::exists(dir / "CLRVALUE"))
        std::ofstream(dir / "CLRVALUE", std::ios::binary)
            << purs::ColourSchemeText(purs::DefaultColourScheme);
    return 0;
}
