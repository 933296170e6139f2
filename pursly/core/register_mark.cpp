#include "pursly/core/register_mark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/program_exit.h"
#include "base/safe_write.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace purs::pursly {

namespace {

// The mark's text: its first line, then one line a figure, then "end" and the hash of all
// before it, so that a mark cut short or changed is no mark.
//   file DEV INO BORN SIZE OFFSET WINDOW-HASH FULL-READ-TIME
//   entries COUNT LINES LAST-NUMBER FIRST-DATE LATEST-DATE
//   balance|arrears|loan|sum CENTS ACCOUNT
//   slot SLOT ACCOUNT (the slot's account), aslot SLOT ACCOUNT (the account's slot)
//   weekly CENTS ACCOUNT
//   paid DATE CENTS ACCOUNT
//   slotpaid SLOT DATE CENTS ACCOUNT
// An account name comes last on its line: the journal allows single blanks inside one.
constexpr std::string_view kFirstLine = "pursly register mark 1\n";
// The longest mark read: a few lines an account, and a register has some hundred accounts.
constexpr size_t kLargestMark = size_t{1} << 22;

struct Mark {
    std::uint64_t device = 0, inode = 0, size = 0, offset = 0, window = 0;
    std::int64_t born = 0, full_read_at = 0;
    EarlierEntries earlier;
};

// The register's file as a mark knows it. A file written anew where one was removed (as some
// editors save) may be given the freed inode again; its birth time, where the file system
// keeps one (0 where not), tells it apart.
struct FileId {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t born = 0;
    bool regular = false, directory = false;
    bool Is(const Mark& mark) const {
        return device == mark.device && inode == mark.inode && born == mark.born;
    }
};

std::optional<FileId> IdentityOf(const std::string& path) {
    struct statx x {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &x) != 0)
        return std::nullopt;
    FileId id;
    id.device = makedev(x.stx_dev_major, x.stx_dev_minor);
    id.inode = x.stx_ino;
    id.size = x.stx_size;
    if ((x.stx_mask & STATX_BTIME) != 0)
        id.born = std::int64_t{x.stx_btime.tv_sec} * 1000000000 + x.stx_btime.tv_nsec;
    id.regular = S_ISREG(x.stx_mode);
    id.directory = S_ISDIR(x.stx_mode);
    return id;
}

std::string MarkPath(const std::string& register_path) {
    const size_t slash = register_path.rfind('/');
    return (slash == std::string::npos ? "" : register_path.substr(0, slash + 1)) +
           RegisterMarkFileName;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    return std::string(text, end);
}

std::uint64_t WindowHash(std::string_view window) {
    return XXH3_64bits(window.data(), window.size());
}

// Reads fields off the front of a line, the rest of the line last.
class Fields {
  public:
    explicit Fields(std::string_view line) : rest_(line) {}
    template <typename Number>
    bool Take(Number& value, int base = 10) {
        const size_t end = std::min(rest_.find(' '), rest_.size());
        const auto [ptr, error] = std::from_chars(rest_.data(), rest_.data() + end, value, base);
        if (error != std::errc{} || ptr != rest_.data() + end) return false;
        Skip(end);
        return true;
    }
    bool Take(std::string& word) {
        const size_t end = std::min(rest_.find(' '), rest_.size());
        word = std::string(rest_.substr(0, end));
        Skip(end);
        return !word.empty();
    }
    // The rest of the line (an account), not empty.
    bool Rest(std::string& text) {
        text = std::string(rest_);
        rest_ = {};
        return !text.empty();
    }
    bool Done() const { return rest_.empty(); }

  private:
    void Skip(size_t end) { rest_.remove_prefix(end == rest_.size() ? end : end + 1); }
    std::string_view rest_;
};

std::string DateField(const std::string& date) {
    return date.empty() ? "-" : date;
}
std::string DateRead(const std::string& field) {
    return field == "-" ? "" : field;
}

