#include "pursly/core/register_rows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/program_exit.h"
#include "base/safe_write.h"

namespace purs::pursly {

namespace {

constexpr std::string_view kEnvelopePrefix = "budget:";
constexpr std::string_view kSavingsPrefix = "assets:savings:";
constexpr std::string_view kOldSavingsPrefix = "savings:";
constexpr std::string_view kLoanPrefix = "liabilities:loan:";
constexpr std::string_view kExpensePrefix = "expenses:";
constexpr std::string_view kIncomePrefix = "income:";

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

// What an account is to the household, made once for the model's names: an item's code, a
// reserve's name, an income source's code.
class AccountNames {
  public:
    AccountNames() {
        for (int i = 1; i <= MaxItems; ++i) {
            if (!SlotInUse(i)) continue;
            items_[EnvelopeAccount(i).substr(kEnvelopePrefix.size())] = ItemCode[i];
            if (IsTimePayment(i)) items_[LoanAccount(i).substr(kLoanPrefix.size())] = ItemCode[i];
        }
        for (int j = 1; j <= MaxSavings; ++j)
            if (ReserveInUse(j))
                reserves_[SavingsAccount(j).substr(kSavingsPrefix.size())] = SavingsCode[j];
        for (int s = 1; s <= MaxIncome; ++s)
            if (IncomeInUse(s))
                income_[IncomeAccount(s).substr(kIncomePrefix.size())] = IncomeCode[s];
    }

    // An item by the name part of its accounts; the part itself for an item no longer there.
    std::string Item(std::string_view part) const { return Find(items_, part); }

    // The words for a checking, savings or envelope account: "checking", "free savings",
    // "reserve EMERG", "unassigned", "FOOD".
    std::string Words(const std::string& account) const {
        if (account == CheckingAccount) return "checking";
        if (account == UnassignedAccount) return "unassigned";
        if (StartsWith(account, kEnvelopePrefix)) return Item(Part(account, kEnvelopePrefix));
        std::string_view savings;
        if (StartsWith(account, kSavingsPrefix)) savings = Part(account, kSavingsPrefix);
        if (StartsWith(account, kOldSavingsPrefix)) savings = Part(account, kOldSavingsPrefix);
        if (savings == "free") return "free savings";
        if (!savings.empty()) return "reserve " + Find(reserves_, savings);
        if (StartsWith(account, kLoanPrefix)) return Item(Part(account, kLoanPrefix));
        if (StartsWith(account, kIncomePrefix)) return Find(income_, Part(account, kIncomePrefix));
        return account;
    }

    static std::string_view Part(std::string_view account, std::string_view prefix) {
        return account.substr(prefix.size());
    }

