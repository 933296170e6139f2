#include "bank/csv_reader.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "bank/statement_text.h"
#include "testing/test_support.h"

namespace purs::bank {
namespace {

using testing_support::TempDataDir;
using testing_support::WriteFileText;

// A bank's layout: its file, the mapping guessed from it, what it reads to, and the rules
// that make hledger read it the same way.
struct Layout {
    const char* bank;
    std::string text;
    CsvMapping mapping;
    std::vector<Transaction> expected;  // date, cents, payee, memo, check (ids aside)
    std::optional<Balance> closing;
    const char* hledger_rules;
};

CsvMapping Mapping(char separator, int skip, bool header, bool decimal_comma, const char* format,
                   std::vector<int> columns) {
    // columns: date, amount, debit, credit, description, memo, check, balance[, direction]
    CsvMapping m;
    m.separator = separator;
    m.skip = skip;
    m.header = header;
    m.decimal_comma = decimal_comma;
    m.date_format = format;
    m.date = columns[0];
    m.amount = columns[1];
    m.debit = columns[2];
    m.credit = columns[3];
    m.description = columns[4];
    m.memo = columns[5];
    m.check = columns[6];
    m.balance = columns[7];
    m.direction = columns.size() > 8 ? columns[8] : 0;
    return m;
}

const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {"one signed amount, a check number, the month first",
         "Date,Description,Amount,Check Number,Running Balance\r\n"
         "01/05/2027,CAFE ROYAL,-42.17,,957.83\r\n"
         "01/07/2027,CHECK 1001,-100.00,1001,857.83\r\n"
         "01/31/2027,PAYROLL,\"1,500.50\",,\"2,358.33\"\r\n",
         Mapping(',', 0, true, false, "mm/dd/yyyy", {1, 3, 0, 0, 2, 0, 4, 5}),
         {{{2027, 1, 5}, -4217, "CAFE ROYAL", "", "", ""},
          {{2027, 1, 7}, -10000, "CHECK 1001", "", "1001", ""},
          {{2027, 1, 31}, 150050, "PAYROLL", "", "", ""}},
         Balance{235833, {2027, 1, 31}},
         "skip 1\nfields date, description, amount, code, balance\ndate-format %m/%d/%Y\n"},
        {"debit and credit apart, the day first, the newest first",
         "Transaction Date,Transaction Description,Debit Amount,Credit Amount,Balance\n"
         "31/01/2027,\"RENT, FLAT 2\",650.00,,1808.33\n"
         "07/01/2027,SALARY,,1500.50,2458.33\n"
         "05/01/2027,TESCO STORES,42.17,,957.83\n",
         Mapping(',', 0, true, false, "dd/mm/yyyy", {1, 0, 3, 4, 2, 0, 0, 5}),
         {{{2027, 1, 31}, -65000, "RENT, FLAT 2", "", "", ""},
          {{2027, 1, 7}, 150050, "SALARY", "", "", ""},
          {{2027, 1, 5}, -4217, "TESCO STORES", "", "", ""}},
         Balance{180833, {2027, 1, 31}},
         "skip 1\nfields date, description, amount-out, amount-in, balance\n"
         "date-format %d/%m/%Y\n"},
        {"semicolons, a decimal comma, a preamble",
         "\"Kontonummer:\";\"1234567\"\n"
         "\"Zeitraum:\";\"01.01.2027 - 31.01.2027\"\n"
         "\n"
         "Buchungstag;Verwendungszweck;Betrag;Saldo\n"
         "05.01.2027;\"B\xC3\xA4"
         "ckerei M\xC3\xBCller\";-4,17;1.995,83\n"
         "07.01.2027;\"Miete; Januar\";-650,00;1.345,83\n"
         "31.01.2027;Gehalt;2.100,50;3.446,33\n",
         Mapping(';', 3, true, true, "dd.mm.yyyy", {1, 3, 0, 0, 2, 0, 0, 4}),
         {{{2027, 1, 5}, -417, "B\u00e4ckerei M\u00fcller", "", "", ""},
          {{2027, 1, 7}, -65000, "Miete; Januar", "", "", ""},
          {{2027, 1, 31}, 210050, "Gehalt", "", "", ""}},
         Balance{344633, {2027, 1, 31}},
         // hledger's skip counts the lines that are not blank.
         "skip 3\nseparator ;\nfields date, description, amount, balance\n"
         "date-format %d.%m.%Y\ndecimal-mark ,\n"},
        {"no header, quoted separators, quotes and line breaks, Windows-1252",
         "2027-01-05,\"CAF\xC9 \"\"LE ROYAL\"\", PARIS\",-42.17\n"
         "2027-01-06,\"ONLINE TRANSFER\nREF 778\",250.00\n"
         "2027-01-07,CAF\xC9 ROYAL,-3.50\n",
         Mapping(',', 0, false, false, "yyyy-mm-dd", {1, 3, 0, 0, 2, 0, 0, 0}),
         {{{2027, 1, 5}, -4217, "CAF\u00c9 \"LE ROYAL\", PARIS", "", "", ""},
          {{2027, 1, 6}, 25000, "ONLINE TRANSFER REF 778", "", "", ""},
          {{2027, 1, 7}, -350, "CAF\u00c9 ROYAL", "", "", ""}},
         std::nullopt,
         "fields date, description, amount\n"},
        {"amounts without a sign, and a column that says which way",
         "Date,Details,Amount,Dr/Cr,Type\n"
         "2027-01-05,CAFE ROYAL,42.17,DR,POS\n"
         "2027-01-06,REFUND,5.00,CR,POS\n",
         Mapping(',', 0, true, false, "yyyy-mm-dd", {1, 3, 0, 0, 2, 0, 0, 0, 4}),
         {{{2027, 1, 5}, -4217, "CAFE ROYAL", "", "", ""},
          {{2027, 1, 6}, 500, "REFUND", "", "", ""}},
         std::nullopt,
         "skip 1\nfields date, description, amount_, drcr\n"
         "if %drcr DR\n  amount -%amount_\nif %drcr CR\n  amount %amount_\n"},
        {"a header in a language the names are not known in",
         "P\u00e4iv\u00e4m\u00e4\u00e4r\u00e4;Saaja;M\u00e4\u00e4r\u00e4\n"
         "05.01.2027;Kahvila;-4,20\n"
         "31.01.2027;Palkka;2100,00\n",
         Mapping(';', 0, true, true, "dd.mm.yyyy", {1, 3, 0, 0, 2, 0, 0, 0}),
         {{{2027, 1, 5}, -420, "Kahvila", "", "", ""},
          {{2027, 1, 31}, 210000, "Palkka", "", "", ""}},
         std::nullopt,
         "skip 1\nseparator ;\nfields date, description, amount\ndate-format %d.%m.%Y\n"
         "decimal-mark ,\n"},
        {"no header, debit and credit apart, a balance",
         "31/01/2027,TESCO,42.17,,957.83\n"
         "02/02/2027,SALARY,,1500.50,2458.33\n",
         Mapping(',', 0, false, false, "dd/mm/yyyy", {1, 0, 3, 4, 2, 0, 0, 5}),
         {{{2027, 1, 31}, -4217, "TESCO", "", "", ""},
          {{2027, 2, 2}, 150050, "SALARY", "", "", ""}},
         Balance{245833, {2027, 2, 2}},
         "fields date, description, amount-out, amount-in, balance\ndate-format %d/%m/%Y\n"},
    };
    return layouts;
}

