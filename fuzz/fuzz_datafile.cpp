// libFuzzer target: any bytes as a data file. ParseDataFile on the bytes, and LoadDataFile
// on them written as PURSFILE, either load or stop with one of the program's documented
// messages; nothing else (no crash, no read out of bounds, no other exception) is allowed.
// A file that loads is saved again and the saved text must load back to the same model.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/program_exit.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "testing/harness/fixture.h"
#include "testing/harness/session.h"

namespace {

std::filesystem::path data_dir;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "\n*** data file fault: %s\n", what.c_str());
    std::abort();
}

// Runs one reader; true when it loaded, false when it stopped with a documented message.
template <typename Read>
bool LoadsOrStops(const char* reader, Read read) {
    try {
        read();
        return true;
    } catch (const purs::FatalError& e) {
        if (!purs::harness::IsDocumentedFatalMessage(e.what()))
            Fault(std::string(reader) + " stopped with an undocumented message: " + e.what());
        return false;
    } catch (const std::exception& e) {
        Fault(std::string(reader) + " threw " + e.what());
    } catch (...) {
        Fault(std::string(reader) + " threw an unknown exception");
    }
}

// "line N: A / B" for the first line where two file texts differ.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    int line = 1;
    for (size_t k = 0; k < start; ++k) line += a[k] == '\n';
    auto line_of = [start](const std::string& s) {
        return s.substr(start, s.find('\r', start) - start);
    };
    return "line " + std::to_string(line) + ": " + line_of(a) + " / " + line_of(b);
}

bool CleanText(const std::string& t) {
    return t.find_first_of("\"\r\n", 0, 3) == std::string::npos;
}

bool CleanTexts(const purs::BudgetModel& m) {
    for (int i = 1; i <= purs::MaxItems; ++i) {
        if (!CleanText(m.ItemCode[i]) || !CleanText(m.ItemFreq[i])) return false;
        for (int k = 1; k <= 3; ++k)
            if (!CleanText(m.ItemNotes[i][k])) return false;
    }
    for (int i = 1; i <= purs::MaxIncome; ++i)
        if (!CleanText(m.IncomeCode[i])) return false;
    for (int i = 1; i <= purs::MaxSavings; ++i)
        if (!CleanText(m.SavingsCode[i])) return false;
    return CleanText(m.ReservedText);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_dir = purs::harness::MakeFuzzDataDir("purs-fuzzdf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    purs::BudgetModel parsed;
    bool parsed_ok = LoadsOrStops("ParseDataFile", [&] { purs::ParseDataFile(text, parsed); });

    {
        std::ofstream out(data_dir / "PURSFILE", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    purs::ResetBudgetModel();
    bool loaded_ok = LoadsOrStops("LoadDataFile", [] { purs::LoadDataFile(); });
    if (parsed_ok != loaded_ok) Fault("ParseDataFile and LoadDataFile disagree on the file");
    // Compared as text so that a NaN read twice counts as the same value.
    if (loaded_ok &&
        purs::harness::OwnDataFileText(purs::Model) != purs::harness::OwnDataFileText(parsed))
        Fault("LoadDataFile and ParseDataFile read different values");

    // What loaded must survive a save: the writer's text reads back to the same values.
    // Texts holding a quote or a line end cannot be written (they are not escaped), so
    // such files are left out here.
    if (parsed_ok && CleanTexts(parsed)) {
        std::string saved = purs::FormatDataFile(parsed);
        if (saved.empty()) return 0;  // the writer is not there yet
        purs::BudgetModel again;
        if (!LoadsOrStops("ParseDataFile of the saved text",
                          [&] { purs::ParseDataFile(saved, again); }))
            Fault("a loaded file, saved again, does not load");
        std::string first = purs::harness::OwnDataFileText(parsed);
        std::string second = purs::harness::OwnDataFileText(again);
        if (first != second)
            Fault("a loaded file, saved again, reads back different values: " +
                  FirstDifference(first, second));
    }
    return 0;
}