  private:
    static std::string Find(const std::unordered_map<std::string, std::string>& names,
                            std::string_view part) {
        const auto it = names.find(std::string(part));
        return it == names.end() ? std::string(part) : it->second;
    }
    std::unordered_map<std::string, std::string> items_, reserves_, income_;
};

namespace {

bool IsEnvelope(const Posting& p) {
    return p.is_virtual && p.account != UnassignedAccount;
}

bool IsSavings(const std::string& account) {
    return StartsWith(account, kSavingsPrefix) || StartsWith(account, kOldSavingsPrefix);
}

// A move's words from its postings, so that old and new registers alike read "Move FOOD to
// free savings": money leaves the envelope, the unassigned money or the savings account whose
// posting is negative, and reaches the one whose posting is positive.
std::string MoveWords(const Entry& entry, const AccountNames& names) {
    std::string from, to;
    for (const Posting& p : entry.postings) {
        if (!p.is_virtual && !IsSavings(p.account)) continue;
        (p.amount < 0 ? from : to) = names.Words(p.account);
    }
    if (from.empty() || to.empty()) return entry.description;
    return "Move " + from + " to " + to;
}

// " (for 2026-01-05)", the day an entry written under a later date was for, as the screens
// write dates.
std::string ScreenDates(std::string text) {
    constexpr std::string_view kFor = " (for ";
    for (size_t at = text.find(kFor); at != std::string::npos; at = text.find(kFor, at + 1)) {
        const size_t date = at + kFor.size();
        if (date + 10 <= text.size()) text.replace(date, 10, ScreenDate(text.substr(date, 10)));
    }
    return text;
}

std::string WordsOf(const Entry& entry, const AccountNames& names) {
    if (entry.kind == EntryKind::Move) return ScreenDates(MoveWords(entry, names));
    return ScreenDates(entry.description);
}

// The void that reversed each entry, by the entry's number.
std::map<int, int> VoidedBy(const std::vector<Entry>& entries) {
    std::map<int, int> voided;
    for (const Entry& entry : entries)
        if (entry.kind == EntryKind::Void && entry.voids > 0) voided[entry.voids] = entry.number;
    return voided;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::string HouseholdWords(const Entry& entry) {
    return WordsOf(entry, AccountNames());
}

std::string ScreenDate(const std::string& iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return iso;
    return iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(2, 2);
}

namespace {

// The rows of entries (oldest first), newest first, as the rows after those of `newer` newer
// entries: their places count on from there. Checking's balance starts from nothing, so the
// rows are right when the first entry posts to checking or is the register's first.
std::vector<RegisterRow> MakeRows(const std::vector<Entry>& entries, size_t newer,
                                  const std::map<int, int>& voided, int only_slot,
                                  const AccountNames& names) {
    const std::string only = only_slot != 0 ? EnvelopeAccount(only_slot) : "";
    std::vector<RegisterRow> rows;
    rows.reserve(entries.size());
    Cents checking = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        const Entry& entry = entries[k];
        RegisterRow row;
        row.entry = newer + (entries.size() - 1 - k);
        row.number = entry.number;
        row.date = ScreenDate(entry.date);
        row.kind = entry.kind;
        const Posting* envelope = nullptr;
        int envelopes = 0;
        for (const Posting& p : entry.postings) {
            if (p.account == CheckingAccount) {
                row.checking = row.checking.value_or(0) + p.amount;
                if (p.balance) checking = *p.balance;
            }
            if (!IsEnvelope(p)) continue;
            if (!only.empty()) {
                if (p.account == only) envelope = &p;
                continue;
            }
            ++envelopes;
            // Of a move between two envelopes, the one the money went to.
            if (envelope == nullptr || p.amount > 0) envelope = &p;
        }
        row.checking_balance = checking;
        if (!only.empty() && envelope == nullptr) continue;
        if (envelope != nullptr && (envelopes <= 2 || !only.empty())) {
            row.envelope = names.Words(envelope->account);
            row.envelope_change = envelope->amount;
            row.envelope_balance = envelope->balance;
        }
        if (const auto it = voided.find(entry.number); it != voided.end())
            row.voided_by = it->second;
        row.what = WordsOf(entry, names);
        rows.push_back(std::move(row));
    }
    return {rows.rbegin(), rows.rend()};
}

bool PostsToChecking(const Entry& entry) {
    for (const Posting& p : entry.postings)
        if (p.account == CheckingAccount && p.balance) return true;
    return false;
}

// Whether the line at `at` is the header of one of this program's entries.
bool IsHeaderAt(std::string_view text, size_t at) {
    const size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (line.size() < 12 || line[4] != '-' || line[7] != '-' || line[10] != ' ') return false;
    for (const size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (line[k] < '0' || line[k] > '9') return false;
    return line.find("  ; pursly: ") != std::string_view::npos;
}

// Where line `number` (from 1) of the text begins.
size_t LineStart(std::string_view text, int number) {
    size_t at = 0;
    for (int line = 1; line < number && at != std::string_view::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string_view::npos) ++at;
    }
    return at == std::string_view::npos ? text.size() : at;
}

std::string ReadPart(const std::string& path, long long from, long long to) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FatalError(FileErrorMessage(errno));
    std::string part(static_cast<size_t>(to - from), '\0');
    const ssize_t got = ::pread(fd, part.data(), part.size(), static_cast<off_t>(from));
    const int error = errno;
    ::close(fd);
    if (got != static_cast<ssize_t>(part.size()))
        throw FatalError(FileErrorMessage(got < 0 ? error : EIO));
    return part;
}

// A part of the register the screen reads at a time: some ninety entries, five pages of rows,
// read in about a tenth of a millisecond.
constexpr long long kPartBytes = 32768;

}  // namespace

std::vector<RegisterRow> RegisterRowsNewestFirst(const std::vector<Entry>& entries, int only_slot) {
    return MakeRows(entries, 0, VoidedBy(entries), only_slot, AccountNames());
}

RegisterPages::RegisterPages(std::string path, int only_slot)
    : path_(std::move(path)), only_slot_(only_slot), names_(std::make_shared<AccountNames>()) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) start_ = static_cast<long long>(info.st_size);
}