// The transactions without their ids, which are checked apart.
std::vector<Transaction> WithoutIds(std::vector<Transaction> transactions) {
    for (Transaction& transaction : transactions) transaction.id.clear();
    return transactions;
}

TEST(CsvReader, GuessesEachBanksLayoutAndReadsIt) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.bank);
        EXPECT_EQ(GuessCsvMapping(layout.text), layout.mapping);
        Statement statement = ReadCsv(layout.text, layout.mapping, "bank.csv");
        ASSERT_EQ(statement.accounts.size(), 1u);
        EXPECT_EQ(WithoutIds(statement.accounts[0].transactions), layout.expected);
        EXPECT_EQ(statement.accounts[0].closing_balance, layout.closing);
    }
}

// Lines alike in date, amount and description are told apart by their number among them,
// so that a second coffee of the same price on the same day is not taken for the first.
TEST(CsvReader, ImportIdsTellIdenticalLinesApartAndStayTheSame) {
    const std::string text =
        "Date,Description,Amount\n"
        "2027-01-05,COFFEE,-3.50\n2027-01-05,COFFEE,-3.50\n2027-01-05,COFFEE ,-3.50\n"
        "2027-01-06,COFFEE,-3.50\n";
    CsvMapping mapping = GuessCsvMapping(text);
    auto ids = [&](const std::string& csv) {
        std::vector<std::string> result;
        const Statement statement = ReadCsv(csv, mapping, "b.csv");
        for (const Transaction& t : statement.accounts[0].transactions) result.push_back(t.id);
        return result;
    };
    std::vector<std::string> first = ids(text);
    const std::string coffee = ImportId({2027, 1, 5}, -350, "COFFEE", 1);
    EXPECT_EQ(first[0], coffee);
    EXPECT_EQ(first[1], ImportId({2027, 1, 5}, -350, "COFFEE", 2));
    EXPECT_EQ(first[2], ImportId({2027, 1, 5}, -350, "COFFEE", 3));  // blanks are no part
    EXPECT_NE(first[3], coffee);
    EXPECT_EQ(ids(text), first);
    // Fit for a tag's value: no comma, blank or line break, whatever the description.
    EXPECT_EQ(ImportId({2027, 1, 5}, -350, "A, B\nC", 1).find_first_of(", \n"), std::string::npos);
}

