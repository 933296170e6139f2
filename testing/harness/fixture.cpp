#include "testing/harness/fixture.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <vector>

#include "bank/csv_reader.h"
#include "base/program_exit.h"
#include "console/console.h"
#include "pursly/import_plan.h"
#include "store/data_file.h"
#include "store/fresh_budget.h"
#include "store/weekly_figure.h"

namespace purs::harness {

namespace {

void BlankAllSlots(BudgetModel& m) {
    for (int i = 1; i <= MaxItems; ++i) {
        m.ItemCode[i] = PlaceholderCode;
        m.ItemFreq[i] = "0";
    }
}

void FillArrears(BudgetModel& m) {
    static constexpr const char* kRows[6] = {"", "3210", "0321", "1032", "2103", "3210"};
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c)
            m.ArrearsWeeks[r][c] = static_cast<std::int16_t>(-(kRows[r][c - 1] - '0'));
}

struct ItemRow {
    const char* code;
    float rate;
    float escrow;
    float balance;
    float payment;
    const char* freq;
};

void PutItem(BudgetModel& m, int i, const ItemRow& row) {
    m.ItemCode[i] = row.code;
    m.ItemTerms[i][TermRate] = row.rate;
    m.ItemTerms[i][TermEscrow] = row.escrow;
    m.ItemAmounts[i][AmountBalance] = row.balance;
    m.ItemAmounts[i][AmountPayment] = row.payment;
    m.ItemFreq[i] = row.freq;
    m.ItemAmounts[i][AmountWeekly] = WeeklyFigure(row.payment, row.freq).value_or(row.payment);
    if (m.ItemFreq[i] == "M") m.WeekTable[i][1 + (i % 4)] = 1;
    if (m.ItemFreq[i] == "Q" || m.ItemFreq[i] == "S" || m.ItemFreq[i] == "A")
        m.DueMonths[i][1 + (i % 12)] = 1;
}

void PutIncome(BudgetModel& m) {
    m.IncomeCode[1] = "SALRY";
    m.IncomeAmounts[1][IncomeEntered] = 1800;
    m.IncomeAmounts[1][IncomeDeposited] = 2;
    m.IncomeAmounts[1][IncomeWeekly] = 900;
    m.IncomeCode[2] = "RENT";
    m.IncomeAmounts[2][IncomeEntered] = 400;
    m.IncomeAmounts[2][IncomeDeposited] = 4;
    m.IncomeAmounts[2][IncomeWeekly] = 100;
    m.SavingsCode[1] = "EMERG";
    m.SavingsAmount[1] = 1500;
    m.SavingsCode[2] = "XMAS";
    m.SavingsAmount[2] = 250.5f;
    m.TotalSavings = 4000;
    m.TotalReserve = 1750.5f;
    m.FreeSavings = 2249.5f;
    m.CheckingBalance = 612.34f;
    m.CheckingCopy = 612.34f;
    m.IncomeSavingsDone = 1;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Single(float v) {
    if (v == 0) return "0";  // -0 and 0 are the same amount
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

std::string Int(int v) {
    return std::to_string(v);
}

}  // namespace

BudgetModel BlankSlotsModel() {
    // The set-up program's own fresh budget, so the fixture is what a new user starts from.
    BudgetModel saved = Model;
    PrepareFreshBudget(4);
    BudgetModel m = Model;
    Model = saved;
    if (m.ItemCount == 0) {  // the set-up program's budget is not there yet
        BlankAllSlots(m);
        FillArrears(m);
        m.ItemCount = MaxItems;
        m.DiskSetup = 4;
        m.SetupDone = 1;
        m.ReservedText = "0";
    }
    return m;
}

BudgetModel FilledModel() {
    BudgetModel m = BlankSlotsModel();
    static const ItemRow kRows[] = {
        {"MORTG", 0.08f, 120, 80000, 900, "M"},
        {"CAR", 0.065f, 0, 9000, 310, "M"},
        {"ELEC", 0, 0, 0, 120, "M"},
        {"FOOD", 0, 0, 0, 150, "W"},
        {"INSUR", 0, 0, 0, 600, "S"},
        {"TAXES", 0, 0, 0, 1200, "A"},
        {"WATER", 0, 0, 0, 90, "Q"},
        {"MISC", 0, 0, 0, 40, "W"},
    };
    int i = 0;
    for (const auto& row : kRows) PutItem(m, ++i, row);
    m.ItemCount = static_cast<std::int16_t>(i);
    m.TimePayCount = 2;
    PutIncome(m);
    return m;
}

BudgetModel FullModel() {
    BudgetModel m = BlankSlotsModel();
    static const char* kFreq[] = {"W", "M", "Q", "S", "A", "I"};
    for (int i = 1; i <= MaxItems; ++i) {
        std::string name = "IT" + std::to_string(100 + i).substr(1);
        const char* code = name.c_str();
        ItemRow row{code, 0, 0, 0, 10.0f * static_cast<float>(i) + 0.25f, kFreq[i % 6]};
        if (i <= 3)
            row = {code, 0.05f + 0.01f * static_cast<float>(i),
                   25,   5000.0f * static_cast<float>(i),
                   400,  "M"};
        if (i == MaxItems) row = {"MISC", 0, 0, 0, 35, "W"};
        PutItem(m, i, row);
        m.ItemMarks[i] = static_cast<std::int16_t>(i % 3);
        m.ItemNotes[i][1] = "note, " + std::to_string(i);
    }
    m.ItemCount = MaxItems;
    m.TimePayCount = 3;
    PutIncome(m);
    return m;
}

std::string OwnDataFileText(const BudgetModel& m) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 38; ++i) lines.push_back(Quoted(m.ItemCode[i]));
    for (int i = 1; i <= 38; ++i)
        for (int j = 1; j <= 2; ++j) lines.push_back(Single(m.ItemTerms[i][j]));
    for (int i = 1; i <= 6; ++i) lines.push_back(Quoted(m.IncomeCode[i]));
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 3; ++j) lines.push_back(Single(m.IncomeAmounts[i][j]));
    for (int i = 1; i <= 39; ++i)
        for (int j = 1; j <= 6; ++j) lines.push_back(Single(m.ItemAmounts[i][j]));
    for (int i = 1; i <= 38; ++i) lines.push_back(Quoted(m.ItemFreq[i]));
    for (int i = 1; i <= 5; ++i)
        lines.push_back(Quoted(m.SavingsCode[i]) + "," + Single(m.SavingsAmount[i]));
    for (int i = 1; i <= 38; ++i)
        for (int j = 1; j <= 5; ++j) lines.push_back(Int(m.WeekTable[i][j]));
    for (int i = 1; i <= 38; ++i)
        for (int j = 1; j <= 12; ++j) lines.push_back(Int(m.DueMonths[i][j]));
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) lines.push_back(Int(m.ArrearsWeeks[r][c]));
    for (int i = 1; i <= 38; ++i) {
        lines.push_back(Int(m.ItemMarks[i]));
        for (int k = 1; k <= 3; ++k) lines.push_back(Quoted(m.ItemNotes[i][k]));
    }
    lines.push_back(
        Int(m.DiskSetup) + "," + Int(m.ItemCount) + "," + Int(m.TimePayCount) + "," +
        Single(m.CheckingBalance) + "," + Single(m.CheckingAux) + "," + Single(m.CheckingCopy) +
        "," + Single(m.TotalSavings) + "," + Single(m.TotalReserve) + "," + Single(m.FreeSavings) +
        "," + Int(m.ReservedInt1) + ",0," + Quoted(m.ReservedText) + "," + Int(m.ReservedInt2));
    lines.push_back(Int(m.SetupDone) + "," + Int(m.IncomeSavingsDone) + "," + Int(m.ReservedFlag));
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