std::optional<Mark> ParseMark(std::string_view text) {
    if (text.substr(0, kFirstLine.size()) != kFirstLine) return std::nullopt;
    const size_t end_line = text.rfind("end ");
    if (end_line == std::string_view::npos || text.back() != '\n' ||
        (end_line > 0 && text[end_line - 1] != '\n'))
        return std::nullopt;
    std::uint64_t check = 0;
    Fields end(text.substr(end_line + 4, text.size() - end_line - 5));
    if (!end.Take(check, 16) || !end.Done() || check != WindowHash(text.substr(0, end_line)))
        return std::nullopt;
    Mark mark;
    EarlierEntries& e = mark.earlier;
    bool file_seen = false, entries_seen = false;
    std::string_view body = text.substr(kFirstLine.size(), end_line - kFirstLine.size());
    while (!body.empty()) {
        const size_t newline = body.find('\n');
        Fields f(body.substr(0, newline));
        body.remove_prefix(newline + 1);
        std::string kind, account, date, first, latest;
        Cents cents = 0;
        int slot = 0;
        if (!f.Take(kind)) return std::nullopt;
        bool sound = false;
        if (kind == "file") {
            sound = f.Take(mark.device) && f.Take(mark.inode) && f.Take(mark.born) &&
                    f.Take(mark.size) && f.Take(mark.offset) && f.Take(mark.window, 16) &&
                    f.Take(mark.full_read_at) && f.Done();
            file_seen = true;
        } else if (kind == "entries") {
            sound = f.Take(e.count) && f.Take(e.lines) && f.Take(e.last_number) && f.Take(first) &&
                    f.Take(latest) && f.Done();
            e.first_date = DateRead(first);
            e.latest_date = DateRead(latest);
            entries_seen = true;
        } else if (kind == "balance" || kind == "arrears" || kind == "loan" || kind == "sum") {
            sound = f.Take(cents) && f.Rest(account);
            auto& figures = kind == "balance"   ? e.balances.accounts
                            : kind == "arrears" ? e.balances.arrears
                            : kind == "loan"    ? e.balances.loans
                                                : e.sums;
            figures[account] = cents;
        } else if (kind == "slot" || kind == "aslot") {
            sound = f.Take(slot) && f.Rest(account);
            if (kind == "slot")
                e.slot_accounts[slot] = account;
            else
                e.account_slots[account] = slot;
        } else if (kind == "weekly") {
            sound = f.Take(cents) && f.Rest(account);
            e.weekly[account] = cents;
        } else if (kind == "paid") {
            sound = f.Take(date) && f.Take(cents) && f.Rest(account);
            e.last_payment[account] = {date, cents};
        } else if (kind == "slotpaid") {
            sound = f.Take(slot) && f.Take(date) && f.Take(cents) && f.Rest(account);
            e.last_payment_by_slot[slot] = {account, {date, cents}};
        }
        if (!sound) return std::nullopt;
    }
    if (!file_seen || !entries_seen || mark.offset > mark.size) return std::nullopt;
    return mark;
}

std::optional<Mark> LoadMark(const std::string& path) {
    try {
        return ParseMark(ReadWholeFile(path.c_str(), kLargestMark));
    } catch (const FatalError&) {
        return std::nullopt;  // none, or none to be read: the register is read in full
    }
}

// The mark of a register read from byte `base` on (text, to the file's end), as the read holds
// it with its line numbers still counted from base: the read's earlier entries and all of its
// entries but the last summed up, and that last entry's first byte the mark's offset. "" when
// the read holds no entry or the text is too short to hold the hash's window.
std::string MarkText(const FileId& file, size_t base, std::string_view text,
                     const RegisterRead& read, std::int64_t full_read_at) {
    if (read.entries.empty() || text.size() < MarkWindow) return "";
    EarlierEntries e = read.earlier;
    for (size_t k = 0; k + 1 < read.entries.size(); ++k) AddToEarlier(e, read.entries[k]);
    const int header_line = read.entry_lines.back().front();
    size_t offset = 0;
    for (int line = 1; line < header_line; ++line) offset = text.find('\n', offset) + 1;
    e.lines += header_line - 1;
    const size_t size = base + text.size();
    std::string out(kFirstLine);
    out += "file " + std::to_string(file.device) + " " + std::to_string(file.inode) + " " +
           std::to_string(file.born) + " " + std::to_string(size) + " " +
           std::to_string(base + offset) + " " +
           Hex(WindowHash(text.substr(text.size() - MarkWindow))) + " " +
           std::to_string(full_read_at) + "\n";
    out += "entries " + std::to_string(e.count) + " " + std::to_string(e.lines) + " " +
           std::to_string(e.last_number) + " " + DateField(e.first_date) + " " +
           DateField(e.latest_date) + "\n";
    const auto figures = [&](const char* kind, const std::map<std::string, Cents>& by_account) {
        for (const auto& [account, cents] : by_account)
            out += std::string(kind) + " " + std::to_string(cents) + " " + account + "\n";
    };
    figures("balance", e.balances.accounts);
    figures("arrears", e.balances.arrears);
    figures("loan", e.balances.loans);
    figures("sum", e.sums);
    figures("weekly", e.weekly);
    for (const auto& [slot, account] : e.slot_accounts)
        out += "slot " + std::to_string(slot) + " " + account + "\n";
    for (const auto& [account, slot] : e.account_slots)
        out += "aslot " + std::to_string(slot) + " " + account + "\n";
    for (const auto& [account, paid] : e.last_payment)
        out += "paid " + paid.first + " " + std::to_string(paid.second) + " " + account + "\n";
    for (const auto& [slot, paid] : e.last_payment_by_slot)
        out += "slotpaid " + std::to_string(slot) + " " + paid.second.first + " " +
               std::to_string(paid.second.second) + " " + paid.first + "\n";
    return out + "end " + Hex(WindowHash(out)) + "\n";
}