TEST(CsvReader, RefusesALineTheMappingDoesNotFitNamingIt) {
    const CsvMapping mapping = Mapping(',', 0, true, false, "mm/dd/yyyy", {1, 3, 0, 0, 2, 0, 0, 0});
    const std::string head = "Date,Description,Amount\n01/05/2027,\"TWO\nLINES\",-1.00\n";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"too few fields", head + "01/06/2027,SHORT\n",
         "bank.csv, line 4: has 2 fields, and the mapping reads column 3"},
        {"another date format", head + "2027-01-06,X,-1.00\n",
         "bank.csv, line 4: the date \"2027-01-06\" is not mm/dd/yyyy"},
        {"no date", head + "13/45/2027,X,-1.00\n",
         "bank.csv, line 4: the date \"13/45/2027\" is not mm/dd/yyyy"},
        {"an amount that is none", head + "01/06/2027,X,twelve\n",
         "bank.csv, line 4: the amount \"twelve\" is no number"},
        {"no amount", head + "01/06/2027,X,\n", "bank.csv, line 4: no amount"},
        {"a quote left open", head + "01/06/2027,\"OPEN,-1.00\n01/07/2027,X,-1.00\n",
         "bank.csv, line 4: a quote out of place: this is not well-formed CSV"},
        {"a record whose quoted first field goes over lines", head + "\"01/06\n/2027\",X,-1.00\n",
         "bank.csv, line 4: the date \"01/06 /2027\" is not mm/dd/yyyy"},
        {"a quote left open at the start of a record", head + "\"01/06/2027,X,-1.00\n\n",
         "bank.csv, line 4: a quote out of place: this is not well-formed CSV"},
        {"a quote inside a field", head + "01/06/2027,A\"B,-1.00\n",
         "bank.csv, line 4: a quote out of place: this is not well-formed CSV"},
        {"the wrong separator", "Date;Description;Amount\n01/05/2027;X;-1.00\n",
         "bank.csv, line 2: has 1 field, and the mapping reads column 3"},
        {"not text at all", std::string("%PDF-1.4\n\x89\0\x01", 12),
         "bank.csv, line 2: is not a text file"},
        {"OFX under another name", "OFXHEADER:100\n\n<OFX>\n<SIGNONMSGSRSV1>\n",
         "bank.csv: is an OFX file, not CSV"},
        {"only a header", "Date,Description,Amount\n", "bank.csv: holds no transaction"},
        {"a byte no character set has", head + "01/06/2027,A\x81,-1.00\n",
         "bank.csv, line 4: a character that is neither UTF-8 nor Windows-1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadCsv(c.text, mapping, "bank.csv");
            ADD_FAILURE() << "read";
        } catch (const BadStatement& bad) {
            EXPECT_EQ(bad.what(), c.message);
        }
    }
}

TEST(CsvReader, RefusesMoreLinesThanAnyStatement) {
    const CsvMapping mapping =
        Mapping(',', 0, false, false, "yyyy-mm-dd", {1, 2, 0, 0, 0, 0, 0, 0});
    std::string text;
    for (size_t i = 0; i <= LargestCsvLines; ++i) text += "2027-01-05,1\n";
    try {
        ReadCsv(text, mapping, "big.csv");
        ADD_FAILURE() << "read";
    } catch (const BadStatement& bad) {
        EXPECT_EQ(bad.what(), "big.csv, line " + std::to_string(LargestCsvLines + 1) +
                                  ": has more lines than any bank statement");
    }
    text.resize(text.size() - 13);
    EXPECT_EQ(ReadCsv(text, mapping, "big.csv").accounts[0].transactions.size(), LargestCsvLines);
}