void RegisterPages::ReadRows(size_t count) {
    while (!AllRead() && rows_.size() <= count) ReadOlder();
}

void RegisterPages::ReadAll() {
    if (!AllRead()) ReadWhole();
}

const std::vector<Entry>& RegisterPages::Entries() const {
    if (!joined_) {
        entries_.clear();
        entries_.reserve(read_);
        for (auto part = parts_.rbegin(); part != parts_.rend(); ++part)
            entries_.insert(entries_.end(), part->begin(), part->end());
        joined_ = true;
    }
    return entries_;
}

void RegisterPages::AddOlder(std::vector<Entry> older) {
    // A void is newer than what it voids: the voids of the parts read already and of this one
    // are all the voids of its entries.
    for (const auto& [number, by] : VoidedBy(older)) voided_[number] = by;
    std::vector<RegisterRow> rows = MakeRows(older, read_, voided_, only_slot_, *names_);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    read_ += older.size();
    parts_.push_back(std::move(older));
    joined_ = false;
}

void RegisterPages::ReadWhole() {
    RegisterRead read = ReadRegister(path_);
    parts_.clear();
    rows_.clear();
    voided_.clear();
    read_ = 0;
    start_ = 0;
    AddOlder(std::move(read.entries));
}

void RegisterPages::ReadOlder() {
    for (long long size = kPartBytes;; size *= 2) {
        const long long from = start_ > size ? start_ - size : 0;
        const std::string part = ReadPart(path_, from, start_);
        // The first entry that begins in the part: its header follows a line end.
        size_t head = from == 0 ? 0 : std::string::npos;
        for (size_t at = part.find('\n');
             from > 0 && at != std::string::npos && at + 1 < part.size();
             at = part.find('\n', at + 1))
            if (IsHeaderAt(part, at + 1)) {
                head = at + 1;
                break;
            }
        if (head == std::string::npos) continue;
        const std::string text = part.substr(head);
        RegisterRead read = ParseRegister(text);
        if (read.state != RegisterState::Sound) return ReadWhole();
        // The entries before the first that posts to checking wait for the part before.
        size_t first = 0;
        while (from > 0 && first < read.entries.size() && !PostsToChecking(read.entries[first]))
            ++first;
        if (from > 0 && first == read.entries.size()) continue;
        start_ = from == 0
                     ? 0
                     : from + static_cast<long long>(head) +
                           static_cast<long long>(LineStart(text, read.entry_lines[first].front()));
        read.entries.erase(read.entries.begin(), read.entries.begin() + static_cast<long>(first));
        return AddOlder(std::move(read.entries));
    }
}

std::string FitWords(std::string_view words, size_t width) {
    if (words.size() <= width) return std::string(words);
    constexpr std::string_view kMore = "...";
    if (width <= kMore.size()) return std::string(kMore.substr(0, width));
    const size_t room = width - kMore.size();
    // The last blank within the room ends the words that fit.
    size_t end = words.rfind(' ', room);
    while (end != std::string_view::npos && end > 0 && words[end - 1] == ' ') --end;
    if (end == std::string_view::npos || end == 0) end = room;
    return std::string(words.substr(0, end)) + std::string(kMore);
}

