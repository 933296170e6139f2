#include "bank/ofx_reader.h"

#include <dirent.h>
#include <dlfcn.h>
#include <libofx/libofx.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "bank/statement_text.h"
#include "base/safe_write.h"
#include "base/whole_numbers.h"

namespace purs::bank {

namespace {

// The text handed to libofx, and how its lines relate to the file's.
struct Prepared {
    std::string text;
    bool xml = false;
    int lines_added = 0;  // lines put before the file's first line
};

// The value of an XML declaration's attribute (encoding="..."), lowered; empty when absent.
std::string XmlAttribute(std::string_view declaration, std::string_view attribute) {
    std::string lower = Lowered(declaration);
    size_t at = lower.find(std::string(attribute) + "=");
    if (at == std::string::npos) return {};
    at += attribute.size() + 1;
    if (at >= lower.size() || (lower[at] != '"' && lower[at] != '\'')) return {};
    size_t end = lower.find(lower[at], at + 1);
    if (end == std::string::npos) return {};
    return lower.substr(at + 1, end - at - 1);
}

// The SGML header's lines come before the <OFX> element: NAME:VALUE each.
struct SgmlHeader {
    std::string encoding;
    std::string charset;
    size_t encoding_line_start = std::string::npos;  // the ENCODING line, to be rewritten
    size_t encoding_line_end = 0;
};

SgmlHeader ReadSgmlHeader(std::string_view text, size_t ofx_start) {
    SgmlHeader header;
    ofx_start = std::min(ofx_start, text.size());
    size_t start = 0;
    while (start < ofx_start) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos || end > ofx_start) end = ofx_start;
        std::string_view line = text.substr(start, end - start);
        size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            std::string key = Lowered(Trimmed(line.substr(0, colon)));
            std::string value = Lowered(Trimmed(line.substr(colon + 1)));
            if (key == "encoding") {
                header.encoding = value;
                header.encoding_line_start = start;
                header.encoding_line_end = end;
            }
            if (key == "charset") header.charset = value;
        }
        start = end + 1;
    }
    return header;
}