TEST(CsvReader, RefusesADirectionThatSaysNeither) {
    const CsvMapping mapping =
        Mapping(',', 0, true, false, "yyyy-mm-dd", {1, 3, 0, 0, 2, 0, 0, 0, 4});
    try {
        ReadCsv("Date,Details,Amount,Dr/Cr\n2027-01-05,X,1.00,DR\n2027-01-06,X,1.00,POS\n", mapping,
                "bank.csv");
        ADD_FAILURE() << "read";
    } catch (const BadStatement& bad) {
        EXPECT_STREQ(bad.what(), "bank.csv, line 3: \"POS\" says neither money in nor money out");
    }
}

TEST(CsvReader, TakesEachCharacterSetTheBanksWrite) {
    const std::string cafe = "Caf\u00e9,1\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-8", cafe},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + cafe},
        {"UTF-16 LE", std::string("\xFF\xFE"
                                  "C\0a\0f\0\xE9\0,\0"
                                  "1\0\n\0",
                                  16)},
        {"UTF-16 BE", std::string("\xFE\xFF\0C\0a\0f\0\xE9\0,\0"
                                  "1\0\n",
                                  16)},
        {"Latin-1 and Windows-1252", "Caf\xE9,1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StatementToUtf8(c.text, "b.csv"), cafe);
    }
    EXPECT_EQ(StatementToUtf8("\x80 \x9C", "b.csv"), "\u20ac \u0153");  // 1252's own
}

// A payee is one line of plain text, whatever the file held: no line break for the
// register, no escape sequence for the terminal.
TEST(CsvReader, TextsComeAsOneLineWithoutControls) {
    EXPECT_EQ(OneLine("  ONLINE\r\nTRANSFER\t 778 "), "ONLINE TRANSFER 778");
    EXPECT_EQ(OneLine("EVIL\x1b[2J\x1b]0;title\x07 SHOP"), "EVIL [2J ]0;title SHOP");
    EXPECT_EQ(OneLine("A\u009b31mB \u00e9"), "A 31mB \u00e9");
    const CsvMapping mapping =
        Mapping(',', 0, false, false, "yyyy-mm-dd", {1, 3, 0, 0, 2, 4, 0, 0});
    const Statement statement =
        ReadCsv("2027-01-05,\"TWO\nLINES\x1b[1m\",-1.00,\"  memo\ttext \"\n", mapping, "b.csv");
    EXPECT_EQ(statement.accounts[0].transactions[0].payee, "TWO LINES [1m");
    EXPECT_EQ(statement.accounts[0].transactions[0].memo, "memo text");
}

TEST(CsvReader, ReadsDatesInEachFormat) {
    struct Case {
        const char* text;
        const char* format;
        std::optional<Date> date;
    };
    const Case cases[] = {
        {"2027-01-05", "yyyy-mm-dd", Date{2027, 1, 5}},
        {"1/5/2027", "mm/dd/yyyy", Date{2027, 1, 5}},
        {"05/01/2027", "dd/mm/yyyy", Date{2027, 1, 5}},
        {"5.1.2027", "dd.mm.yyyy", Date{2027, 1, 5}},
        {"20270105", "yyyymmdd", Date{2027, 1, 5}},
        {"05/01/27", "dd/mm/yy", Date{2027, 1, 5}},
        {"2027-01-05 14:30:00", "yyyy-mm-dd", Date{2027, 1, 5}},
        {"2027-01-05T14:30", "yyyy-mm-dd", Date{2027, 1, 5}},
        {"2028-02-29", "yyyy-mm-dd", Date{2028, 2, 29}},
        {"2027-02-29", "yyyy-mm-dd", std::nullopt},
        {"2027-1-5", "yyyymmdd", std::nullopt},
        {"2027-01-05x", "yyyy-mm-dd", std::nullopt},
        {"01/05/2027", "yyyy-mm-dd", std::nullopt},
        {"2027-01-05", "yyyy-qq-dd", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.format);
        EXPECT_EQ(ParseDate(c.text, c.format), c.date);
    }
}

TEST(CsvReader, ReadsAmountsToTheCentAndNeverRoundsOne) {
    struct Case {
        const char* text;
        char decimal;
        std::optional<int64_t> cents;
    };
    const Case cases[] = {
        {"-42.17", '.', -4217},
        {"1,234.50", '.', 123450},
        {"1.234,50", ',', 123450},
        {"-4,17", ',', -417},
        {"$1,500", '.', 150000},
        {"(12.00)", '.', -1200},
        {"12.00-", '.', -1200},
        {"1 234,56 \u20ac", ',', 123456},
        {"+7.5", '.', 750},
        {".25", '.', 25},
        {"12.340", '.', 1234},
        {"12.345", '.', std::nullopt},
        {"1,00.00", ',', std::nullopt},
        {"", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"--1", '.', std::nullopt},
        {"99999999999999", '.', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCents(c.text, AmountStyle{c.decimal, true}), c.cents);
    }
}

