// Writes PURSFILE of a fixture into a data directory for the terminal driver (blank: the
// set-up program's fresh budget; small; full: 38 items), and CLRVALUE when it is missing.
// Nothing else in the directory is touched.
// Usage: write_fixture DIR [blank|small|full]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "store/data_file.h"
#include "testing/harness/fixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [blank|small|full]\n", argv[0]);
        return 2;
    }
    const char* which = argc > 2 ? argv[2] : "blank";
    purs::BudgetModel model = std::strcmp(which, "full") == 0    ? purs::harness::FullModel()
                              : std::strcmp(which, "small") == 0 ? purs::harness::FilledModel()
                                                                 : purs::harness::BlankSlotsModel();
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "PURSFILE", std::ios::binary | std::ios::trunc)
        << purs::FormatDataFile(model);
    if (!std::filesystem::exists(dir / "CLRVALUE"))
        std::ofstream(dir / "CLRVALUE", std::ios::binary)
            << purs::ColourSchemeText(purs::DefaultColourScheme);
    return 0;
}