std::vector<std::string> WrapWords(std::string_view words, size_t width) {
    std::vector<std::string> lines;
    while (!words.empty()) {
        while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
        if (words.empty()) break;
        size_t end = words.size() <= width ? words.size() : words.rfind(' ', width);
        if (end == std::string_view::npos || end == 0) end = std::min(width, words.size());
        std::string_view line = words.substr(0, end);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        lines.emplace_back(line);
        words.remove_prefix(end);
    }
    return lines;
}

EntryDetail MakeEntryDetail(const std::vector<Entry>& entries, size_t index) {
    const AccountNames names;
    const Entry& entry = entries.at(index);
    EntryDetail detail;
    detail.number = entry.number;
    detail.date = ScreenDate(entry.date);
    detail.kind = EntryKindName(entry.kind);
    detail.what = WordsOf(entry, names);
    detail.check = entry.code;
    detail.voids = entry.voids;
    if (PostsToChecking(entry)) detail.cleared = entry.cleared;
    const std::map<int, int> voided = VoidedBy(entries);
    if (const auto by = voided.find(entry.number); by != voided.end())
        detail.voided_by = by->second;
    for (const Posting& p : entry.postings) {
        const std::string& account = p.account;
        DetailLine line;
        line.change = p.amount;
        line.now = p.balance;
        line.arrears = p.arrears;
        if (StartsWith(account, "equity:")) continue;
        if (account == CheckingAccount) {
            line.what = "Checking";
        } else if (account == UnassignedAccount) {
            line.what = "Unassigned money";
        } else if (p.is_virtual) {
            line.what = "Envelope " + names.Words(account);
        } else if (IsSavings(account)) {
            std::string words = names.Words(account);
            words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
            line.what = words;
        } else if (StartsWith(account, kLoanPrefix)) {
            // What a payment took off the balance, then the balance owed as it left it.
            const std::string item = names.Words(account);
            if (entry.kind == EntryKind::Payment)
                detail.lines.push_back({item + " principal", p.amount, std::nullopt, std::nullopt});
            line.what = item + " balance owed";
            line.change = -p.amount;
            if (p.balance) line.now = -*p.balance;
        } else if (StartsWith(account, kIncomePrefix)) {
            line.what = "Income " + names.Words(account);
            line.change = -p.amount;
        } else if (StartsWith(account, kExpensePrefix)) {
            std::string_view part = AccountNames::Part(account, kExpensePrefix);
            std::string_view what = "paid";
            for (const std::string_view split :
                 {std::string_view(":interest"), std::string_view(":escrow")})
                if (part.size() > split.size() &&
                    part.substr(part.size() - split.size()) == split) {
                    what = split.substr(1);
                    part.remove_suffix(split.size());
                }
            line.what = names.Item(part) + " " + std::string(what);
        } else {
            line.what = account;
        }
        detail.lines.push_back(std::move(line));
    }
    return detail;
}

int FindRow(const std::vector<RegisterRow>& rows, const std::vector<Entry>& entries,
            std::string_view query, int from) {
    const std::string text = Lower(query);
    const std::optional<Cents> amount = ParseCents(query, Cents{90000000000000000});
    const int count = static_cast<int>(rows.size());
    if (text.empty() || count == 0) return -1;
    for (int n = 0; n < count; ++n) {
        const int k = ((from + n) % count + count) % count;
        const RegisterRow& row = rows[static_cast<size_t>(k)];
        if (Lower(row.what).find(text) != std::string::npos) return k;
        if (!amount) continue;
        for (const Posting& p : EntryOfRow(entries, row).postings)
            if (std::llabs(p.amount) == std::llabs(*amount)) return k;
    }
    return -1;
}

}  // namespace purs::pursly
