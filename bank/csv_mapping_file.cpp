// The mapping file of a bank's CSV statements. It is key=value lines: one fact a line in any
// order, comments after '#', nothing to quote or escape, so that a user who opens it in an
// editor sees at once what each line says and can change one without breaking the others.
#include <algorithm>
#include <cctype>

#include "bank/csv_reader.h"
#include "bank/statement_text.h"
#include "base/safe_write.h"

namespace purs::bank {

namespace {

struct SeparatorName {
    char separator;
    const char* name;
};
constexpr SeparatorName SeparatorNames[] = {
    {',', "comma"}, {';', "semicolon"}, {'\t', "tab"}, {'|', "pipe"}};

struct ColumnKey {
    const char* key;
    int CsvMapping::*column;
};
constexpr ColumnKey ColumnKeys[] = {
    {"date", &CsvMapping::date},
    {"amount", &CsvMapping::amount},
    {"debit", &CsvMapping::debit},
    {"credit", &CsvMapping::credit},
    {"description", &CsvMapping::description},
    {"memo", &CsvMapping::memo},
    {"check", &CsvMapping::check},
    {"balance", &CsvMapping::balance},
    {"direction", &CsvMapping::direction},
};

// A whole number from 0 to 999, or -1.
int SmallNumber(std::string_view text) {
    if (text.empty() || text.size() > 3) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string CsvMappingFileName(std::string_view bank) {
    std::string name;
    for (char c : bank) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    if (name.empty()) name = "bank";
    return name + ".csvmap";
}

std::string CsvMappingText(const CsvMapping& mapping) {
    std::string text =
        "# How pursly reads this bank's CSV statements; edit with care.\n"
        "# Columns count from 1, 0 is none. separator: comma, semicolon, tab or pipe.\n"
        "# skip: lines before the header. decimal: point or comma.\n"
        "# date_format: yyyy (or yy), mm and dd with the separators, as mm/dd/yyyy.\n"
        "# amount is one signed amount; or debit (money out) and credit (money in);\n"
        "# direction, where the amount has no sign: the column that says DR or CR.\n";
    std::string bank;
    for (char c : mapping.bank) bank += c == '\n' || c == '\r' ? ' ' : c;
    text += "bank=" + bank + "\n";
    const char* separator = "comma";
    for (const SeparatorName& entry : SeparatorNames)
        if (entry.separator == mapping.separator) separator = entry.name;
    text += std::string("separator=") + separator + "\n";
    text += "skip=" + std::to_string(mapping.skip) + "\n";
    text += std::string("header=") + (mapping.header ? "yes" : "no") + "\n";
    text += std::string("decimal=") + (mapping.decimal_comma ? "comma" : "point") + "\n";
    text += "date_format=" + mapping.date_format + "\n";
    for (const ColumnKey& entry : ColumnKeys)
        text += std::string(entry.key) + "=" + std::to_string(mapping.*entry.column) + "\n";
    return text;
}

CsvMapping ParseCsvMapping(std::string_view text, const std::string& name) {
    CsvMapping mapping;
    const std::vector<std::string_view> lines = Lines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        const int line_number = static_cast<int>(index) + 1;
        std::string_view line = Trimmed(lines[index]);
        if (line.empty() || line.front() == '#') continue;
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) throw BadStatement(name, line_number, "no key=value");
        const std::string key(Trimmed(line.substr(0, equals)));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        auto bad = [&](const char* expected) {
            return BadStatement(name, line_number,
                                key + " is \"" + std::string(value) + "\"; " + expected);
        };
        if (key == "bank") {
            mapping.bank = std::string(value);
            std::replace(mapping.bank.begin(), mapping.bank.end(), '\r', ' ');
        } else if (key == "separator") {
            auto entry = std::find_if(std::begin(SeparatorNames), std::end(SeparatorNames),
                                      [&](const SeparatorName& e) { return value == e.name; });
            if (entry == std::end(SeparatorNames)) throw bad("it is comma, semicolon, tab or pipe");
            mapping.separator = entry->separator;
        } else if (key == "skip") {
            int skip = SmallNumber(value);
            if (skip < 0) throw bad("it is a number of lines, 0 to 999");
            mapping.skip = skip;
        } else if (key == "header") {
            if (value != "yes" && value != "no") throw bad("it is yes or no");
            mapping.header = value == "yes";
        } else if (key == "decimal") {
            if (value != "point" && value != "comma") throw bad("it is point or comma");
            mapping.decimal_comma = value == "comma";
        } else if (key == "date_format") {
            if (!IsDateFormat(value)) throw bad("it is made of yyyy, mm, dd as in mm/dd/yyyy");
            mapping.date_format = std::string(value);
        } else {
            auto entry = std::find_if(std::begin(ColumnKeys), std::end(ColumnKeys),
                                      [&](const ColumnKey& e) { return key == e.key; });
            if (entry == std::end(ColumnKeys))
                throw BadStatement(name, line_number, "\"" + key + "\" is not a known key");
            int column = SmallNumber(value);
            if (column < 0) throw bad("it is a column number, 0 for none");
            mapping.*entry->column = column;
        }
    }
    return mapping;
}

CsvMapping ReadCsvMappingFile(const std::string& path) {
    return ParseCsvMapping(ReadStatementFile(path), ShownName(path));
}

void WriteCsvMappingFile(const std::string& path, const CsvMapping& mapping) {
    WriteFileSafely(path, CsvMappingText(mapping));
}

}  // namespace purs::bank
