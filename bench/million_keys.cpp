// Long use: a million scripted keys through the whole program, with memory measured after
// the first thousand keys and at the end. The keys repeat one cycle that exercises the
// heavy paths: a whole creation run of 38 items with its save, the budget display with a
// correction, an abandoned action that reloads the file, and Zero all values with its save.
// The cycle's keys are made on the fly, so the script itself takes no memory.
// Usage: million_keys [KEYS]   (default 1000000). Ends with a "N passed, N failed" line.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/save_prompts.h"
#include "platform/test_machine.h"
#include "shell/shell.h"
#include "store/budget_model.h"
#include "term/screen.h"
#include "term/scripted_display.h"
#include "testing/harness/fixture.h"
#include "testing/harness/responder.h"

namespace {

long StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::string(field).size();
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    return -1;
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) keys.push_back(std::string(1, c));
    return keys;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

class CyclingKeys : public purs::Display {
  public:
    CyclingKeys(std::vector<std::string> start, std::vector<std::string> cycle, long limit)
        : start_(std::move(start)), cycle_(std::move(cycle)), limit_(limit) {}
    void Show(const purs::Screen&) override {}
    std::string NextKey() override {
        ++given_;
        struct stat st {};
        if (::stat("PURSFILE", &st) == 0 &&
            (st.st_ino != last_ino_ || st.st_mtim.tv_nsec != last_mtime_ns_)) {
            saves += given_ > 1;
            last_ino_ = st.st_ino;
            last_mtime_ns_ = st.st_mtim.tv_nsec;
        }
        if (given_ == 1000) {
            rss_after_1000 = StatusKiB("VmRSS:");
            hwm_after_1000 = StatusKiB("VmHWM:");
        }
        if (given_ == 10000) hwm_after_10000 = StatusKiB("VmHWM:");
        if (given_ % 100000 == 0) samples.push_back(StatusKiB("VmRSS:"));
        if (given_ == limit_) {
            rss_at_last_key = StatusKiB("VmRSS:");
            hwm_at_last_key = StatusKiB("VmHWM:");
        }
        if (given_ <= static_cast<long>(start_.size())) return start_[given_ - 1];
        if (given_ > limit_) {
            // Then End Session from wherever the cycle is: Z/N out of any question, the
            // bar to the last entry, Enter.
            static const std::string kEnd = "ZN  \r8888888888222222222\r";
            long k = given_ - limit_ - 1;
            if (k >= static_cast<long>(kEnd.size())) throw purs::KeysExhausted();
            return std::string(1, kEnd[static_cast<size_t>(k)]);
        }
        return cycle_[static_cast<size_t>(given_ - 1 - static_cast<long>(start_.size())) %
                      cycle_.size()];
    }
    std::string PollKey() override { return {}; }
    void SetNumLock(bool) override {}
    void Release() override {}
    long given() const { return given_; }
    long rss_after_1000 = 0;
    long hwm_after_1000 = 0;
    long hwm_after_10000 = 0;
    std::vector<long> samples;  // VmRSS every 100000 keys
    long rss_at_last_key = 0;   // while the program waits for its last key
    long hwm_at_last_key = 0;
    long saves = 0;

  private:
    std::vector<std::string> start_;
    std::vector<std::string> cycle_;
    long limit_;
    long given_ = 0;
    ino_t last_ino_ = 0;
    long last_mtime_ns_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    long limit = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "purs-longuse-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 2;
    std::filesystem::path dir = pattern;
    std::filesystem::current_path(dir);

