#include "pursly/import_csv.h"

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bank/csv_reader.h"
#include "bank/statement_text.h"
#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/core/register.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr int PreviewFirstRow = 3;
constexpr int PreviewRows = 6;
constexpr int FieldFirstRow = 11;

// The mapping files of the data directory, by name.
std::vector<std::string> MappingFiles() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    if (dir == nullptr) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        constexpr std::string_view Ending = ".csvmap";
        if (name.size() > Ending.size() &&
            name.compare(name.size() - Ending.size(), Ending.size(), Ending) == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// What a question takes while it is asked (the answer functions take no state of their own).
std::string TextAnswer;
int NumberAnswer = 0;
int Columns = 0;

int AcceptText(const std::string& answer) {
    if (!answer.empty()) TextAnswer = answer;
    return TextAnswer.empty() ? -1 : 0;
}

// Each takes the answer, or ENTER the answer shown, and keeps only what it takes: a refused
// answer is never the next ENTER's.
int AcceptBankName(const std::string& answer) {
    const std::string name = answer.empty() ? TextAnswer : answer;
    if (name.empty() || name.size() > 30) return -1;
    TextAnswer = name;
    return 0;
}

int AcceptDateFormat(const std::string& answer) {
    const std::string format = answer.empty() ? TextAnswer : answer;
    if (!bank::IsDateFormat(format)) return -1;
    TextAnswer = format;
    return 0;
}

int AcceptColumn(const std::string& answer) {
    if (answer.empty()) return NumberAnswer;
    if (answer.size() > 3 || answer.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int n = std::stoi(answer);
    return n <= Columns ? n : -1;
}

int AcceptSeparator(const std::string& answer) {
    if (answer.empty()) return NumberAnswer;
    const std::string lowered = bank::Lowered(answer);
    if (lowered == "," || lowered == "comma") return ',';
    if (lowered == ";" || lowered == "semicolon") return ';';
    if (lowered == "|" || lowered == "pipe") return '|';
    if (lowered == "t" || lowered == "tab") return '\t';
    return -1;
}

int AcceptYesNo(const std::string& answer) {
    if (answer.empty()) return NumberAnswer;
    if (AnswerIs(answer, "Yy")) return 1;
    if (AnswerIs(answer, "Nn")) return 0;
    return -1;
}

std::string SeparatorName(char separator) {
    switch (separator) {
        case ';':
            return "semicolon";
        case '\t':
            return "tab";
        case '|':
            return "pipe";
        default:
            return "comma";
    }
}

void DrawPreview(std::string_view text, const std::string& file) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "CSV COLUMNS  " + file + "  (its first lines)");
    const std::vector<std::string_view> lines = bank::Lines(text);
    for (int k = 0; k < PreviewRows && static_cast<size_t>(k) < lines.size(); ++k) {
        std::string shown = pursly::PcText(bank::OneLine(lines[static_cast<size_t>(k)]));
        if (shown.size() > 79) shown.resize(79);
        PrintAt(PreviewFirstRow + k, 2, 5, shown);
    }
    PrintAt(PreviewFirstRow + PreviewRows + 1, 1, 2, std::string(60, '~'));
}

struct Field {
    const char* label;
    int bank::CsvMapping::*column;  // null for the fields that are no column
};
constexpr Field ColumnFields[] = {
    {"Date column", &bank::CsvMapping::date},
    {"Amount column (0: debit and credit)", &bank::CsvMapping::amount},
    {"Debit column (money out)", &bank::CsvMapping::debit},
    {"Credit column (money in)", &bank::CsvMapping::credit},
    {"Description column", &bank::CsvMapping::description},
    {"Check number column", &bank::CsvMapping::check},
    {"Balance column", &bank::CsvMapping::balance},
};

void DrawFields(const bank::CsvMapping& m) {
    int row = FieldFirstRow;
    const auto show = [&](const std::string& label, const std::string& value) {
        SetColourPair(2);
        ClearRow(row);
        PrintAt(row, 2, 2, label);
        PrintAt(row, 40, 2, value);
        ++row;
    };
    show("Bank", m.bank);
    show("Separator", SeparatorName(m.separator));
    show("First line names the columns", m.header ? "yes" : "no");
    show("Decimal comma", m.decimal_comma ? "yes" : "no");
    show("Date format", m.date_format);
    for (const Field& f : ColumnFields) show(f.label, std::to_string(m.*f.column));
}

// One column question; false after Z.
bool AskColumn(const std::string& label, int& column) {
    NumberAnswer = column;
    const int answer =
        AskUntilAccepted(HelpEntry::ImportMapping,
                         label + " (1-" + std::to_string(Columns) +
                             ", 0=none, ENTER=" + std::to_string(column) + ") (Z=Menu)",
                         AcceptColumn);
    if (answer < 0) return false;
    column = answer;
    return true;
}

