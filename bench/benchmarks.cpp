// The hot paths of the program, each beside the floor that bounds it from below:
//   a full budget sheet of 38 items drawn into the virtual screen;
//   a whole creation run of 38 items through the scripted console;
//   LoadDataFile of a full file, beside reading the same file and splitting its items;
//   SaveDataFile with the backup copy beside it (DiskSetup 4), beside writing the same
//   bytes twice with fsync and rename (and once more with the directory synced too);
//   the number masks.
// Files go to a fresh directory under TMPDIR (the disk, not memory, unless TMPDIR says so).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "items/budget_sheet.h"
#include "platform/test_machine.h"
#include "pursly/core/core_test_budget.h"
#include "pursly/core/core_test_register.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/core/register_rows.h"
#include "pursly/pursly.h"
#include "pursly/register_view.h"
#include "pursly/session.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "term/scripted_display.h"
#include "testing/harness/fixture.h"
#include "testing/harness/responder.h"
#include "testing/test_support.h"

namespace {

using purs::testing_support::ProgramState;
using purs::testing_support::TempDataDir;

void WriteFsyncRename(const std::string& name, const std::string& text) {
    std::string temp = name + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), name.c_str()) != 0) {
        std::perror("floor write");
    }
}

// The same, and the directory entry forced to the disk after the rename, as a save that must
// survive a power cut does.
void WriteFsyncRenameSyncDir(const std::string& name, const std::string& text) {
    WriteFsyncRename(name, text);
    int dir = ::open(".", O_RDONLY | O_DIRECTORY);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) std::perror("floor directory sync");
}

void BM_DrawBudgetSheet38(benchmark::State& state) {
    ProgramState program;
    purs::Model = purs::harness::FullModel();
    purs::TodayText = "04-17-92";
    purs::MenuChoice = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(purs::DrawBudgetSheet());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawBudgetSheet38);

