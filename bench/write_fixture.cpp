// Writes a data directory for the terminal driver: PURSFILE and CLRVALUE of the fixture
// named (blank: the set-up program's fresh budget; small; full: 38 items).
// Usage: write_fixture DIR [blank|small|full]
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "fuzz/fixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [blank|small|full]\n", argv[0]);
        return 2;
    }
    const char* which = argc > 2 ? argv[2] : "blank";
    purs::BudgetModel model = std::strcmp(which, "full") == 0    ? purs::harness::FullModel()
                              : std::strcmp(which, "small") == 0 ? purs::harness::FilledModel()
                                                                 : purs::harness::BlankSlotsModel();
    std::filesystem::create_directories(argv[1]);
    purs::harness::PrepareDataDir(argv[1], model);
    return 0;
}
