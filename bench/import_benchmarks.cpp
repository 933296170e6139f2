// pursly's import of a bank statement of 10,000 transactions into a register of 10,000 entries
// not yet cleared (a household's decade, all of it left for the bank to show): the OFX read,
// the register read, its entries as the matcher takes them, the matching and the new lines'
// proposals, all the work before the list is shown; from an OFX file (whose floor is libofx's
// parse, bank_benchmarks) and from the same transactions as CSV. Linked into purs_benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bank/csv_reader.h"
#include "bank/matching.h"
#include "bank/ofx_reader.h"
#include "pursly/core/register.h"
#include "pursly/import_plan.h"

namespace {

constexpr int Size = 10000;

// Entry i is a payment on day i * 365 / 1000 of 2017 onwards; the statement has nine in ten of
// them, posted up to four days later, and a new transaction for every tenth.
struct ImportBooks {
    std::string register_text;
    std::string statement;  // OFX
    std::string csv;        // the same transactions as a bank's CSV
};

ImportBooks MakeImportBooks() {
    ImportBooks books;
    books.statement =
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
        "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
        "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20270131"
        "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n"
        "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
        "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>5551234<ACCTTYPE>CHECKING"
        "</BANKACCTFROM>\n<BANKTRANLIST><DTSTART>20170101<DTEND>20270131\n";
    char line[256];
    for (int i = 0; i < Size; ++i) {
        const int day = i * 365 / 1000;
        const int year = 2017 + day / 365, month = 1 + day % 365 / 31, mday = 1 + day % 26;
        const long long cents = -(static_cast<long long>(i % 40) * 125 + 350);
        purs::pursly::Entry entry;
        entry.number = i + 1;
        std::snprintf(line, sizeof line, "%04d-%02d-%02d", year, month, mday);
        entry.date = line;
        entry.kind = purs::pursly::EntryKind::Payment;
        entry.description = "Payment FOOD SHOP " + std::to_string(i % 300);
        purs::pursly::Posting checking, expense, envelope;
        checking.account = "assets:checking";
        checking.amount = cents;
        checking.balance = 100000 + cents;
        expense.account = "expenses:FOOD";
        expense.amount = -cents;
        envelope.account = "budget:FOOD";
        envelope.amount = cents;
        envelope.is_virtual = true;
        envelope.balance = 5000;
        envelope.arrears = 0;
        envelope.slot = 2;
        entry.postings = {checking, expense, envelope};
        books.register_text += purs::pursly::FormatEntry(entry);
        const bool recorded = i % 10 != 0;
        std::snprintf(line, sizeof line,
                      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>%04d%02d%02d<TRNAMT>%lld.%02lld"
                      "<FITID>2027%06d<NAME>SHOP NUMBER %d</STMTTRN>\n",
                      year, month, mday + i % 5 / 2, recorded ? cents / 100 : -7LL,
                      recorded ? -cents % 100 : 13LL, i, i % 300);
        books.statement += line;
        std::snprintf(line, sizeof line, "%04d-%02d-%02d,SHOP NUMBER %d,%lld.%02lld\n", year, month,
                      mday + i % 5 / 2, i % 300, recorded ? cents / 100 : -7LL,
                      recorded ? -cents % 100 : 13LL);
        books.csv += line;
    }
    books.csv = "Date,Description,Amount\n" + books.csv;
    books.statement +=
        "</BANKTRANLIST><LEDGERBAL><BALAMT>1234.56<DTASOF>20270131</LEDGERBAL>\n"
        "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    return books;
}

// The import of the books' statement as OFX (csv false) or as CSV.
void ImportStatement(benchmark::State& state, bool csv) {
    const ImportBooks books = MakeImportBooks();
    const std::vector<purs::bank::PayeeRule> rules = {{"SHOP NUMBER 1", "FOOD"}};
    purs::bank::CsvMapping mapping;
    mapping.date = 1;
    mapping.description = 2;
    mapping.amount = 3;
    size_t matched = 0, lines = 0;
    for (auto _ : state) {
        purs::bank::Statement statement = csv ? purs::bank::ReadCsv(books.csv, mapping, "bench.csv")
                                              : purs::bank::ReadOfx(books.statement, "bench.ofx");
        std::vector<purs::bank::Transaction>& transactions = statement.accounts[0].transactions;
        for (purs::bank::Transaction& t : transactions) t.id = purs::pursly::BankIdText(t.id);
        const purs::pursly::RegisterRead read = purs::pursly::ParseRegister(books.register_text);
        const std::vector<purs::bank::RegisterEntry> entries = purs::MatcherEntries(read);
        const std::vector<purs::bank::TransactionMatch> matches =
            purs::bank::MatchStatement(transactions, entries);
        std::vector<purs::ImportLine> proposed;
        matched = 0;
        for (size_t k = 0; k < matches.size(); ++k) {
            if (matches[k].kind == purs::bank::MatchKind::kUnmatched)
                proposed.push_back(purs::ProposeLine(transactions[k], rules));
            matched += matches[k].kind == purs::bank::MatchKind::kMatched ? 1 : 0;
        }
        lines = proposed.size();
        benchmark::DoNotOptimize(proposed.data());
    }
    state.counters["matched"] = static_cast<double>(matched);
    state.counters["new"] = static_cast<double>(lines);
}
void BM_ImportStatement10000(benchmark::State& state) {
    ImportStatement(state, false);
}
BENCHMARK(BM_ImportStatement10000)->Unit(benchmark::kMillisecond);

void BM_ImportCsvStatement10000(benchmark::State& state) {
    ImportStatement(state, true);
}
BENCHMARK(BM_ImportCsvStatement10000)->Unit(benchmark::kMillisecond);

}  // namespace