bool AskFlag(const std::string& question, bool& flag) {
    NumberAnswer = flag ? 1 : 0;
    const int answer = AskUntilAccepted(
        HelpEntry::ImportMapping, question + " (Y/N, ENTER=" + (flag ? "Y" : "N") + ") (Z=Menu)",
        AcceptYesNo);
    if (answer < 0) return false;
    flag = answer == 1;
    return true;
}

// The mapping screen's questions, each with its guess; false after Z.
bool AskMapping(std::string_view text, bank::CsvMapping& m) {
    TextAnswer = m.bank;
    if (AskUntilAccepted(HelpEntry::ImportBank,
                         m.bank.empty() ? "Your bank's name (Z=Menu)"
                                        : "Your bank's name (ENTER=" + m.bank + ") (Z=Menu)",
                         AcceptBankName) < 0)
        return false;
    m.bank = TextAnswer;
    DrawFields(m);
    NumberAnswer = m.separator;
    const int separator = AskUntilAccepted(HelpEntry::ImportMapping,
                                           "Separator: comma, semicolon, tab or pipe (ENTER=" +
                                               SeparatorName(m.separator) + ") (Z=Menu)",
                                           AcceptSeparator);
    if (separator < 0) return false;
    m.separator = static_cast<char>(separator);
    // The number of columns the first lines have, for the column questions' bounds.
    Columns = 0;
    try {
        for (const bank::CsvRecord& r : bank::SplitCsv(text, m.separator, "", 8))
            Columns = std::max(Columns, static_cast<int>(r.fields.size()));
    } catch (const bank::BadStatement&) {
        // The read after the questions names the line.
    }
    Columns = std::max(Columns, 1);
    DrawFields(m);
    if (!AskFlag("Does the first line name the columns?", m.header)) return false;
    DrawFields(m);
    if (!AskFlag("Are amounts written with a decimal comma (12,34)?", m.decimal_comma))
        return false;
    DrawFields(m);
    TextAnswer = m.date_format;
    if (AskUntilAccepted(HelpEntry::ImportMapping,
                         "Date format, as mm/dd/yyyy (ENTER=" + m.date_format + ") (Z=Menu)",
                         AcceptDateFormat) < 0)
        return false;
    m.date_format = TextAnswer;
    for (const Field& f : ColumnFields) {
        DrawFields(m);
        if (f.column == &bank::CsvMapping::debit || f.column == &bank::CsvMapping::credit) {
            if (m.amount != 0) {
                m.*f.column = 0;
                continue;
            }
        }
        if (!AskColumn(f.label, m.*f.column)) return false;
    }
    DrawFields(m);
    return true;
}

}  // namespace

std::optional<bank::Statement> ReadCsvStatement(const std::string& path) {
    const std::string file = bank::ShownName(path);
    const std::string text = bank::ReadStatementFile(path);
    std::vector<std::string> maps = MappingFiles();
    std::string map_file;
    // The one bank known reads the file without a question; a file its columns do not fit
    // may be another bank's, which the question below lets the user name.
    if (maps.size() == 1) {
        try {
            return bank::ReadCsv(text, bank::ReadCsvMappingFile(maps.front()), file);
        } catch (const bank::BadStatement& bad) {
            ShowMessage(bad.what());
        }
    }
    if (!maps.empty()) {
        SetColourPair(2);
        ClearScreen();
        PrintAt(1, 1, 2, "CSV STATEMENT  " + file);
        PrintAt(3, 1, 2, "The banks whose columns are known:");
        for (size_t k = 0; k < maps.size() && k < 16; ++k)
            PrintAt(5 + static_cast<int>(k), 3, 2, maps[k].substr(0, maps[k].size() - 7));
        TextAnswer.clear();
        if (AskUntilAccepted(HelpEntry::ImportBank,
                             "Which bank's file is it (a new name asks its columns) (Z=Menu)",
                             AcceptText) < 0)
            return std::nullopt;
        map_file = bank::CsvMappingFileName(TextAnswer);
        if (std::find(maps.begin(), maps.end(), map_file) == maps.end()) map_file.clear();
        if (map_file.empty()) maps.clear();
    }
    if (!map_file.empty()) return bank::ReadCsv(text, bank::ReadCsvMappingFile(map_file), file);
    // A bank met for the first time: its columns asked, the guesses filled in; kept only once
    // the file reads with them.
    bank::CsvMapping mapping = bank::GuessCsvMapping(bank::StatementToUtf8(text, file));
    if (mapping.bank.empty()) mapping.bank = TextAnswer;
    for (;;) {
        DrawPreview(bank::StatementToUtf8(text, file), file);
        DrawFields(mapping);
        if (!AskMapping(bank::StatementToUtf8(text, file), mapping)) {
            AbortToMenu = 1;
            return std::nullopt;
        }
        try {
            bank::Statement statement = bank::ReadCsv(text, mapping, file);
            bank::WriteCsvMappingFile(bank::CsvMappingFileName(mapping.bank), mapping);
            return statement;
        } catch (const bank::BadStatement& bad) {
            ShowMessage(bad.what());
        }
    }
}

}  // namespace purs