// Reads length bytes at offset into text; false when the file holds fewer.
bool ReadAt(int fd, std::uint64_t offset, size_t length, std::string& text) {
    text.assign(length, '\0');
    for (size_t done = 0; done < length;) {
        const ssize_t n =
            ::pread(fd, text.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The register's end from the mark's offset, when the file is still the one the mark sums up;
// nothing when it is not (or cannot be read here: the full read then says why).
std::optional<std::string> TailAfterMark(const std::string& path, const FileId& file,
                                         const Mark& mark) {
    const std::uint64_t size = file.size;
    if (!file.Is(mark) || size < mark.size || size - mark.offset > LargestRegister ||
        mark.size < MarkWindow)
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string window, tail;
    const bool read = ReadAt(fd, mark.size - MarkWindow, MarkWindow, window) &&
                      WindowHash(window) == mark.window &&
                      ReadAt(fd, mark.offset, static_cast<size_t>(size - mark.offset), tail);
    ::close(fd);
    if (!read) return std::nullopt;
    return tail;
}

void ShiftLines(RegisterRead& read, int lines) {
    for (std::vector<int>& entry : read.entry_lines)
        for (int& line : entry) line += lines;
}

}  // namespace

RegisterRead ReadRegisterAtStart(const std::string& path, std::time_t now) {
    // A register missing, a link to nothing, a directory: as the whole read says.
    const std::optional<FileId> found = IdentityOf(path);
    if (!found || found->directory) return ReadRegister(path);
    const FileId& file = *found;
    if (file.regular) {
        const std::optional<Mark> mark = LoadMark(MarkPath(path));
        const bool trusted =
            mark && mark->full_read_at <= now && now - mark->full_read_at < FullReadInterval;
        if (const auto tail = trusted ? TailAfterMark(path, file, *mark) : std::nullopt) {
            RegisterRead read = ParseRegister(*tail);
            const std::string& latest = mark->earlier.latest_date;
            const bool in_order =
                std::all_of(read.entries.begin(), read.entries.end(),
                            [&](const Entry& entry) { return entry.date >= latest; });
            if (read.state == RegisterState::Sound && !read.entries.empty() && in_order &&
                !NeedsConversion(read)) {
                read.earlier = mark->earlier;
                if (tail->size() > MarkAfter)
                    read.mark = MarkText(file, mark->offset, *tail, read, mark->full_read_at);
                ShiftLines(read, mark->earlier.lines);
                return read;
            }
        }
    }
    const std::string text = ReadRegisterText(path);
    RegisterRead read = ParseRegister(text);
    if (read.state == RegisterState::Sound && file.regular && text.size() > MarkAfter &&
        !NeedsConversion(read))
        read.mark = MarkText(file, 0, text, read, now);
    return read;
}

void RenewRegisterMark(const std::string& path, const RegisterRead& read) {
    if (read.mark.empty()) return;
    const std::optional<Mark> mark = ParseMark(read.mark);
    const std::optional<FileId> file = IdentityOf(path);
    if (!mark || !file || !file->Is(*mark) || mark->size != file->size) return;
    const std::string mark_path = MarkPath(path);
    try {
        RemoveLeftoverTemporaryFiles(mark_path);
        // The directory is not synced: a mark lost to a power cut costs one full read.
        WriteFileSafely(mark_path, read.mark, DirectorySync::kLeftToCaller);
    } catch (const FatalError&) {
        // No mark: the next start reads the register in full and tries again.
    }
}

}  // namespace purs::pursly