// UTF-8 for a code point; empty for one that is none (a surrogate, beyond U+10FFFF).
std::string Utf8Of(unsigned long code) {
    std::string out;
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return out;
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

// Character references beyond ASCII (&#233;, &#xE9;) written out in UTF-8: libofx's parser
// knows no characters beyond its single-byte set and would drop them with an error, while
// UTF-8 bytes pass through it untouched. ASCII references (&#60;) stay for the parser.
std::string WithCharacterReferencesDecoded(std::string text) {
    size_t at = text.find("&#");
    if (at == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t done = 0;
    for (; at != std::string::npos; at = text.find("&#", at + 2)) {
        size_t digits = at + 2;
        bool hex = digits < text.size() && (text[digits] == 'x' || text[digits] == 'X');
        if (hex) ++digits;
        size_t end = digits;
        while (end < text.size() && end - digits < 8 &&
               (hex ? std::isxdigit(static_cast<unsigned char>(text[end]))
                    : std::isdigit(static_cast<unsigned char>(text[end]))))
            ++end;
        if (end == digits || end >= text.size() || text[end] != ';') continue;
        unsigned long code =
            std::strtoul(text.substr(digits, end - digits).c_str(), nullptr, hex ? 16 : 10);
        std::string utf8 = code >= 0x80 ? Utf8Of(code) : std::string();
        if (utf8.empty()) continue;
        out.append(text, done, at - done);
        out += utf8;
        done = end + 1;
    }
    out.append(text, done, std::string::npos);
    return out;
}

// The character sets an XML statement may declare besides UTF-8: the single-byte ones of
// ASCII, ISO 8859 and Windows. The name comes from the file and goes to iconv_open, which
// is given no name but these.
bool IsSingleByteSet(const std::string& encoding) {
    static constexpr std::string_view Exact[] = {"us-ascii", "ascii", "latin1", "latin-1"};
    if (std::find(std::begin(Exact), std::end(Exact), encoding) != std::end(Exact)) return true;
    auto numbered = [&](std::string_view prefix, int lowest, int highest) {
        if (!encoding.starts_with(prefix)) return false;
        const std::string number = encoding.substr(prefix.size());
        if (number.empty() || number.size() > 4 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const int value = std::atoi(number.c_str());
        return value >= lowest && value <= highest;
    };
    return numbered("iso-8859-", 1, 16) || numbered("windows-", 1250, 1258) ||
           numbered("cp", 1250, 1258);
}

// The file's text brought to UTF-8, said to be UTF-8, for libofx (which converts an SGML
// file from the character set its header names, and an XML file not at all).
Prepared Prepare(std::string_view text, const std::string& name) {
    Prepared prepared;
    size_t ofx_start = text.find("<OFX>");
    if (ofx_start == std::string_view::npos) ofx_start = text.find("<ofx>");
    std::string_view before = text.substr(0, ofx_start);
    size_t declaration = before.find("<?xml");
    prepared.xml = declaration != std::string_view::npos;
    std::string utf8;
    if (prepared.xml) {
        size_t end = before.find("?>", declaration);
        std::string encoding = XmlAttribute(
            before.substr(declaration, end == std::string_view::npos ? std::string_view::npos
                                                                     : end - declaration),
            "encoding");
        if (encoding.empty() || encoding == "utf-8" || encoding == "utf8") {
            utf8 = StatementToUtf8(text, name);
        } else {
            if (!IsSingleByteSet(encoding))
                throw BadStatement(
                    name, LineAt(text, declaration),
                    "the character set \"" + encoding + "\" is none a bank writes in");
            size_t bad = 0;
            auto converted = ConvertToUtf8(text, encoding.c_str(), &bad);
            if (!converted)
                throw BadStatement(name, LineAt(text, bad), "a character that is not " + encoding);
            utf8 = std::move(*converted);
        }
    } else {
        SgmlHeader header = ReadSgmlHeader(text, ofx_start);
        std::string_view body = text;
        std::string converted_text;
        if ((header.encoding == "utf-8" || header.encoding == "unicode") && IsUtf8(text)) {
            converted_text = std::string(text);
        } else if (header.encoding == "usascii" &&
                   (header.charset == "iso-8859-1" || header.charset == "8859-1")) {
            auto latin1 = ConvertToUtf8(body, "ISO-8859-1");
            converted_text = latin1 ? std::move(*latin1) : StatementToUtf8(body, name);
        } else {
            // Windows-1252 is what libofx takes for any other header, as the banks mean it.
            converted_text = StatementToUtf8(body, name);
        }
        // The header now says what the text is; a header without ENCODING gets a line of it
        // in front. (Read again: a byte-order mark may have gone.)
        size_t converted_start = converted_text.find("<OFX>");
        if (converted_start == std::string::npos) converted_start = converted_text.find("<ofx>");
        // Bytes that only looked like OFX before they were read as the text they are.
        if (converted_start == std::string::npos) throw BadStatement(name, 0, "is not an OFX file");
        header = ReadSgmlHeader(converted_text, converted_start);
        if (header.encoding_line_start != std::string::npos) {
            converted_text.replace(header.encoding_line_start,
                                   header.encoding_line_end - header.encoding_line_start,
                                   "ENCODING:UTF-8");
        } else {
            converted_text.insert(0, "ENCODING:UTF-8\n");
            prepared.lines_added = 1;
        }
        utf8 = std::move(converted_text);
    }
    prepared.text = WithCharacterReferencesDecoded(std::move(utf8));
    return prepared;
}

// The values of the amounts and dates are checked here, for libofx takes what is not a
// number as 0.00 (and "1,00.00" as 1.00) without a word, and a date that is none as today.
void CheckValues(const Prepared& prepared, const std::string& name) {
    const std::string& text = prepared.text;
    std::string lower = Lowered(text);
    struct Tag {
        const char* open;  // lowered
        bool amount;       // else a date
    };
    static constexpr Tag Tags[] = {{"<trnamt>", true},  {"<balamt>", true},   {"<dtposted>", false},
                                   {"<dtasof>", false}, {"<dtstart>", false}, {"<dtend>", false}};
    for (const Tag& tag : Tags) {
        const size_t open_length = std::char_traits<char>::length(tag.open);
        for (size_t at = lower.find(tag.open); at != std::string::npos;
             at = lower.find(tag.open, at + 1)) {
            size_t start = at + open_length;
            size_t end = text.find_first_of("<\n", start);
            std::string_view value = Trimmed(std::string_view(text).substr(
                start, end == std::string::npos ? std::string::npos : end - start));
            // Counted only for a message: counting for every value would make the check
            // quadratic in the file's length.
            auto line = [&] { return LineAt(text, at) - prepared.lines_added; };
            if (tag.amount) {
                AmountStyle style;
                if (value.find(',') != std::string_view::npos) style.decimal = ',';
                if (value.find(',') != std::string_view::npos &&
                    value.find('.') != std::string_view::npos)
                    throw BadStatement(name, line(),
                                       "the amount \"" + std::string(value) + "\" is no number");
                if (!ParseCents(value, style))
                    throw BadStatement(name, line(),
                                       "the amount \"" + std::string(value) + "\" is no number");
            } else {
                Date date;
                bool digits =
                    value.size() >= 8 && std::all_of(value.begin(), value.begin() + 8,
                                                     [](char c) { return c >= '0' && c <= '9'; });
                if (digits) {
                    date.year = std::atoi(std::string(value.substr(0, 4)).c_str());
                    date.month = std::atoi(std::string(value.substr(4, 2)).c_str());
                    date.day = std::atoi(std::string(value.substr(6, 2)).c_str());
                }
                if (!digits || !IsValidDate(date))
                    throw BadStatement(name, line(),
                                       "the date \"" + std::string(value) + "\" is no date");
            }
        }
    }
}

// A temporary file in the system's temporary directory, made with mkstemp (never a name
// another user could have laid a link at), removed at the end of the scope.
class TemporaryFile {
  public:
    TemporaryFile() {
        std::error_code error;
        std::filesystem::path directory = std::filesystem::temp_directory_path(error);
        if (error) directory = "/tmp";
        path_ = (directory / "purs-statement-XXXXXX").string();
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) path_.clear();
    }
    ~TemporaryFile() {
        if (fd_ >= 0) close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Writes all of text; false on failure.
    bool Write(std::string_view text) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // The whole content, read back from the start.
    std::string ReadBack() const {
        std::string text;
        if (lseek(fd_, 0, SEEK_SET) != 0) return text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0 && text.size() < 65536)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

// While it lives, what is written to the standard output and error goes to a file instead:
// libofx and its parser write their reports there, and the terminal is the screen's.
class OutputCaptured {
  public:
    explicit OutputCaptured(int into) {
        FlushAll();
        saved_out_ = dup(STDOUT_FILENO);
        saved_err_ = dup(STDERR_FILENO);
        if (into >= 0 && saved_out_ >= 0 && saved_err_ >= 0) {
            dup2(into, STDOUT_FILENO);
            dup2(into, STDERR_FILENO);
        }
    }
    ~OutputCaptured() {
        FlushAll();
        if (saved_out_ >= 0) {
            dup2(saved_out_, STDOUT_FILENO);
            close(saved_out_);
        }
        if (saved_err_ >= 0) {
            dup2(saved_err_, STDERR_FILENO);
            close(saved_err_);
        }
    }
    OutputCaptured(const OutputCaptured&) = delete;
    OutputCaptured& operator=(const OutputCaptured&) = delete;

  private:
    // What the streams hold goes out where it was meant to, before and after. libofx reports
    // through the C++ runtime's standard error alone, which writes at once, and no C++ stream
    // of this program's is in use (a stream here would bring the runtime's locales into every
    // program that links the readers).
    static void FlushAll() {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    int saved_out_ = -1;
    int saved_err_ = -1;
};

std::set<int> OpenDescriptors() {
    std::set<int> open;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') open.insert(std::atoi(entry->d_name));
        }
        closedir(dir);
    }
    return open;
}

// libofx opens its own temporary copy of the file with mkstemp and never closes that
// descriptor: one lost with every file read, until a long session can open no file at all.
// Those it left open (and only those: their names are libofx's) are closed here.
void CloseLeftOpenCopies(const std::set<int>& open_before) {
    for (int fd : OpenDescriptors()) {
        if (open_before.count(fd) != 0) continue;
        char target[512];
        std::string link = "/proc/self/fd/" + std::to_string(fd);
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        if (std::string_view(target).find("/libofxtmp") != std::string_view::npos) close(fd);
    }
}

// The first error of libofx's report, with the line (of the text given) it names when it
// names one. The parser's errors read "PATH:LINE:COLUMN:E: what"; libofx's own have no line.
struct ParserError {
    bool found = false;
    int line = 0;
    std::string what;
};

ParserError FirstError(const std::string& report) {
    ParserError error;
    constexpr std::string_view Mark = "LibOFX ERROR: ";
    size_t at = report.find(Mark);
    if (at == std::string::npos) return error;
    error.found = true;
    size_t end = report.find('\n', at);
    error.what =
        report.substr(at + Mark.size(), end == std::string::npos ? end : end - at - Mark.size());
    size_t located = report.find(":E: ", at);
    size_t next = report.find(Mark, at + Mark.size());
    if (located != std::string::npos && (next == std::string::npos || located < next)) {
        size_t line_start = report.rfind('\n', located);
        line_start = line_start == std::string::npos ? 0 : line_start + 1;
        std::string_view location(report.data() + line_start, located - line_start);
        // PATH:LINE:COLUMN
        size_t column_colon = location.rfind(':');
        size_t line_colon = column_colon == std::string_view::npos
                                ? column_colon
                                : location.rfind(':', column_colon - 1);
        if (line_colon != std::string_view::npos)
            error.line = std::atoi(std::string(location.substr(line_colon + 1)).c_str());
        size_t what_end = report.find('\n', located);
        error.what = report.substr(
            located + 4, what_end == std::string::npos ? what_end : what_end - located - 4);
    }
    return error;
}

// The line of the text given to libofx that its copy's line names: the copy starts at the
// <OFX> element (at the XML declaration for XML) and leaves out empty lines.
int LineOfCopy(const Prepared& prepared, int copy_line) {
    const std::string& text = prepared.text;
    size_t start = 0;
    if (prepared.xml) {
        start = text.find("<?xml");
    } else {
        start = text.find("<OFX>");
        if (start == std::string::npos) start = text.find("<ofx>");
    }
    if (start == std::string::npos || copy_line <= 0) return 0;
    start = text.rfind('\n', start);
    start = start == std::string::npos ? 0 : start + 1;
    int line = LineAt(text, start);
    int counted = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start && ++counted == copy_line) return line - prepared.lines_added;
        start = end + 1;
        ++line;
    }
    return LineAt(text, text.size()) - prepared.lines_added;
}

Date DateOf(time_t when) {
    // libofx gives a posted date as 10:59 UTC of the day the bank wrote, whatever its time
    // and zone: the day is that of UTC, never of the local zone.
    struct tm parts {};
    gmtime_r(&when, &parts);
    return Date{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

AccountType TypeOf(OfxAccountData::AccountType type) {
    switch (type) {
        case OfxAccountData::OFX_CHECKING:
            return AccountType::kChecking;
        case OfxAccountData::OFX_SAVINGS:
            return AccountType::kSavings;
        case OfxAccountData::OFX_MONEYMRKT:
            return AccountType::kMoneyMarket;
        case OfxAccountData::OFX_CREDITLINE:
            return AccountType::kCreditLine;
        case OfxAccountData::OFX_CREDITCARD:
            return AccountType::kCreditCard;
        case OfxAccountData::OFX_CMA:
            return AccountType::kChecking;
        case OfxAccountData::OFX_INVESTMENT:
        case OfxAccountData::OFX_401K:
            return AccountType::kInvestment;
    }
    return AccountType::kUnknown;
}

// What the callbacks gather.
struct Gathered {
    Statement statement;
    bool transaction_without_id = false;
    bool transaction_without_amount = false;

    Account& AccountFor(const std::string& id) {
        for (Account& account : statement.accounts)
            if (account.id == id) return account;
        Account account;
        account.id = id;
        statement.accounts.push_back(std::move(account));
        return statement.accounts.back();
    }
};

std::string TextOf(const char* field, int valid) {
    return valid ? OneLine(field) : std::string();
}

int OnAccount(const OfxAccountData data, void* gathered_data) {
    auto& gathered = *static_cast<Gathered*>(gathered_data);
    Account& account = gathered.AccountFor(TextOf(data.account_id, data.account_id_valid));
    if (data.account_type_valid) account.type = TypeOf(data.account_type);
    if (data.account_number_valid) account.number = TextOf(data.account_number, 1);
    return 0;
}

int OnTransaction(const OfxTransactionData data, void* gathered_data) {
    auto& gathered = *static_cast<Gathered*>(gathered_data);
    Account& account = gathered.AccountFor(TextOf(data.account_id, data.account_id_valid));
    if (!data.amount_valid || !data.date_posted_valid) {
        gathered.transaction_without_amount = true;
        return 0;
    }
    Transaction transaction;
    transaction.date = DateOf(data.date_posted);
    long long cents = RoundHalfAwayFromZero(data.amount * 100.0);
    transaction.cents = cents;
    transaction.payee = TextOf(data.name, data.name_valid);
    transaction.memo = TextOf(data.memo, data.memo_valid);
    if (transaction.payee.empty()) transaction.payee = transaction.memo;
    transaction.check_number = TextOf(data.check_number, data.check_number_valid);
    transaction.id = TextOf(data.fi_id, data.fi_id_valid);
    if (transaction.id.empty()) gathered.transaction_without_id = true;
    account.transactions.push_back(std::move(transaction));
    return 0;
}

int OnStatement(const OfxStatementData data, void* gathered_data) {
    auto& gathered = *static_cast<Gathered*>(gathered_data);
    Account& account = gathered.AccountFor(TextOf(data.account_id, data.account_id_valid));
    if (!data.ledger_balance_valid) return 0;
    Balance balance;
    balance.cents = RoundHalfAwayFromZero(data.ledger_balance * 100.0);
    if (data.ledger_balance_date_valid)
        balance.date = DateOf(data.ledger_balance_date);
    else if (data.date_end_valid)
        balance.date = DateOf(data.date_end);
    else if (data.date_asof_valid)
        balance.date = DateOf(data.date_asof);
    else if (!account.transactions.empty())
        balance.date = account.transactions.back().date;
    account.closing_balance = balance;
    return 0;
}

}  // namespace

namespace {

// libofx's entry points and report switches, resolved when the first OFX file is read: the
// library and the SGML parser beneath it take longer to load than the rest of pursly takes to
// start, and most starts read no statement.
struct OfxLibrary {
    decltype(&::libofx_get_new_context) get_new_context = nullptr;
    decltype(&::libofx_free_context) free_context = nullptr;
    decltype(&::ofx_set_account_cb) set_account_cb = nullptr;
    decltype(&::ofx_set_transaction_cb) set_transaction_cb = nullptr;
    decltype(&::ofx_set_statement_cb) set_statement_cb = nullptr;
    decltype(&::libofx_proc_file) proc_file = nullptr;
    int* silenced[10] = {};   // the message switches set to 0
    int* errors = nullptr;    // ofx_ERROR_msg
    int* position = nullptr;  // ofx_show_position
};

template <typename Pointer>
bool Resolve(void* library, const char* name, Pointer& pointer) {
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    return pointer != nullptr;
}

// The library, loaded once and kept for the run; BadStatement naming the file when it is not
// installed.
const OfxLibrary& LoadedOfx(const std::string& name) {
    static OfxLibrary ofx;
    static bool loaded = false;
    if (loaded) return ofx;
    void* library = dlopen(PURS_LIBOFX_SONAME, RTLD_NOW | RTLD_LOCAL);
    static constexpr const char* Silenced[] = {
        "ofx_PARSER_msg", "ofx_DEBUG_msg",  "ofx_DEBUG1_msg", "ofx_DEBUG2_msg", "ofx_DEBUG3_msg",
        "ofx_DEBUG4_msg", "ofx_DEBUG5_msg", "ofx_STATUS_msg", "ofx_INFO_msg",   "ofx_WARNING_msg"};
    bool found = library != nullptr &&
                 Resolve(library, "libofx_get_new_context", ofx.get_new_context) &&
                 Resolve(library, "libofx_free_context", ofx.free_context) &&
                 Resolve(library, "ofx_set_account_cb", ofx.set_account_cb) &&
                 Resolve(library, "ofx_set_transaction_cb", ofx.set_transaction_cb) &&
                 Resolve(library, "ofx_set_statement_cb", ofx.set_statement_cb) &&
                 Resolve(library, "libofx_proc_file", ofx.proc_file) &&
                 Resolve(library, "ofx_ERROR_msg", ofx.errors) &&
                 Resolve(library, "ofx_show_position", ofx.position);
    for (size_t k = 0; found && k < std::size(Silenced); ++k)
        found = Resolve(library, Silenced[k], ofx.silenced[k]);
    if (!found)
        throw BadStatement(name, 0,
                           std::string("cannot be read: the OFX library is missing (") +
                               PURS_LIBOFX_SONAME + "; Debian's package libofx7)");
    loaded = true;
    return ofx;
}

}  // namespace

bool LooksLikeOfx(std::string_view text) {
    return text.find("<OFX>") != std::string_view::npos ||
           text.find("<ofx>") != std::string_view::npos;
}

Statement ReadOfx(std::string_view text, const std::string& name) {
    if (!LooksLikeOfx(text) || text.find('\0') != std::string_view::npos)
        throw BadStatement(name, 0, "is not an OFX file");
    const Prepared prepared = Prepare(text, name);
    CheckValues(prepared, name);

    TemporaryFile copy;
    TemporaryFile report;
    if (copy.fd() < 0 || report.fd() < 0 || !copy.Write(prepared.text))
        throw BadStatement(name, 0,
                           "no room for a temporary copy (" + FileErrorMessage(errno) + ")");
    const OfxLibrary& ofx = LoadedOfx(name);
    // libofx's own report is its errors only, without the positions it would find by itself.
    for (int* message : ofx.silenced) *message = 0;
    *ofx.errors = 1;
    *ofx.position = 0;

    Gathered gathered;
    int result = 0;
    {
        const std::set<int> open_before = OpenDescriptors();
        LibofxContextPtr context = ofx.get_new_context();
        ofx.set_account_cb(context, OnAccount, &gathered);
        ofx.set_transaction_cb(context, OnTransaction, &gathered);
        ofx.set_statement_cb(context, OnStatement, &gathered);
        {
            OutputCaptured captured(report.fd());
            result = ofx.proc_file(context, copy.path().c_str(), OFX);
        }
        ofx.free_context(context);
        CloseLeftOpenCopies(open_before);
    }
    // Any error of the parser refuses the whole file: libofx reads on past damage and gives
    // what it could, and an import that quietly lacks a transaction (or has one of 0.00) is
    // worse than one refused with the line to look at.
    ParserError error = FirstError(report.ReadBack());
    if (error.found)
        throw BadStatement(name, LineOfCopy(prepared, error.line), "damaged OFX: " + error.what);
    if (result < 0) throw BadStatement(name, 0, "is not an OFX file");
    if (gathered.transaction_without_amount)
        throw BadStatement(name, 0, "damaged OFX: a transaction without its amount or date");
    if (gathered.transaction_without_id)
        throw BadStatement(name, 0, "damaged OFX: a transaction without its id (FITID)");
    if (gathered.statement.accounts.empty()) throw BadStatement(name, 0, "holds no account");
    return std::move(gathered.statement);
}

Statement ReadOfxFile(const std::string& path) {
    return ReadOfx(ReadStatementFile(path), ShownName(path));
}

}  // namespace purs::bank
