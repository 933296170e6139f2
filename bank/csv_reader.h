// CSV statements: split with libcsv, read through a mapping of the bank's columns, which is
// guessed from the file's first lines and then kept per bank in a file the user may edit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/statement.h"

namespace purs::bank {

// Which column is which in one bank's CSV, and how its values are written. Columns count
// from 1, as the user counts them; 0 is "none".
struct CsvMapping {
    std::string bank;                        // the user's name for the bank
    char separator = ',';                    // ',', ';', '\t' or '|'
    int skip = 0;                            // lines before the header (the bank's preamble)
    bool header = true;                      // the first line (after skip) names the columns
    bool decimal_comma = false;              // 12,34 rather than 12.34
    std::string date_format = "yyyy-mm-dd";  // see ParseDate
    int date = 0;
    int amount = 0;  // one signed amount; else debit and credit
    int debit = 0;   // money out, with or without its minus
    int credit = 0;  // money in
    int description = 0;
    int memo = 0;
    int check = 0;
    int balance = 0;  // the balance after each line
    // Where the amount has no sign of its own: the column that says which way it went
    // ("DR"/"CR", "Debit"/"Credit", "S"/"H"...; see DirectionSign).
    int direction = 0;
    bool operator==(const CsvMapping&) const = default;
};

// The most lines a CSV statement may have: twenty years of 25 transactions a day.
inline constexpr size_t LargestCsvLines = 200000;

// One record of the file as libcsv splits it, and the line (from 1) it starts on.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// The file's records, blank lines left out, at most max_records of them. libcsv is strict:
// a quote inside an unquoted field or a quoted field never closed is BadStatement naming
// the line.
std::vector<CsvRecord> SplitCsv(std::string_view text, char separator, const std::string& name,
                                size_t max_records = static_cast<size_t>(-1));

// The date text in a format made of yyyy, yy, mm, dd and the separators between them:
// "yyyy-mm-dd", "mm/dd/yyyy", "dd/mm/yyyy", "dd.mm.yyyy", "yyyymmdd", "dd/mm/yy"... With a
// separator, a month or day may have one digit (1/5/2027); yy is a year from 2000.
std::optional<Date> ParseDate(std::string_view text, std::string_view format);

// -1 for a text that says money out ("D", "DR", "Debit", "S", "Soll", "-"...), +1 for one
// that says money in ("C", "CR", "Credit", "H", "Haben", "+"...), 0 for any other.
int DirectionSign(std::string_view text);

// True when format is one ParseDate can read.
bool IsDateFormat(std::string_view format);

// The mapping that fits the file best, from its header line (the columns' names, in a few
// languages) or without one from what the first lines hold. mapping.date == 0 when no date
// column was found (the user must say).
CsvMapping GuessCsvMapping(std::string_view text);

// The one account of the file with its transactions (ids made as ImportId makes them) and,
// when the mapping has a balance column, the closing balance: the balance of the last day's
// last transaction. BadStatement naming the file and the line for a line the mapping does
// not fit (too few fields, a date or an amount that is none). text is taken as
// StatementToUtf8 takes it.
Statement ReadCsv(std::string_view text, const CsvMapping& mapping, const std::string& name);

// The same, for the file at path (read as ReadStatementFile reads it).
Statement ReadCsvFile(const std::string& path, const CsvMapping& mapping);

// The id of a CSV transaction: its date, its amount, a digest of its description, and its
// number (from 1) among the file's lines with the same three. Made so for the register
// keeps it in a tag, whose value may hold no comma or line break and should be short, and
// a description may hold anything: "20270105:-4217:9f2c4a1be0d37c55:1".
std::string ImportId(const Date& date, int64_t cents, std::string_view description, int number);

// The name of the mapping file of a bank, in the data directory: the bank's name in small
// letters, digits and dashes, then ".csvmap" ("First Bank" gives "first-bank.csvmap"). Made
// of those only, a name the user types can never reach outside the directory.
std::string CsvMappingFileName(std::string_view bank);

// The mapping as its file holds it: key=value lines, a comment at the top.
std::string CsvMappingText(const CsvMapping& mapping);

// The mapping from its file's text; BadStatement naming the file and the line for a key
// that is not known or a value that does not fit it. Keys left out keep their defaults.
CsvMapping ParseCsvMapping(std::string_view text, const std::string& name);

// Reads the mapping file at path; BadStatement when it cannot be read or parsed.
CsvMapping ReadCsvMappingFile(const std::string& path);

// Writes the mapping file safely (WriteFileSafely): a crash leaves the old one whole.
void WriteCsvMappingFile(const std::string& path, const CsvMapping& mapping);

}  // namespace purs::bank