void PrepareDataDir(const std::filesystem::path& dir, const BudgetModel& model) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(entry.path(), ec);
    }
    std::ofstream(dir / "PURSFILE", std::ios::binary) << FormatDataFile(model);
    std::ofstream(dir / "CLRVALUE", std::ios::binary)
        << purs::ColourSchemeText(DefaultColourScheme);
}

namespace {

// The statement's transactions: date, amount, payee. 612.34 (the fixture's checking balance)
// and these make the closing balance. The payroll is the week's deposit of the small budget's
// income as Enter takes it (SALRY 900.00 and RENT 100.00), so that a deposit matches it.
struct BankLine {
    const char* date;  // yyyymmdd
    const char* amount;
    const char* payee;
};
constexpr BankLine kBankLines[] = {
    {"19920423", "1000.00", "PAYROLL"},
    {"19920424", "-42.17", "CORNER GROCER"},
    {"19920425", "-120.00", "CITY ELECTRIC"},
    {"19920427", "-25.00", "TRANSFER TO SAVINGS"},
};
constexpr const char* kClosingBalance = "1425.17";

// One account's statement in an OFX file: its transactions and its closing balance.
std::string OfxAccount(int number, const char* type, std::span<const BankLine> lines,
                       const char* closing) {
    std::string text = "<STMTTRNRS><TRNUID>" + std::to_string(number) +
                       "<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
                       "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>555123" +
                       std::to_string(number) + "<ACCTTYPE>" + type +
                       "</BANKACCTFROM>\n<BANKTRANLIST><DTSTART>19920401<DTEND>19920430\n";
    int id = 0;
    for (const BankLine& line : lines)
        text += std::string("<STMTTRN><TRNTYPE>") + (line.amount[0] == '-' ? "DEBIT" : "CREDIT") +
                "<DTPOSTED>" + line.date + "<TRNAMT>" + line.amount + "<FITID>F" +
                std::to_string(number) + "-" + std::to_string(++id) + "<NAME>" + line.payee +
                "</STMTTRN>\n";
    return text + "</BANKTRANLIST><LEDGERBAL><BALAMT>" + closing +
           "<DTASOF>19920430</LEDGERBAL>\n</STMTRS></STMTTRNRS>\n";
}

// The checking account's statement; with the savings account's before it, a file of two
// accounts, where the import asks which is the budget's checking.
std::string OfxText(bool with_savings) {
    static constexpr BankLine kSavingsLines[] = {{"19920427", "25.00", "TRANSFER FROM CHECKING"}};
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
           "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
           "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
           "<DTSERVER>19920430120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n<BANKMSGSRSV1>" +
           (with_savings ? OfxAccount(2, "SAVINGS", kSavingsLines, "4025.00") : "") +
           OfxAccount(1, "CHECKING", kBankLines, kClosingBalance) + "</BANKMSGSRSV1></OFX>\n";
}

// yyyymmdd as the CSV banks write it: "mm/dd/yyyy", or with dots "dd.mm.yyyy".
std::string CsvDate(const char* date, bool dotted) {
    const std::string d(date);
    return dotted ? d.substr(6, 2) + "." + d.substr(4, 2) + "." + d.substr(0, 4)
                  : d.substr(4, 2) + "/" + d.substr(6, 2) + "/" + d.substr(0, 4);
}

// The home bank's file, with the running balance; the other bank's with semicolons, dotted
// dates and decimal commas, which the home bank's mapping does not read.
std::string CsvText(bool other) {
    std::string text = other ? "Date;Description;Amount\n" : "Date,Description,Amount,Balance\n";
    long balance = 61234;
    for (const BankLine& line : kBankLines) {
        std::string amount = line.amount;
        balance += std::lround(std::stod(amount) * 100);
        if (other) {
            amount[amount.find('.')] = ',';
            text += CsvDate(line.date, true) + ";" + line.payee + ";" + amount + "\n";
        } else {
            char figure[32];
            std::snprintf(figure, sizeof figure, "%ld.%02ld", balance / 100, balance % 100);
            text +=
                CsvDate(line.date, false) + "," + line.payee + "," + amount + "," + figure + "\n";
        }
    }
    return text;
}

}  // namespace

