// The bank statement readers on a statement of 10,000 transactions (a household's decade),
// each beside its floor: the same file parsed by the library alone, with callbacks that keep
// nothing. For OFX the floor is libofx_proc_file (its temporary copy and its SGML parser
// included); for CSV it is csv_parse over the text.
#include <benchmark/benchmark.h>
#include <csv.h>
#include <libofx/libofx.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bank/csv_reader.h"
#include "bank/ofx_reader.h"

namespace {

constexpr int Transactions = 10000;

std::string OfxStatement() {
    std::string text =
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
        "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
        "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20270131"
        "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS>"
        "<CODE>0<SEVERITY>INFO</STATUS>\n<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248"
        "<ACCTID>5551234<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
        "<BANKTRANLIST><DTSTART>20170101<DTEND>20270131\n";
    char line[256];
    for (int i = 0; i < Transactions; ++i) {
        std::snprintf(line, sizeof line,
                      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20%02d%02d%02d<TRNAMT>-%d.%02d"
                      "<FITID>2027%06d<NAME>PAYEE NUMBER %d<MEMO>card 1234</STMTTRN>\n",
                      17 + i / 1000, 1 + i % 12, 1 + i % 28, i % 500, i % 100, i, i % 300);
        text += line;
    }
    text +=
        "</BANKTRANLIST><LEDGERBAL><BALAMT>1234.56<DTASOF>20270131</LEDGERBAL>\n"
        "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    return text;
}

std::string CsvStatement() {
    std::string text = "Date,Description,Amount,Check Number,Running Balance\n";
    char line[160];
    for (int i = 0; i < Transactions; ++i) {
        std::snprintf(line, sizeof line,
                      "%02d/%02d/20%02d,\"PAYEE, NUMBER %d\",-%d.%02d,,%d.%02d\n", 1 + i % 12,
                      1 + i % 28, 17 + i / 1000, i % 300, i % 500, i % 100, i, i % 100);
        text += line;
    }
    return text;
}

void BM_ReadOfx10000(benchmark::State& state) {
    const std::string text = OfxStatement();
    for (auto _ : state) {
        purs::bank::Statement statement = purs::bank::ReadOfx(text, "bench.ofx");
        benchmark::DoNotOptimize(statement.accounts.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadOfx10000)->Unit(benchmark::kMillisecond);

int Nothing(const OfxTransactionData, void*) {
    return 0;
}

void BM_OfxFloor_LibofxAlone(benchmark::State& state) {
    const std::string text = OfxStatement();
    const std::string path =
        (std::filesystem::temp_directory_path() / "purs-bank-bench.ofx").string();
    std::ofstream(path, std::ios::binary) << text;
    ofx_ERROR_msg = 0;
    ofx_show_position = 0;
    for (auto _ : state) {
        LibofxContextPtr context = libofx_get_new_context();
        ofx_set_transaction_cb(context, Nothing, nullptr);
        benchmark::DoNotOptimize(libofx_proc_file(context, path.c_str(), OFX));
        libofx_free_context(context);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OfxFloor_LibofxAlone)->Unit(benchmark::kMillisecond);

void BM_ReadCsv10000(benchmark::State& state) {
    const std::string text = CsvStatement();
    const purs::bank::CsvMapping mapping = purs::bank::GuessCsvMapping(text);
    for (auto _ : state) {
        purs::bank::Statement statement = purs::bank::ReadCsv(text, mapping, "bench.csv");
        benchmark::DoNotOptimize(statement.accounts.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadCsv10000)->Unit(benchmark::kMillisecond);

void BM_GuessCsvMapping(benchmark::State& state) {
    const std::string text = CsvStatement();
    for (auto _ : state) benchmark::DoNotOptimize(purs::bank::GuessCsvMapping(text));
}
BENCHMARK(BM_GuessCsvMapping)->Unit(benchmark::kMillisecond);

void CountField(void*, size_t, void* count) {
    ++*static_cast<size_t*>(count);
}
void CountRecord(int, void* count) {
    ++*static_cast<size_t*>(count);
}

void BM_CsvFloor_LibcsvAlone(benchmark::State& state) {
    const std::string text = CsvStatement();
    for (auto _ : state) {
        csv_parser parser{};
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
        size_t count = 0;
        csv_parse(&parser, text.data(), text.size(), CountField, CountRecord, &count);
        csv_fini(&parser, CountField, CountRecord, &count);
        csv_free(&parser);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CsvFloor_LibcsvAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
