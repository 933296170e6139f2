// Writes the seeds of the key fuzzer that a scripted user makes (see seed_user.h): every
// menu entry on every fixture, without and with changes, once with a printer fitted.
// Usage: write_key_seeds DIR [PURSLY_DIR]   (fuzz/corpus/keys and fuzz/corpus/pursly-keys; the
// hand-written seeds come from make_key_seeds.py). PURSLY_DIR gets the seeds of
// fuzz_pursly_keys: every pursly menu entry on every fixture, both ways through it, a few
// sessions of several actions (a void, the import's matching, its CSV files), and the
// hand-over to pursprep and back. Prints the seeds whose action did not come back to the menu.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/seed_user.h"
#include "testing/harness/fixture.h"

namespace {

using purs::harness::UserRun;

void WriteSeed(const std::filesystem::path& path, int head, const UserRun& first,
               const UserRun* then = nullptr) {
    std::ofstream seed(path, std::ios::binary);
    seed << static_cast<char>(head);
    for (const auto& key : first.keys) seed << key;
    if (then != nullptr)
        for (const auto& key : then->keys) seed << key;
}

int Report(const std::string& name, const UserRun& run) {
    for (const auto& q : run.unknown)
        std::printf("%s: no answer known for:\n%s", name.c_str(), q.c_str());
    if (run.completed) return 0;
    std::printf("not back at the menu: %s\n", name.c_str());
    return 1;
}

// pursly's seeds into dir, and into keys_dir pursprep's hand-over to pursly followed by
// pursly's deposit (the harness types the date again at each hand-over).
int WritePurslySeeds(const std::filesystem::path& dir, const std::filesystem::path& keys_dir,
                     const std::string& work) {
    std::filesystem::create_directories(dir);
    static const char* const kFixtures[] = {"blank", "small", "full"};
    static const char* const kRows[] = {"deposit",  "pay",  "move", "envelopes", "checking",
                                        "register", "load", "end",  "import"};
    int incomplete = 0;
    for (int fixture = 0; fixture < 3; ++fixture) {
        for (int row = 0; row < 9; ++row) {
            for (bool changes : {false, true}) {
                if (fixture == 0 && (changes || row > 0)) continue;  // no budget: one way only
                auto run = purs::harness::RunPurslyEntryAsUser(work, fixture, row, changes);
                std::string name = std::string("pursly-") + kFixtures[fixture] +
                                   (fixture == 0 ? "" : std::string("-") + kRows[row]) +
                                   (changes ? "-changes" : "");
                incomplete += Report(name, run);
                WriteSeed(dir / name, 0x03 | (fixture << 4), run);
            }
        }
    }
    // Actions over what an earlier one recorded, in one session: the void of a deposit, an
    // import whose salary a deposit matches (two deposits: the user chooses which), the
    // statement as CSV, of a bank known and of one whose columns are asked, and a file of two
    // accounts.
    struct Chain {
        const char* name;
        std::vector<int> rows;
        bool changes;
        const char* statement;
    };
    static const Chain kChains[] = {
        {"pursly-small-deposit-then-void", {0, 5}, true, ""},
        {"pursly-small-deposit-then-import", {0, 8}, false, ""},
        {"pursly-small-deposits-then-import", {0, 0, 8}, false, ""},
        {"pursly-small-import-csv", {8}, false, purs::harness::StatementCsvName},
        {"pursly-small-import-csv-changes", {8}, true, purs::harness::StatementCsvName},
        {"pursly-small-import-other-bank", {8}, false, purs::harness::OtherBankCsvName},
        {"pursly-small-import-two-accounts", {8}, false, purs::harness::TwoAccountsQfxName},
        {"pursly-full-deposit-then-import", {0, 8}, true, ""},
    };
    for (const Chain& chain : kChains) {
        const int fixture = std::string(chain.name).find("-full-") != std::string::npos ? 2 : 1;
        auto run = purs::harness::RunPurslyEntriesAsUser(work, fixture, chain.rows, chain.changes,
                                                         chain.statement);
        incomplete += Report(chain.name, run);
        WriteSeed(dir / chain.name, 0x03 | (fixture << 4), run);
    }
    auto to_pursprep = purs::harness::RunPurslyEntryAsUser(work, 1, 6, false);
    auto display = purs::harness::RunMenuEntryAsUser(work, 1, 1, false, false);
    WriteSeed(dir / "pursly-small-load-then-display", 0x03 | 0x10, to_pursprep, &display);
    auto to_pursly = purs::harness::RunMenuEntryAsUser(work, 1, 6, false, false);
    auto deposit = purs::harness::RunPurslyEntryAsUser(work, 1, 0, false);
    WriteSeed(keys_dir / "user-small-load-then-deposit", 0x03 | 0x10, to_pursly, &deposit);
    return incomplete;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIR [PURSLY_DIR]\n", argv[0]);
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
    if (argc == 3) incomplete += WritePurslySeeds(std::filesystem::absolute(argv[2]), out, pattern);
    std::filesystem::remove_all(pattern);
    std::printf("%d seeds did not complete their action\n", incomplete);
    return 0;
}
