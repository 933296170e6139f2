// libFuzzer target: any bytes as a bank's statement. The OFX reader (when the bytes hold an
// <OFX> element), the CSV reader with the mapping guessed from the bytes, and the parsers of
// the mapping and payee rules files either read or refuse with BadStatement; nothing else
// (no crash, no read out of bounds, no other exception) is allowed. What they read must hold
// only real dates, amounts within a trillion, and CSV ids that tell every line apart; a
// mapping or rule set read must write back to a text that reads to the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "bank/csv_reader.h"
#include "bank/ofx_reader.h"
#include "bank/payee_rules.h"
#include "bank/statement.h"

namespace {

using namespace purs::bank;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "\n*** bank reader fault: %s\n", what.c_str());
    std::abort();
}

void CheckStatement(const Statement& statement, bool ids_unique, const char* reader) {
    constexpr int64_t Trillion = int64_t{100'000'000'000'000};
    for (const Account& account : statement.accounts) {
        std::set<std::string> ids;
        for (const Transaction& t : account.transactions) {
            if (!IsValidDate(t.date)) Fault(std::string(reader) + ": a date that is none");
            if (t.cents > Trillion || t.cents < -Trillion)
                Fault(std::string(reader) + ": an amount beyond a trillion");
            if (ids_unique && !ids.insert(t.id).second)
                Fault(std::string(reader) + ": two lines with one id " + t.id);
        }
    }
}

template <typename Read>
void ReadsOrRefuses(const char* reader, Read read) {
    try {
        read();
    } catch (const BadStatement&) {
    } catch (const std::exception& e) {
        Fault(std::string(reader) + " threw " + e.what());
    }
}

}  // namespace

// libofx and its SGML parser keep a few allocations for the life of the process (their
// tables), which are no fault of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libofx.so\nleak:libosp.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (LooksLikeOfx(text)) {
        ReadsOrRefuses("ReadOfx", [&] { CheckStatement(ReadOfx(text, "f.ofx"), false, "OFX"); });
    }
    ReadsOrRefuses("ReadCsv", [&] {
        CsvMapping mapping = GuessCsvMapping(text);
        if (mapping.date != 0 && (mapping.amount != 0 || mapping.debit != 0 || mapping.credit != 0))
            CheckStatement(ReadCsv(text, mapping, "f.csv"), true, "CSV");
    });
    ReadsOrRefuses("ParseCsvMapping", [&] {
        CsvMapping mapping = ParseCsvMapping(text, "f.csvmap");
        if (!(ParseCsvMapping(CsvMappingText(mapping), "again") == mapping))
            Fault("a mapping that does not read back");
    });
    ReadsOrRefuses("ParsePayeeRules", [&] {
        std::vector<PayeeRule> rules = ParsePayeeRules(text, "f.rules");
        if (ParsePayeeRules(PayeeRulesText(rules), "again") != rules)
            Fault("rules that do not read back");
    });
    return 0;
}