void WriteBankStatements(const std::filesystem::path& dir) {
    static const std::string ofx = OfxText(false);
    static const std::string accounts = OfxText(true);
    static const std::string csv = CsvText(false);
    static const std::string other = CsvText(true);
    static const bank::CsvMapping mapping{.bank = "Home Bank",
                                          .date_format = "mm/dd/yyyy",
                                          .date = 1,
                                          .amount = 3,
                                          .description = 2,
                                          .balance = 4};
    static const std::string mapping_text = bank::CsvMappingText(mapping);
    std::ofstream(dir / TwoAccountsQfxName, std::ios::binary | std::ios::trunc) << accounts;
    std::ofstream(dir / OtherBankCsvName, std::ios::binary | std::ios::trunc) << other;
    std::ofstream(dir / StatementCsvName, std::ios::binary | std::ios::trunc) << csv;
    std::ofstream(dir / bank::CsvMappingFileName(mapping.bank), std::ios::binary | std::ios::trunc)
        << mapping_text;
    std::ofstream(dir / StatementOfxName, std::ios::binary | std::ios::trunc) << ofx;
    // The OFX file the newest, whatever the file system's clock resolution.
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(dir / TwoAccountsQfxName, now - std::chrono::minutes(3), ec);
    std::filesystem::last_write_time(dir / OtherBankCsvName, now - std::chrono::minutes(2), ec);
    std::filesystem::last_write_time(dir / StatementCsvName, now - std::chrono::minutes(1), ec);
    std::filesystem::last_write_time(dir / StatementOfxName, now, ec);
}