TEST(CsvMappingFile, IsWrittenSafelyAndReadBack) {
    TempDataDir directory;
    CsvMapping mapping = Layouts()[2].mapping;
    mapping.bank = "Sparkasse Musterstadt";
    const std::string file = CsvMappingFileName(mapping.bank);
    EXPECT_EQ(file, "sparkasse-musterstadt.csvmap");
    WriteCsvMappingFile(file, mapping);
    EXPECT_EQ(ReadCsvMappingFile(file), mapping);
    // The user's edits: comments, blanks, keys in any order, defaults for the rest.
    EXPECT_EQ(ParseCsvMapping("# mine\n\n date = 2 \namount=1\nseparator=tab\n", "m"),
              (Mapping('\t', 0, true, false, "yyyy-mm-dd", {2, 1, 0, 0, 0, 0, 0, 0})));
}

TEST(CsvMappingFile, NamesTheLineOfAValueThatDoesNotFit) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"date=1\nseparator=colon\n",
         "m.csvmap, line 2: separator is \"colon\"; it is comma, "
         "semicolon, tab or pipe"},
        {"date=one\n", "m.csvmap, line 1: date is \"one\"; it is a column number, 0 for none"},
        {"\ncolour=blue\n", "m.csvmap, line 2: \"colour\" is not a known key"},
        {"date 1\n", "m.csvmap, line 1: no key=value"},
        {"date_format=dd/mm/qq\n",
         "m.csvmap, line 1: date_format is \"dd/mm/qq\"; it is made of yyyy, mm, dd as in "
         "mm/dd/yyyy"},
        {"header=maybe\n", "m.csvmap, line 1: header is \"maybe\"; it is yes or no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseCsvMapping(c.text, "m.csvmap");
            ADD_FAILURE() << "parsed";
        } catch (const BadStatement& bad) {
            EXPECT_STREQ(bad.what(), c.message);
        }
    }
}

TEST(CsvMappingFile, ANameTheUserTypesStaysInTheDirectory) {
    EXPECT_EQ(CsvMappingFileName("../../etc/passwd"), "etc-passwd.csvmap");
    EXPECT_EQ(CsvMappingFileName("Cr\u00e9dit Agricole"), "cr-dit-agricole.csvmap");
    EXPECT_EQ(CsvMappingFileName("///"), "bank.csvmap");
}

// The oracle: hledger's own CSV reading, with rules that say what the mapping says, reads
// each layout to the same dates and amounts.
TEST(CsvReader, ReadsAsHledgerReadsTheSameFile) {
#ifndef PURS_HLEDGER
    GTEST_SKIP() << "hledger is not installed";
#else
    TempDataDir directory;
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.bank);
        // hledger reads UTF-8 only: it is given the text as the reader sees it.
        WriteFileText("bank.csv", StatementToUtf8(layout.text, "bank.csv"));
        WriteFileText("bank.rules",
                      std::string(layout.hledger_rules) + "account1 assets:bank\ncurrency \n");
        std::string command =
            std::string(PURS_HLEDGER) + " -f bank.csv --rules-file bank.rules -I print -O csv 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        ASSERT_EQ(pclose(pipe), 0) << output;

        std::vector<std::pair<std::string, int64_t> > theirs;
        for (const CsvRecord& record : SplitCsv(output, ',', "hledger")) {
            if (record.fields.size() < 9 || record.fields[7] != "assets:bank") continue;
            auto cents = ParseCents(record.fields[8],
                                    AmountStyle{layout.mapping.decimal_comma ? ',' : '.', true});
            ASSERT_TRUE(cents.has_value()) << record.fields[8];
            theirs.emplace_back(record.fields[1], *cents);
        }
        std::vector<std::pair<std::string, int64_t> > ours;
        const Statement statement = ReadCsv(layout.text, layout.mapping, "bank.csv");
        for (const Transaction& t : statement.accounts[0].transactions)
            ours.emplace_back(IsoDate(t.date), t.cents);
        // hledger sorts by date; so does this comparison.
        std::sort(theirs.begin(), theirs.end());
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(ours, theirs) << output;
    }
#endif
}

}  // namespace
}  // namespace purs::bank