    std::vector<std::string> creation = purs::harness::CreationRunKeys(38, 3);
    if (creation.empty()) {
        std::printf("long use: 0 passed, 2 failed (no keys for the creation run)\n");
        return 1;
    }
    // Every choice starts by taking the bar to the top, since a finished action may leave
    // the next menu pre-selecting another entry.
    auto menu = [](int downs) {
        return Keys(std::string(9, '8') + std::string(downs, '2') + "\r");
    };
    std::vector<std::string> cycle;
    Append(cycle, menu(0));  // Create Budget
    Append(cycle, creation);
    Append(cycle, Keys("N "));  // no changes; the next-step message
    Append(cycle, menu(1));
    Append(cycle, Keys(" 2Y2266R150\rDN"));  // display, correct one payment, save
    Append(cycle, menu(1));
    Append(cycle, Keys(" ZN "));  // abandon the action: the file is reloaded
    Append(cycle, menu(7));
    Append(cycle, Keys("Y"));  // Zero all values, saved
    if (const char* seed = std::getenv("PURS_WRITE_SEED")) {
        // One cycle as a key-fuzzer input (blank data file), then End Session.
        std::ofstream out(seed, std::ios::binary);
        out << '\x03';
        for (const auto& key : cycle) out << (key == "\r" ? std::string("\n") : key);
        out << "888888888222222222\n";
    }
    purs::ResetBudgetModel();
    purs::ResetRunState();
    purs::ResetConsole();
    purs::harness::PrepareDataDir(dir, purs::harness::BlankSlotsModel());

    CyclingKeys keys(Keys("04-17-92\r"), cycle, limit);
    purs::TestMachine machine;
    purs::InstallDisplay(&keys);
    purs::InstallSavePrompts(&purs::ConsoleSavePrompts());
    purs::InstallMachine(&machine);
    double cpu0 = CpuSeconds();
    std::string ending = "returned";
    try {
        purs::RunPursprep();
    } catch (const purs::KeysExhausted&) {
        ending = "keys ran out";
    } catch (const purs::ProgramEnd&) {
        ending = "program end";
    } catch (const std::exception& e) {
        ending = std::string("exception: ") + e.what();
    }
    double cpu = CpuSeconds() - cpu0;
    if (std::getenv("PURS_SHOW_END") != nullptr)
        for (int row = 1; row <= purs::Screen::Rows; ++row)
            std::printf("%s\n", purs::TheScreen().RowText(row).c_str());
    long rss_end = StatusKiB("VmRSS:");
    long hwm_end = StatusKiB("VmHWM:");
    purs::InstallDisplay(nullptr);
    purs::InstallSavePrompts(nullptr);
    purs::InstallMachine(nullptr);
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir, ec);

    std::printf("keys given: %ld (cycle of %zu keys), ended: %s\n", keys.given(), cycle.size(),
                ending.c_str());
    std::printf("saves seen: %ld (%ld cycles of 3 saves)\n", keys.saves,
                keys.given() / static_cast<long>(cycle.size()));
    std::printf("cpu: %.2f s, %.2f us per key\n", cpu,
                cpu * 1e6 / static_cast<double>(keys.given()));
    std::printf("VmRSS after 1000 keys: %ld KiB, at the last key: %ld KiB\n", keys.rss_after_1000,
                keys.rss_at_last_key);
    std::printf("VmHWM after 1000 keys: %ld KiB, after 10000: %ld KiB, at the last key: %ld KiB\n",
                keys.hwm_after_1000, keys.hwm_after_10000, keys.hwm_at_last_key);
    // The first exception of the run (the keys running out) maps the unwinding tables: that
    // step comes after the measurement and is shown apart.
    std::printf("after the program ended: VmRSS %ld KiB, VmHWM %ld KiB\n", rss_end, hwm_end);
    std::printf("VmRSS every 100000 keys (KiB):");
    for (long kib : keys.samples) std::printf(" %ld", kib);
    std::printf("\n");
    // Flat: the peak at the last key within 3 percent (and at least 256 KiB, for allocator
    // noise) of the peak after the first thousand keys.
    long allowed = std::max(keys.hwm_after_1000 * 3 / 100, 256L);
    long growth = keys.hwm_at_last_key - keys.hwm_after_1000;
    bool flat = keys.hwm_after_1000 > 0 && keys.hwm_at_last_key > 0 && growth <= allowed;
    bool reached = keys.given() >= limit;
    int passed = flat + reached;
    std::printf("memory %s (growth %ld KiB, allowed %ld KiB); %s\n", flat ? "flat" : "GROWS",
                growth, allowed,
                reached ? "all keys read" : "the program ended before the keys ran out");
    std::printf("long use: %d passed, %d failed\n", passed, 2 - passed);
    return passed == 2 ? 0 : 1;
}