bool IsImportFile(const std::string& name) {
    constexpr std::string_view Mapping = ".csvmap";
    return name == StatementOfxName || name == StatementCsvName || name == OtherBankCsvName ||
           name == TwoAccountsQfxName || name == PayeeRulesFileName ||
           (name.size() > Mapping.size() &&
            name.compare(name.size() - Mapping.size(), Mapping.size(), Mapping) == 0);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

bool HasQuote(const std::string& s) {
    return s.find('"') != std::string::npos;
}

template <typename Array>
bool AnyQuote(const Array& texts) {
    for (const auto& t : texts) {
        if constexpr (std::is_same_v<std::decay_t<decltype(t)>, std::string>) {
            if (HasQuote(t)) return true;
        } else {
            if (AnyQuote(t)) return true;
        }
    }
    return false;
}

}  // namespace

std::string CheckDataFileText(const std::string& text) {
    int lines = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) return "last line has no line end";
        if (end == start || text[end - 1] != '\r') {
            return "line " + std::to_string(lines + 1) + " does not end in CR LF";
        }
        size_t quotes = 0;
        for (size_t k = start; k < end; ++k) quotes += text[k] == '"';
        if (quotes != 0 && quotes != 2) {
            return "line " + std::to_string(lines + 1) + " holds " + std::to_string(quotes) +
                   " double quotes (a text with a quote was saved)";
        }
        ++lines;
        start = end + 1;
    }
    if (lines != DataFileLines) return "file has " + std::to_string(lines) + " lines";
    BudgetModel back;
    try {
        ParseDataFile(text, back);
    } catch (const FatalError& e) {
        return std::string("the saved file does not load: ") + e.what();
    }
    if (AnyQuote(back.ItemCode) || AnyQuote(back.ItemFreq) || AnyQuote(back.ItemNotes) ||
        AnyQuote(back.IncomeCode) || AnyQuote(back.SavingsCode) || HasQuote(back.ReservedText)) {
        return "a text read back from the saved file holds a double quote";
    }
    return "";
}

namespace {
std::filesystem::path fuzz_data_dir;

void RemoveFuzzDataDir() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(fuzz_data_dir, ec);
}
}  // namespace

std::filesystem::path MakeFuzzDataDir(const char* prefix) {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    fuzz_data_dir = pattern;
    // The program reads and writes its files in the current directory.
    std::filesystem::current_path(fuzz_data_dir);
    std::atexit(RemoveFuzzDataDir);
    return fuzz_data_dir;
}

}  // namespace purs::harness