void BM_CreationRun38(benchmark::State& state) {
    std::vector<std::string> keys = purs::harness::CreationRunKeys(38, 3);
    if (keys.empty()) {
        state.SkipWithError("the creation run cannot be completed by the responder yet");
        return;
    }
    purs::BudgetModel fresh = purs::harness::BlankSlotsModel();
    for (auto _ : state) {
        state.PauseTiming();
        ProgramState program;
        purs::Model = fresh;
        purs::TodayText = "04-17-92";
        purs::CurrentMonth = 4;
        purs::MenuChoice = 1;
        for (const auto& key : keys) program.keys.Key(key);
        state.ResumeTiming();
        purs::ShowBudgetSheet();
        state.PauseTiming();
        if (purs::AbortToMenu != 0 || program.keys.KeysLeft() != 0 ||
            purs::ItemCode[38] != "MISC") {
            state.SkipWithError("the replayed creation run did not end as recorded");
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_CreationRun38)->Unit(benchmark::kMicrosecond);

void BM_LoadDataFile(benchmark::State& state) {
    TempDataDir dir;
    purs::testing_support::WriteFileText("PURSFILE",
                                         purs::FormatDataFile(purs::harness::FullModel()));
    for (auto _ : state) {
        purs::LoadDataFile();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMicrosecond);

// The floor of loading: the same file read whole and cut into its items.
void BM_FloorReadAndSplit(benchmark::State& state) {
    TempDataDir dir;
    purs::testing_support::WriteFileText("PURSFILE",
                                         purs::FormatDataFile(purs::harness::FullModel()));
    std::vector<std::string_view> items;
    items.reserve(2000);
    for (auto _ : state) {
        std::string text = purs::testing_support::ReadFileText("PURSFILE");
        items.clear();
        size_t start = 0;
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == ',' || text[k] == '\n') {
                items.emplace_back(text.data() + start, k - start);
                start = k + 1;
            }
        }
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorReadAndSplit)->Unit(benchmark::kMicrosecond);

void BM_SaveDataFileWithBackup(benchmark::State& state) {
    TempDataDir dir;
    ProgramState program;
    purs::Model = purs::harness::FullModel();
    purs::MenuChoice = 2;
    for (auto _ : state) purs::SaveDataFile();
}
BENCHMARK(BM_SaveDataFileWithBackup)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of saving: the same bytes, file and backup, each written, fsynced and renamed.
void BM_FloorWriteFsyncRenameTwice(benchmark::State& state) {
    TempDataDir dir;
    std::string text = purs::FormatDataFile(purs::harness::FullModel());
    for (auto _ : state) {
        WriteFsyncRename("PURSFILE", text);
        WriteFsyncRename("PURSFILE.BAK", text);
    }
}
BENCHMARK(BM_FloorWriteFsyncRenameTwice)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same with the directory synced after each rename.
void BM_FloorWriteFsyncRenameSyncDirTwice(benchmark::State& state) {
    TempDataDir dir;
    std::string text = purs::FormatDataFile(purs::harness::FullModel());
    for (auto _ : state) {
        WriteFsyncRenameSyncDir("PURSFILE", text);
        WriteFsyncRenameSyncDir("PURSFILE.BAK", text);
    }
}
BENCHMARK(BM_FloorWriteFsyncRenameSyncDirTwice)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FormatDataFile(benchmark::State& state) {
    purs::BudgetModel full = purs::harness::FullModel();
    for (auto _ : state) benchmark::DoNotOptimize(purs::FormatDataFile(full));
}
BENCHMARK(BM_FormatDataFile)->Unit(benchmark::kMicrosecond);

void BM_FormatMasked(benchmark::State& state) {
    static const char* const kMasks[] = {"#####.##", "######.##", ".###", "###.##", "$$####.##"};
    static const double kValues[] = {0, 12.5, 900, 80000.255, -3.25, 123456789.0};
    for (auto _ : state) {
        for (const char* mask : kMasks)
            for (double value : kValues) benchmark::DoNotOptimize(purs::FormatMasked(mask, value));
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_FormatMasked);

// pursly's year: 52 weekly deposits of the estimated income, and every bill paid in the week
// it falls due, each with its register entry made, on a budget of every frequency and two
// loans. The model only: no screen and no file.
void BM_PurslyYearOfWeeks(benchmark::State& state) {
    ProgramState program;
    purs::testing_support::MakeFixtureBudget(1, 1);
    const purs::BudgetModel fresh = purs::Model;
    std::vector<purs::pursly::BudgetDay> days;
    for (int week = 0; week < 52; ++week) {
        std::tm date{};
        date.tm_year = 127;  // 2027
        date.tm_mday = 1 + 7 * week;
        date.tm_hour = 12;
        std::mktime(&date);
        days.push_back(
            purs::pursly::MakeBudgetDay(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday));
    }
    size_t journal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        purs::Model = fresh;
        purs::pursly::ExactLoanBalance = {};
        journal = 0;
        int number = 1;
        state.ResumeTiming();
        for (const auto& day : days) {
            purs::pursly::DepositRequest deposit;
            for (int s = 1; s <= purs::MaxIncome; ++s)
                if (purs::pursly::IncomeInUse(s))
                    deposit.income[static_cast<size_t>(s)] =
                        purs::pursly::ToCents(purs::IncomeAmounts[static_cast<size_t>(s)][3]);
            deposit.confirm_second = true;
            const auto deposited = purs::pursly::Deposit(deposit, day);
            journal +=
                purs::pursly::FormatEntry(purs::pursly::DepositEntry(deposited, day, number++))
                    .size();
            for (const int slot : purs::pursly::BillsDueThisWeek(day)) {
                purs::pursly::PaymentRequest payment;
                payment.slot = slot;
                payment.amount = purs::pursly::PaymentOf(slot);
                payment.confirm_beyond = true;
                const auto paid = purs::pursly::Pay(payment, day);
                journal +=
                    purs::pursly::FormatEntry(purs::pursly::PaymentEntry(paid, "", day, number++))
                        .size();
            }
        }
        benchmark::DoNotOptimize(journal);
    }
    state.counters["journal_bytes"] = static_cast<double>(journal);
}
BENCHMARK(BM_PurslyYearOfWeeks)->Unit(benchmark::kMillisecond);

}  // namespace

// The Register screen on a household's register of 1 and 40 years (about 88 kB and 3.5 MB):
// opening it (the file read, its entries parsed, the rows made; the screen drawn) and a key
// that moves the marker a line (the page drawn again), each on the scripted display.
void WriteHouseholdRegister(int years) {
    using namespace std::chrono;
    const std::string text =
        purs::testing_support::HouseholdRegister(years, year{2026} / November / 30);
    std::FILE* file = std::fopen(purs::pursly::RegisterFileName, "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0)
        std::perror("register fixture");
}

void BM_RegisterScreenOpen(benchmark::State& state) {
    TempDataDir dir;
    ProgramState program;
    WriteHouseholdRegister(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.keys.Type("Z");
        purs::ShowRegister();
    }
    state.counters["entries"] = static_cast<double>(
        purs::pursly::ReadRegister(purs::pursly::RegisterFileName).entries.size());
}
BENCHMARK(BM_RegisterScreenOpen)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// The same register read whole and made into rows at once, as the screen did before it read
// from the end: what reading a part at a time saves.
void BM_RegisterScreenWholeRead(benchmark::State& state) {
    TempDataDir dir;
    ProgramState program;
    WriteHouseholdRegister(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const purs::pursly::RegisterRead read =
            purs::pursly::ReadRegister(purs::pursly::RegisterFileName);
        benchmark::DoNotOptimize(purs::pursly::RegisterRowsNewestFirst(read.entries));
    }
}
BENCHMARK(BM_RegisterScreenWholeRead)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// Keys that move the marker a line, down a thousand rows and back, the rows read beforehand:
// what a key costs once its rows are there.
void BM_RegisterScreenLineKey(benchmark::State& state) {
    TempDataDir dir;
    ProgramState program;
    WriteHouseholdRegister(static_cast<int>(state.range(0)));
    constexpr int kKeys = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        purs::pursly::RegisterPages pages(purs::pursly::RegisterFileName);
        pages.ReadRows(kKeys);
        for (int k = 0; k < kKeys / 2; ++k) program.keys.Type("2");
        for (int k = 0; k < kKeys / 2; ++k) program.keys.Type("8");
        program.keys.Type("Z");
        state.ResumeTiming();
        purs::ShowRegisterRows(pages, "REGISTER");
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_RegisterScreenLineKey)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// Pages down from the newest entry to the oldest, the rows read from the end as the marker
// reaches them: the dearest keys are the ones that read a part.
void BM_RegisterScreenPagesToTheEnd(benchmark::State& state) {
    TempDataDir dir;
    ProgramState program;
    WriteHouseholdRegister(static_cast<int>(state.range(0)));
    const size_t entries =
        purs::pursly::ReadRegister(purs::pursly::RegisterFileName).entries.size();
    const size_t keys = entries / purs::RegisterRows + 1;
    for (auto _ : state) {
        for (size_t k = 0; k < keys; ++k) program.keys.Type("3");
        program.keys.Type("Z");
        purs::ShowRegister();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys));
}
BENCHMARK(BM_RegisterScreenPagesToTheEnd)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// One part of the forty years read further back and made into rows: the dearest key of the
// Register, the one whose page reaches rows not read yet.
void BM_RegisterScreenOnePartFurther(benchmark::State& state) {
    TempDataDir dir;
    ProgramState program;
    WriteHouseholdRegister(40);
    auto pages = std::make_unique<purs::pursly::RegisterPages>(purs::pursly::RegisterFileName);
    pages->ReadRows(0);
    for (auto _ : state) {
        if (pages->AllRead() || pages->Rows().size() > 6000) {
            state.PauseTiming();
            pages = std::make_unique<purs::pursly::RegisterPages>(purs::pursly::RegisterFileName);
            pages->ReadRows(0);
            state.ResumeTiming();
        }
        pages->ReadRows(pages->Rows().size());
    }
}
BENCHMARK(BM_RegisterScreenOnePartFurther)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
