#include "bank/statement_text.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "bank/statement.h"
#include "base/safe_write.h"

namespace purs::bank {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Closes the descriptor at the end of the scope.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool IsValidDate(const Date& date) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1900 || date.year > 2999 || date.month < 1 || date.month > 12) return false;
    int last = Days[date.month - 1] + (date.month == 2 && IsLeapYear(date.year) ? 1 : 0);
    return date.day >= 1 && date.day <= last;
}

std::string IsoDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

BadStatement::BadStatement(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(line > 0 ? file + ", line " + std::to_string(line) + ": " + problem
                                  : file + ": " + problem),
      file_(file),
      line_(line) {}

std::string NewestStatementFile(const std::string& directory) {
    std::string newest;
    std::filesystem::file_time_type newest_time{};
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string lower = Lowered(name);
        const bool statement =
            lower.size() > 4 &&
            (lower.ends_with(".ofx") || lower.ends_with(".qfx") || lower.ends_with(".csv"));
        std::error_code entry_error;
        if (!statement || !entry->is_regular_file(entry_error)) continue;
        const auto time = entry->last_write_time(entry_error);
        if (entry_error) continue;
        // The same time: the name decides, so that the choice never depends on the order
        // the directory lists its files in.
        if (newest.empty() || time > newest_time ||
            (time == newest_time && entry->path().string() > newest)) {
            newest = entry->path().string();
            newest_time = time;
        }
    }
    return newest;
}

std::string ShownName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadStatementFile(const std::string& path) {
    const std::string name = ShownName(path);
    // Without O_NONBLOCK a FIFO with no writer would hold the open until one comes.
    FileDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) throw BadStatement(name, 0, FileErrorMessage(errno));
    struct stat st {};
    if (fstat(file.fd, &st) != 0) throw BadStatement(name, 0, FileErrorMessage(errno));
    if (S_ISDIR(st.st_mode)) throw BadStatement(name, 0, "is a directory, not a statement");
    if (!S_ISREG(st.st_mode)) throw BadStatement(name, 0, "is not a regular file");
    if (static_cast<uint64_t>(st.st_size) > LargestStatement)
        throw BadStatement(name, 0, "is too large for a bank statement");
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // The file may grow while it is read: no more than the bound is ever taken.
    for (;;) {
        if (done == text.size()) {
            if (text.size() >= LargestStatement)
                throw BadStatement(name, 0, "is too large for a bank statement");
            text.resize(std::min(LargestStatement, text.size() + 65536));
        }
        ssize_t n = read(file.fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw BadStatement(name, 0, FileErrorMessage(errno));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    if (text.empty()) throw BadStatement(name, 0, "is empty");
    return text;
}

int LineAt(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

std::optional<std::string> ConvertToUtf8(std::string_view text, const char* charset,
                                         size_t* first_bad) {
    iconv_t convert = iconv_open("UTF-8", charset);
    if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(text.size() * 2 + 16);
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* to = out.data();
    size_t to_left = out.size();
    bool good = true;
    while (in_left > 0) {
        if (iconv(convert, &in, &in_left, &to, &to_left) != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            size_t used = static_cast<size_t>(to - out.data());
            out.resize(out.size() * 2);
            to = out.data() + used;
            to_left = out.size() - used;
            continue;
        }
        // EILSEQ, or EINVAL for a sequence cut off at the end.
        if (first_bad != nullptr) *first_bad = static_cast<size_t>(in - text.data());
        good = false;
        break;
    }
    iconv_close(convert);
    if (!good) return std::nullopt;
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

bool IsUtf8(std::string_view text) {
    // Plain ASCII is the common case and needs no converter.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    return ConvertToUtf8(text, "UTF-8").has_value();
}

std::string StatementToUtf8(std::string_view text, const std::string& name) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        const char* set = text[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
        std::string_view body = text.substr(2);
        size_t bad = 0;
        if (auto utf8 = ConvertToUtf8(body, set, &bad)) return *utf8;
        // Lines of the converted part tell where the damage is.
        auto before = ConvertToUtf8(body.substr(0, bad), set);
        throw BadStatement(name, before ? LineAt(*before, before->size()) : 0,
                           "damaged UTF-16 text");
    }
    if (size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw BadStatement(name, LineAt(text, nul), "is not a text file");
    if (IsUtf8(text)) return std::string(text);
    size_t bad = 0;
    if (auto utf8 = ConvertToUtf8(text, "WINDOWS-1252", &bad)) return *utf8;
    throw BadStatement(name, LineAt(text, bad),
                       "a character that is neither UTF-8 nor Windows-1252");
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    bool blank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // U+0080..U+009F are C2 80..C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || byte == ' ' || c1) {
            if (c1) ++i;
            blank = !line.empty();
            continue;
        }
        if (blank) line += ' ';
        blank = false;
        line += text[i];
    }
    return line;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::optional<int64_t> ParseCents(std::string_view text, AmountStyle style) {
    constexpr int64_t Largest = int64_t{100'000'000'000'000};  // a trillion, in cents
    const char group = style.decimal == ',' ? '.' : ',';
    text = Trimmed(text);
    bool negative = false;
    bool signed_already = false;
    if (style.lenient) {
        if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
            negative = signed_already = true;
            text = Trimmed(text.substr(1, text.size() - 2));
        }
        if (!text.empty() && text.back() == '-' && !signed_already) {
            negative = signed_already = true;
            text = Trimmed(text.substr(0, text.size() - 1));
        }
    }
    int64_t whole = 0;
    int64_t fraction = 0;
    int whole_digits = 0;
    int fraction_digits = 0;
    bool in_fraction = false;
    bool any_digit = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        if (digit) {
            any_digit = true;
            if (in_fraction) {
                if (fraction_digits < 2)
                    fraction = fraction * 10 + (c - '0');
                else if (c != '0')
                    return std::nullopt;
                ++fraction_digits;
            } else {
                if (++whole_digits > 13) return std::nullopt;
                whole = whole * 10 + (c - '0');
            }
        } else if ((c == '-' || c == '+') && !any_digit && !signed_already && !in_fraction) {
            negative = c == '-';
            signed_already = true;
        } else if (c == style.decimal && !in_fraction) {
            in_fraction = true;
        } else if (c == group && any_digit && !in_fraction && i + 1 < text.size() &&
                   text[i + 1] >= '0' && text[i + 1] <= '9') {
            // A digit group's mark, as in 1,234.56: only between digits.
        } else if (style.lenient &&
                   (c == ' ' || c == '\'' || c == '$' || static_cast<unsigned char>(c) >= 0x80)) {
            // Currency signs (in UTF-8 all bytes from 0x80) and digit groups set apart by
            // blanks or apostrophes: "$ 1,234.56", "1 234,56 \u20ac", "1'234.56".
        } else {
            return std::nullopt;
        }
    }
    if (!any_digit) return std::nullopt;
    if (fraction_digits == 1) fraction *= 10;
    int64_t cents = whole * 100 + fraction;
    if (cents > Largest) return std::nullopt;
    return negative ? -cents : cents;
}

std::string FormatCents(int64_t cents) {
    const uint64_t magnitude =
        cents < 0 ? uint64_t{0} - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", cents < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return text;
}

}  // namespace purs::bank
