// Writes the seeds of the key fuzzer that a scripted user makes (see seed_user.h): every
// menu entry on every fixture, without and with changes, once with a printer fitted.
// Usage: write_key_seeds DIR   (fuzz/corpus/keys; the hand-written seeds come from
// make_key_seeds.py). Prints the seeds whose action did not come back to the menu.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/seed_user.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    std::string pattern = (std::filesystem::temp_directory_path() / "purs-seeds-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 2;
    static const char* const kFixtures[] = {"blank", "small", "full"};
    static const char* const kRows[] = {
        "create",        "display", "change-item", "income",     "show-income",
        "change-income", "load",    "zero",        "add-delete", "end"};
    int incomplete = 0;
    for (int fixture = 0; fixture < 3; ++fixture) {
        for (int row = 0; row < 10; ++row) {
            for (int variant = 0; variant < 3; ++variant) {
                bool changes = variant >= 1;
                bool printer = variant == 2;
                if (printer && fixture != 1) continue;
                auto run =
                    purs::harness::RunMenuEntryAsUser(pattern, fixture, row, changes, printer);
                std::string name = std::string("user-") + kFixtures[fixture] + "-" + kRows[row] +
                                   (changes ? "-changes" : "") + (printer ? "-printer" : "");
                if (!run.completed) {
                    std::printf("not back at the menu: %s\n", name.c_str());
                    ++incomplete;
                }
                for (const auto& q : run.unknown)
                    std::printf("%s: no answer known for:\n%s", name.c_str(), q.c_str());
                std::ofstream seed(out / name, std::ios::binary);
                seed << static_cast<char>(0x03 | (fixture << 4) | (printer ? 0x80 : 0));
                for (const auto& key : run.keys) seed << key;
            }
        }
    }
    // The small budget with its backup on the drives (fixture 3): the month of the seed's
    // date picks DiskSetup 1, 2 or 5 (see key_stream.h).
    static const int kDrives[][2] = {{1, 0}, {2, 1}, {5, 4}};  // DiskSetup, month nibble
    static const int kSavingRows[] = {0, 1, 3, 4, 7, 8};
    for (const auto& drive : kDrives) {
        for (int row : kSavingRows) {
            auto run = purs::harness::RunMenuEntryAsUser(pattern, 3, row, false, false, drive[0]);
            std::string name =
                std::string("user-drives") + std::to_string(drive[0]) + "-" + kRows[row];
            if (!run.completed) {
                std::printf("not back at the menu: %s\n", name.c_str());
                ++incomplete;
            }
            for (const auto& q : run.unknown)
                std::printf("%s: no answer known for:\n%s", name.c_str(), q.c_str());
            std::ofstream seed(out / name, std::ios::binary);
            seed << static_cast<char>(drive[1] | (3 << 4));
            for (const auto& key : run.keys) seed << key;
        }
    }
    std::filesystem::remove_all(pattern);
    std::printf("%d seeds did not complete their action\n", incomplete);
    return 0;
}
