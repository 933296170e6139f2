#include "bank/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>

#include "bank/ofx_reader.h"
#include "bank/statement_text.h"

namespace purs::bank {

namespace {

// What libcsv's callbacks build.
struct Splitting {
    std::vector<CsvRecord> records;
    CsvRecord current;
    int line = 1;          // the line being fed
    int record_start = 1;  // the line the record being read began on
    size_t max_records = 0;
    bool full() const { return records.size() >= max_records; }
};

void OnField(void* text, size_t length, void* splitting_data) {
    auto& splitting = *static_cast<Splitting*>(splitting_data);
    if (splitting.current.fields.empty()) splitting.current.line = splitting.record_start;
    splitting.current.fields.emplace_back(static_cast<const char*>(text), length);
}

void OnRecordEnd(int, void* splitting_data) {
    auto& splitting = *static_cast<Splitting*>(splitting_data);
    CsvRecord record = std::move(splitting.current);
    splitting.current = CsvRecord{};
    // A line of nothing but separators is as blank as an empty one.
    bool blank = std::all_of(record.fields.begin(), record.fields.end(),
                             [](const std::string& field) { return Trimmed(field).empty(); });
    if (!blank && !splitting.full()) splitting.records.push_back(std::move(record));
}

int IsBlank(unsigned char c) {
    return c == ' ';
}
int IsBlankOrTab(unsigned char c) {
    return c == ' ' || c == '\t';
}

AmountStyle StyleOf(const CsvMapping& mapping) {
    return AmountStyle{mapping.decimal_comma ? ',' : '.', true};
}

const std::string& FieldAt(const CsvRecord& record, int column) {
    static const std::string None;
    return column >= 1 && static_cast<size_t>(column) <= record.fields.size()
               ? record.fields[static_cast<size_t>(column) - 1]
               : None;
}

// FNV-1a, 64 bits: a digest for ids, not for secrets.
uint64_t Digest(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::vector<CsvRecord> SplitCsv(std::string_view text, char separator, const std::string& name,
                                size_t max_records) {
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw BadStatement(name, 0, "out of memory");
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    // Blanks around an unquoted field are not part of it; a tab is, where it separates.
    csv_set_space_func(&parser, separator == '\t' ? IsBlank : IsBlankOrTab);
    Splitting splitting;
    splitting.max_records = max_records;
    // Fed a line at a time, so that a record knows its line and an error names it.
    size_t start = 0;
    int status = CSV_SUCCESS;
    while (start < text.size() && !splitting.full()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        size_t length = end - start;
        // A record begins on this line when the parser stands between records as it comes;
        // a quoted field that goes on over lines keeps the line it began on.
        constexpr int BetweenRecords = 0;  // libcsv's ROW_NOT_BEGUN
        if (parser.pstate == BetweenRecords) splitting.record_start = splitting.line;
        if (csv_parse(&parser, text.data() + start, length, OnField, OnRecordEnd, &splitting) !=
            length) {
            status = csv_error(&parser);
            break;
        }
        start = end;
        ++splitting.line;
    }
    if (status == CSV_SUCCESS && !splitting.full() &&
        csv_fini(&parser, OnField, OnRecordEnd, &splitting) != 0)
        status = csv_error(&parser);
    csv_free(&parser);
    if (status == CSV_EPARSE) {
        // csv_fini fails for a quoted field still open at the end: it opened on the line of
        // its record.
        int line = start >= text.size() ? splitting.record_start : splitting.line;
        throw BadStatement(name, line, "a quote out of place: this is not well-formed CSV");
    }
    if (status != CSV_SUCCESS) throw BadStatement(name, 0, csv_strerror(status));
    return std::move(splitting.records);
}

int DirectionSign(std::string_view text) {
    static constexpr std::string_view Out[] = {"d",    "dr", "db",  "debit",     "s",
                                               "soll", "-",  "out", "withdrawal"};
    static constexpr std::string_view In[] = {"c",     "cr", "credit", "h",
                                              "haben", "+",  "in",     "deposit"};
    const std::string lower = Lowered(Trimmed(text));
    if (std::find(std::begin(Out), std::end(Out), lower) != std::end(Out)) return -1;
    if (std::find(std::begin(In), std::end(In), lower) != std::end(In)) return 1;
    return 0;
}

bool IsDateFormat(std::string_view format) {
    int years = 0, months = 0, days = 0;
    for (size_t i = 0; i < format.size();) {
        std::string_view rest = format.substr(i);
        if (rest.starts_with("yyyy")) {
            ++years;
            i += 4;
        } else if (rest.starts_with("yy")) {
            ++years;
            i += 2;
        } else if (rest.starts_with("mm")) {
            ++months;
            i += 2;
        } else if (rest.starts_with("dd")) {
            ++days;
            i += 2;
        } else if (rest[0] == '/' || rest[0] == '-' || rest[0] == '.' || rest[0] == ' ') {
            ++i;
        } else {
            return false;
        }
    }
    return years == 1 && months == 1 && days == 1;
}

std::optional<Date> ParseDate(std::string_view text, std::string_view format) {
    if (!IsDateFormat(format)) return std::nullopt;
    text = Trimmed(text);
    // A time after the date ("2027-01-05 10:30:00", "2027-01-05T10:30") is no part of it.
    const bool separated = format.find_first_of("/-. ") != std::string_view::npos;
    Date date;
    size_t at = 0;
    for (size_t i = 0; i < format.size();) {
        std::string_view rest = format.substr(i);
        int* part = nullptr;
        size_t width = 2;
        if (rest.starts_with("yyyy")) {
            part = &date.year;
            width = 4;
        } else if (rest.starts_with("yy")) {
            part = &date.year;
        } else if (rest.starts_with("mm")) {
            part = &date.month;
        } else if (rest.starts_with("dd")) {
            part = &date.day;
        }
        if (part == nullptr) {  // a separator
            if (at >= text.size() || text[at] != rest[0]) return std::nullopt;
            ++at;
            ++i;
            continue;
        }
        size_t digits = 0;
        int value = 0;
        while (at + digits < text.size() && digits < width && text[at + digits] >= '0' &&
               text[at + digits] <= '9')
            value = value * 10 + (text[at + digits++] - '0');
        // One digit will do for a month or day between separators; a year has all of its.
        bool enough =
            digits == width || (separated && width == 2 && part != &date.year && digits == 1);
        if (!enough) return std::nullopt;
        *part = width == 2 && part == &date.year ? 2000 + value : value;
        at += digits;
        i += rest.starts_with("yyyy") ? 4 : 2;
    }
    if (at < text.size() && text[at] != ' ' && text[at] != 'T') return std::nullopt;
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

std::string ImportId(const Date& date, int64_t cents, std::string_view description, int number) {
    char id[96];
    std::snprintf(id, sizeof id, "%04d%02d%02d:%lld:%016llx:%d", date.year, date.month, date.day,
                  static_cast<long long>(cents),
                  static_cast<unsigned long long>(Digest(Trimmed(description))), number);
    return id;
}

Statement ReadCsv(std::string_view raw, const CsvMapping& mapping, const std::string& name) {
    if (mapping.date == 0) throw BadStatement(name, 0, "the mapping names no date column");
    if (mapping.amount == 0 && mapping.debit == 0 && mapping.credit == 0)
        throw BadStatement(name, 0, "the mapping names no amount column");
    const std::string text = StatementToUtf8(raw, name);
    // A bank's OFX download saved under another name: no mapping fits it, and the user
    // learns better from this than from its first line's fields.
    if (LooksLikeOfx(text)) throw BadStatement(name, 0, "is an OFX file, not CSV");
    // A file within the size bound can still hold millions of short lines, each a record in
    // memory: beyond LargestCsvLines it is refused before it is held whole.
    std::vector<CsvRecord> records = SplitCsv(text, mapping.separator, name, LargestCsvLines + 1);
    if (records.size() > LargestCsvLines)
        throw BadStatement(name, records.back().line, "has more lines than any bank statement");
    const int widest =
        std::max({mapping.date, mapping.amount, mapping.debit, mapping.credit, mapping.description,
                  mapping.memo, mapping.check, mapping.balance, mapping.direction});
    const AmountStyle style = StyleOf(mapping);
    // Lines counted from the file's start: the preamble is skipped by line, not by record.
    size_t first = 0;
    while (first < records.size() && records[first].line <= mapping.skip) ++first;
    if (mapping.header && first < records.size()) ++first;

    Account account;
    std::map<std::string, int> seen;  // date, amount and description: how often so far
    struct Balanced {
        Date date;
        int64_t cents;
    };
    std::vector<Balanced> balances;
    for (size_t r = first; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() < static_cast<size_t>(widest))
            throw BadStatement(name, record.line,
                               "has " + std::to_string(record.fields.size()) +
                                   (record.fields.size() == 1 ? " field" : " fields") +
                                   ", and the mapping reads column " + std::to_string(widest));
        auto amount_at = [&](int column, const char* what) -> std::optional<int64_t> {
            std::string_view field = Trimmed(FieldAt(record, column));
            if (column == 0 || field.empty()) return std::nullopt;
            auto cents = ParseCents(field, style);
            if (!cents)
                throw BadStatement(
                    name, record.line,
                    std::string("the ") + what + " \"" + OneLine(field) + "\" is no number");
            return cents;
        };
        Transaction transaction;
        const std::string& date_text = FieldAt(record, mapping.date);
        auto date = ParseDate(date_text, mapping.date_format);
        if (!date)
            throw BadStatement(
                name, record.line,
                "the date \"" + OneLine(date_text) + "\" is not " + mapping.date_format);
        transaction.date = *date;
        if (mapping.amount != 0) {
            auto cents = amount_at(mapping.amount, "amount");
            if (!cents) throw BadStatement(name, record.line, "no amount");
            transaction.cents = *cents;
            if (mapping.direction != 0) {
                const std::string& said = FieldAt(record, mapping.direction);
                const int sign = DirectionSign(said);
                if (sign == 0)
                    throw BadStatement(
                        name, record.line,
                        "\"" + OneLine(said) + "\" says neither money in nor money out");
                transaction.cents = sign * (*cents < 0 ? -*cents : *cents);
            }
        } else {
            // Debits are money out whether the bank writes them with a minus or without.
            auto debit = amount_at(mapping.debit, "debit");
            auto credit = amount_at(mapping.credit, "credit");
            if (!debit && !credit) throw BadStatement(name, record.line, "no amount");
            auto magnitude = [](int64_t cents) { return cents < 0 ? -cents : cents; };
            transaction.cents = (credit ? magnitude(*credit) : 0) - (debit ? magnitude(*debit) : 0);
        }
        transaction.payee = OneLine(FieldAt(record, mapping.description));
        transaction.memo = OneLine(FieldAt(record, mapping.memo));
        transaction.check_number = OneLine(FieldAt(record, mapping.check));
        std::string key = IsoDate(transaction.date) + '\n' + std::to_string(transaction.cents) +
                          '\n' + transaction.payee;
        transaction.id =
            ImportId(transaction.date, transaction.cents, transaction.payee, ++seen[key]);
        if (auto balance = amount_at(mapping.balance, "balance"))
            balances.push_back({transaction.date, *balance});
        account.transactions.push_back(std::move(transaction));
    }
    if (account.transactions.empty()) throw BadStatement(name, 0, "holds no transaction");
    // The closing balance is that after the last transaction of the latest day; a bank that
    // lists the newest first has that one first among its day's.
    if (!balances.empty()) {
        const bool newest_first = balances.front().date > balances.back().date;
        const Balanced* closing = &balances.front();
        for (const Balanced& balance : balances) {
            if (balance.date > closing->date || (balance.date == closing->date && !newest_first))
                closing = &balance;
        }
        account.closing_balance = Balance{closing->cents, closing->date};
    }
    Statement statement;
    statement.accounts.push_back(std::move(account));
    return statement;
}

Statement ReadCsvFile(const std::string& path, const CsvMapping& mapping) {
    return ReadCsv(ReadStatementFile(path), mapping, ShownName(path));
}

// ---- Guessing the mapping ----

namespace {

constexpr size_t SampleRecords = 40;

constexpr int CsvMapping::*MappedColumns[] = {
    &CsvMapping::date,   &CsvMapping::amount,      &CsvMapping::debit,
    &CsvMapping::credit, &CsvMapping::description, &CsvMapping::memo,
    &CsvMapping::check,  &CsvMapping::balance,     &CsvMapping::direction};

// The separator that splits the first lines into the most records of one width (more than
// one field), the comma when none does.
char GuessSeparator(std::string_view text) {
    char best = ',';
    size_t best_score = 0;
    for (char separator : {',', ';', '\t', '|'}) {
        std::vector<CsvRecord> records;
        try {
            records = SplitCsv(text, separator, "", SampleRecords);
        } catch (const BadStatement&) {
            continue;
        }
        std::map<size_t, size_t> widths;
        for (const CsvRecord& record : records) ++widths[record.fields.size()];
        for (auto [width, count] : widths) {
            size_t score = width > 1 ? count * 1000 + width : 0;
            if (score > best_score) {
                best_score = score;
                best = separator;
            }
        }
    }
    return best;
}

bool LooksLikeAmount(std::string_view field, bool decimal_comma) {
    return ParseCents(field, AmountStyle{decimal_comma ? ',' : '.', true}).has_value();
}

bool HasLetters(std::string_view field) {
    return std::any_of(field.begin(), field.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    });
}

// The formats tried on a date column, the day before the month first where the file writes
// a decimal comma (the banks that do write dates so), the month first elsewhere.
std::vector<std::string> DateFormats(bool decimal_comma) {
    std::vector<std::string> formats = {"yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd",
                                        "yyyymmdd",   "dd.mm.yyyy", "dd.mm.yy"};
    std::vector<std::string> month_first = {"mm/dd/yyyy", "mm-dd-yyyy", "mm/dd/yy"};
    std::vector<std::string> day_first = {"dd/mm/yyyy", "dd-mm-yyyy", "dd/mm/yy"};
    auto& first = decimal_comma ? day_first : month_first;
    auto& second = decimal_comma ? month_first : day_first;
    formats.insert(formats.end(), first.begin(), first.end());
    formats.insert(formats.end(), second.begin(), second.end());
    return formats;
}

// The format that reads every value, or empty.
std::string DateFormatOf(const std::vector<std::string_view>& values, bool decimal_comma) {
    if (values.empty()) return {};
    for (const std::string& format : DateFormats(decimal_comma)) {
        if (std::all_of(values.begin(), values.end(),
                        [&](std::string_view value) { return ParseDate(value, format); }))
            return format;
    }
    return {};
}

// The column's role by its name in the header; the roles are tried in this order, so that
// "Running balance" is the balance and "Check number" the check number, never the amount.
enum class Role {
    kDirection,
    kBalance,
    kCheck,
    kDebit,
    kCredit,
    kDate,
    kAmount,
    kDescription,
    kMemo
};

struct Names {
    Role role;
    std::vector<std::string_view> parts;  // the name holds one of these
    std::vector<std::string_view> whole;  // or is one of these
};

const std::vector<Names>& RoleNames() {
    static const std::vector<Names> names = {
        // Taken only when every value says in or out (a "Type" may say "POS" or "ATM").
        {Role::kDirection,
         {"dr/cr", "cr/dr", "indicator", "direction", "soll/haben", "s/h"},
         {"type", "d/c", "c/d"}},
        {Role::kBalance, {"balance", "saldo", "solde", "kontostand"}, {}},
        {Role::kCheck, {"check", "cheque", "chk"}, {"num", "no", "number", "ref"}},
        {Role::kDebit,
         {"debit", "withdrawal", "paid out", "money out", "soll", "ausgang", "charge"},
         {"out"}},
        {Role::kCredit, {"credit", "deposit", "paid in", "money in", "haben", "eingang"}, {"in"}},
        {Role::kDate, {"date", "datum", "fecha", "posted", "buchungstag"}, {"data", "day"}},
        {Role::kAmount, {"amount", "betrag", "montant", "importe", "umsatz"}, {"value"}},
        {Role::kDescription,
         {"description", "payee", "details", "narrative", "particulars", "merchant", "beschreibung",
          "verwendungszweck", "libell", "empf", "counterparty"},
         {"name", "text", "transaction"}},
        {Role::kMemo, {"memo", "note", "remark"}, {"reference", "info"}},
    };
    return names;
}

int* ColumnOf(CsvMapping& mapping, Role role) {
    switch (role) {
        case Role::kDirection:
            return &mapping.direction;
        case Role::kBalance:
            return &mapping.balance;
        case Role::kCheck:
            return &mapping.check;
        case Role::kDebit:
            return &mapping.debit;
        case Role::kCredit:
            return &mapping.credit;
        case Role::kDate:
            return &mapping.date;
        case Role::kAmount:
            return &mapping.amount;
        case Role::kDescription:
            return &mapping.description;
        case Role::kMemo:
            return &mapping.memo;
    }
    return nullptr;
}

void MapByNames(CsvMapping& mapping, const std::vector<std::string>& header) {
    for (const Names& names : RoleNames()) {
        int* column = ColumnOf(mapping, names.role);
        for (size_t c = 0; c < header.size() && *column == 0; ++c) {
            const int number = static_cast<int>(c) + 1;
            const std::string name = Lowered(Trimmed(header[c]));
            bool taken = false;
            for (const Names& other : RoleNames())
                if (*ColumnOf(mapping, other.role) == number) taken = true;
            if (taken) continue;
            bool fits =
                std::any_of(
                    names.parts.begin(), names.parts.end(),
                    [&](std::string_view part) { return name.find(part) != std::string::npos; }) ||
                std::find(names.whole.begin(), names.whole.end(), name) != names.whole.end();
            if (fits) *column = number;
        }
    }
    // A column that is both debit and credit ("Debit/Credit") is one signed amount.
    if (mapping.debit != 0 && mapping.credit == 0 && mapping.amount == 0) {
        mapping.amount = mapping.debit;
        mapping.debit = 0;
    }
    if (mapping.credit != 0 && mapping.debit == 0 && mapping.amount == 0) {
        mapping.amount = mapping.credit;
        mapping.credit = 0;
    }
    if (mapping.amount != 0 && mapping.debit != 0 && mapping.credit != 0) mapping.amount = 0;
}

// Without a header: the date is the first column of dates, the amounts the columns of
// numbers after it (two sharing the lines between them are debit and credit; of full ones
// the first is the amount, a last one the balance), the description the first column of
// words.
void MapByContent(CsvMapping& mapping, const std::vector<const CsvRecord*>& data) {
    const size_t width = data.empty() ? 0 : data.front()->fields.size();
    auto values = [&](size_t c) {
        std::vector<std::string_view> column;
        for (const CsvRecord* record : data)
            if (c < record->fields.size() && !Trimmed(record->fields[c]).empty())
                column.push_back(Trimmed(record->fields[c]));
        return column;
    };
    std::vector<int> full;
    std::vector<int> partial;
    for (size_t c = 0; c < width; ++c) {
        const int number = static_cast<int>(c) + 1;
        auto column = values(c);
        if (column.empty()) continue;
        if (mapping.date == 0 && !DateFormatOf(column, mapping.decimal_comma).empty()) {
            mapping.date = number;
            continue;
        }
        bool numbers = std::all_of(column.begin(), column.end(), [&](std::string_view v) {
            return LooksLikeAmount(v, mapping.decimal_comma);
        });
        bool marked = std::any_of(column.begin(), column.end(), [&](std::string_view v) {
            return v.find(mapping.decimal_comma ? ',' : '.') != std::string_view::npos;
        });
        if (numbers && marked) {
            (column.size() == data.size() ? full : partial).push_back(number);
        } else if (mapping.description == 0 && !numbers) {
            mapping.description = number;
        } else if (numbers && mapping.check == 0) {
            mapping.check = number;  // whole numbers, not on every line
        }
    }
    if (partial.size() >= 2) {
        mapping.debit = partial[0];
        mapping.credit = partial[1];
        if (!full.empty()) mapping.balance = full.back();
    } else if (!full.empty()) {
        mapping.amount = full.front();
        if (full.size() >= 2) mapping.balance = full.back();
    }
    if (mapping.check != 0 && values(static_cast<size_t>(mapping.check - 1)).size() == data.size())
        mapping.check = 0;  // on every line: a number of the bank's, not a check's
}

}  // namespace

CsvMapping GuessCsvMapping(std::string_view raw) {
    CsvMapping mapping;
    std::string text;
    try {
        text = StatementToUtf8(raw.substr(0, std::min(raw.size(), size_t{65536})), "");
    } catch (const BadStatement&) {
        text = std::string(raw.substr(0, std::min(raw.size(), size_t{65536})));
    }
    // The sample may end inside a line or a quoted field: whole lines of it only.
    if (size_t last = text.rfind('\n'); raw.size() > 65536 && last != std::string::npos)
        text.resize(last + 1);
    mapping.separator = GuessSeparator(text);
    std::vector<CsvRecord> records;
    try {
        records = SplitCsv(text, mapping.separator, "", SampleRecords);
    } catch (const BadStatement&) {
        return mapping;
    }
    if (records.empty()) return mapping;
    // The usual width; lines before the first of that width are the bank's preamble.
    std::map<size_t, size_t> widths;
    for (const CsvRecord& record : records) ++widths[record.fields.size()];
    size_t usual = std::max_element(widths.begin(), widths.end(), [](auto a, auto b) {
                       return a.second < b.second;
                   })->first;
    size_t first = 0;
    while (first < records.size() && records[first].fields.size() != usual) ++first;
    mapping.skip = first < records.size() ? records[first].line - 1 : 0;

    std::vector<const CsvRecord*> rows;
    for (size_t r = first; r < records.size(); ++r)
        if (records[r].fields.size() == usual) rows.push_back(&records[r]);
    // A header names columns: none of its fields is a date or a number, and some have words.
    const CsvRecord& top = *rows.front();
    bool all_words = std::all_of(top.fields.begin(), top.fields.end(), [](const std::string& f) {
        std::string_view field = Trimmed(f);
        return field.empty() || (HasLetters(field) && !LooksLikeAmount(field, false) &&
                                 DateFormatOf({field}, false).empty());
    });
    mapping.header = all_words && rows.size() > 1 &&
                     std::any_of(top.fields.begin(), top.fields.end(),
                                 [](const std::string& f) { return HasLetters(f); });
    std::vector<const CsvRecord*> data(rows.begin() + (mapping.header ? 1 : 0), rows.end());

    // A decimal comma: more amounts end in ",dd" than in ".dd".
    int comma = 0, point = 0;
    for (const CsvRecord* record : data) {
        for (const std::string& f : record->fields) {
            std::string_view field = Trimmed(f);
            if (field.size() < 3 || HasLetters(field)) continue;
            char mark = field[field.size() - 3];
            bool digits = std::isdigit(static_cast<unsigned char>(field.back())) &&
                          std::isdigit(static_cast<unsigned char>(field[field.size() - 2]));
            if (digits && mark == ',') ++comma;
            if (digits && mark == '.') ++point;
        }
    }
    mapping.decimal_comma = comma > point;

    if (mapping.header) {
        MapByNames(mapping, top.fields);
        // Names in a language not known here: what the lines hold fills in the date, the
        // amounts and the description, in columns no name took.
        const bool no_amount = mapping.amount == 0 && mapping.debit == 0 && mapping.credit == 0;
        if (mapping.date == 0 || no_amount || mapping.description == 0) {
            CsvMapping by_content = mapping;
            for (int CsvMapping::*column : MappedColumns) by_content.*column = 0;
            MapByContent(by_content, data);
            auto taken = [&](int number) {
                return std::any_of(
                    std::begin(MappedColumns), std::end(MappedColumns),
                    [&](int CsvMapping::*column) { return mapping.*column == number; });
            };
            auto fill = [&](int CsvMapping::*column) {
                if (mapping.*column == 0 && by_content.*column != 0 && !taken(by_content.*column))
                    mapping.*column = by_content.*column;
            };
            fill(&CsvMapping::date);
            if (no_amount) {
                fill(&CsvMapping::amount);
                fill(&CsvMapping::debit);
                fill(&CsvMapping::credit);
            }
            fill(&CsvMapping::description);
        }
    } else {
        MapByContent(mapping, data);
    }
    if (mapping.direction != 0 &&
        (mapping.amount == 0 ||
         !std::all_of(data.begin(), data.end(), [&](const CsvRecord* record) {
             return DirectionSign(FieldAt(*record, mapping.direction)) != 0;
         })))
        mapping.direction = 0;
    if (mapping.date != 0) {
        std::vector<std::string_view> dates;
        for (const CsvRecord* record : data) dates.push_back(FieldAt(*record, mapping.date));
        std::string format = DateFormatOf(dates, mapping.decimal_comma);
        if (!format.empty()) mapping.date_format = format;
    }
    return mapping;
}

}  // namespace purs::bank
