#include "pursly/core/register.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string_view>

#include "base/cp437.h"
#include "base/program_exit.h"
#include "base/safe_write.h"

namespace purs::pursly {

namespace {

// The journal carries figures a single cannot hold to the cent, such as a mortgage's balance,
// and reads back every figure it writes: each of the file's figures is at most ToCents's 9e15
// (pursprep's masks take fourteen digits), and the sums of them an entry writes (the opening's
// equity of seven real balances, free savings) stay below this. ParseCents cannot overflow
// below it.
constexpr Cents kJournalLimit = 90000000000000000;
constexpr std::string_view kTagStart = "  ; pursly: ";
// Stands for a last line without its line end, cut short by a killed append: no entry reads it.
constexpr std::string_view kCutShort = "\x01";

// A code as an account name part: the journal takes letters, digits and a few signs as they are;
// a blank (two of them end an account name), ":" (a sub-account), ";" (a comment), brackets (a
// virtual posting) and anything outside plain ASCII are written as "_".
std::string AccountPart(const std::string& code) {
    std::string part;
    for (const char c : code) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
                           (u >= 'a' && u <= 'z') || c == '.' || c == '-' || c == '&' || c == '+' ||
                           c == '\'' || c == '/';
        part += plain ? c : '_';
    }
    return part.empty() ? "_" : part;
}

// The name under `prefix` of entry `index` among `count` codes: its code, with "_index" added
// when another code in use gives the same name (or the name is `reserved`).
template <typename InUse>
std::string UniqueName(const std::string& prefix, int index, int count, InUse in_use,
                       const std::string* codes, const std::string& reserved = "") {
    const std::string name = AccountPart(codes[index]);
    bool shared = name == reserved;
    for (int k = 1; k <= count && !shared; ++k)
        if (k != index && in_use(k) && AccountPart(codes[k]) == name) shared = true;
    return prefix + name + (shared ? "_" + std::to_string(index) : "");
}

std::string ItemName(int slot) {
    return UniqueName("", slot, MaxItems, SlotInUse, ItemCode.data(), "unassigned");
}

// The description as the journal carries it: no ";" (a comment would begin) and no control
// code, and in UTF-8, which the journal tools require; the screens and PURSFILE keep text in
// the PC's character set, whose codes 128..255 become their glyphs here.
std::string Description(std::string text) {
    for (char& c : text)
        if (c == ';' || static_cast<unsigned char>(c) < 32) c = ',';
    return Cp437ToUtf8(text);
}

// The journal's UTF-8 back in the PC's character set; a character it has no code for, or a
// byte that is not UTF-8, reads as "?".
std::string FromJournalText(std::string_view text) {
    std::string out;
    for (size_t k = 0; k < text.size();) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++k;
            continue;
        }
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        char32_t ch = length == 1 ? 0 : byte & (0x3F >> (length - 1));
        bool sound = length > 1 && k + length <= text.size();
        for (size_t j = 1; sound && j < length; ++j) {
            const auto next = static_cast<unsigned char>(text[k + j]);
            sound = (next & 0xC0) == 0x80;
            ch = (ch << 6) | (next & 0x3F);
        }
        const int code = sound ? UnicodeToCp437(ch) : -1;
        out += code < 0 ? '?' : static_cast<char>(code);
        k += sound ? length : 1;
    }
    return out;
}

Entry NewEntry(EntryKind kind, const BudgetDay& day, int number, std::string description) {
    Entry entry;
    entry.number = number;
    entry.date = day.Iso();
    entry.kind = kind;
    entry.description = std::move(description);
    return entry;
}

Posting Real(const std::string& account, Cents amount,
             std::optional<Cents> balance = std::nullopt) {
    Posting p;
    p.account = account;
    p.amount = amount;
    p.balance = balance;
    return p;
}

Posting EnvelopePosting(int slot, Cents amount, std::optional<Cents> arrears = std::nullopt) {
    Posting p;
    p.account = EnvelopeAccount(slot);
    p.amount = amount;
    p.is_virtual = true;
    p.balance = EnvelopeOf(slot);
    p.arrears = arrears ? *arrears : ArrearsOf(slot);
    if (IsTimePayment(slot)) p.loan = LoanBalanceOf(slot);
    return p;
}

Posting UnassignedPosting(Cents amount) {
    Posting p;
    p.account = UnassignedAccount;
    p.amount = amount;
    p.is_virtual = true;
    p.balance = UnassignedMoney();
    return p;
}

Cents SavingsBalance(int account) {
    return account == 0 ? FreeSavingsCents() : ReserveCents(account);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool ParseInt(std::string_view text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::optional<EntryKind> KindNamed(std::string_view name) {
    for (const EntryKind kind : {EntryKind::Opening, EntryKind::Deposit, EntryKind::Payment,
                                 EntryKind::Move, EntryKind::Checking, EntryKind::Adjustment})
        if (name == EntryKindName(kind)) return kind;
    return std::nullopt;
}

bool IsDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t k = 0; k < 10; ++k)
        if (k != 4 && k != 7 && (text[k] < '0' || text[k] > '9')) return false;
    return true;
}

// "2026-12-21 Deposit  ; pursly: 12 deposit 7": the entry and its posting count.
bool ParseHeader(std::string_view line, Entry& entry, int& postings) {
    if (line.size() < 11 || !IsDate(line.substr(0, 10)) || line[10] != ' ') return false;
    const size_t tag = line.rfind(kTagStart);
    if (tag == std::string_view::npos || tag < 11) return false;
    entry.date = std::string(line.substr(0, 10));
    entry.description = FromJournalText(line.substr(11, tag - 11));
    std::string_view rest = line.substr(tag + kTagStart.size());
    const size_t first = rest.find(' ');
    const size_t second = first == std::string_view::npos ? first : rest.find(' ', first + 1);
    if (second == std::string_view::npos) return false;
    const auto kind = KindNamed(rest.substr(first + 1, second - first - 1));
    if (!kind || !ParseInt(rest.substr(0, first), entry.number) ||
        !ParseInt(rest.substr(second + 1), postings))
        return false;
    entry.kind = *kind;
    return true;
}

// "    (budget:RENT)      125.00 = 250.00  ; arrears: 0.00, loan: 123.45"
bool ParsePosting(std::string_view line, Posting& posting) {
    if (line.empty() || line.front() != ' ') return false;
    line = Trim(line);
    if (line.empty() || line.front() == ';') return false;
    if (const size_t comment = line.find("  ;"); comment != std::string_view::npos) {
        std::string_view tags = Trim(line.substr(comment + 3));
        line = line.substr(0, comment);
        while (!tags.empty()) {
            const size_t comma = tags.find(", ");
            const std::string_view tag = tags.substr(0, comma);
            tags = comma == std::string_view::npos ? std::string_view{} : tags.substr(comma + 2);
            const size_t colon = tag.find(": ");
            if (colon == std::string_view::npos) return false;
            const auto value = ParseCents(tag.substr(colon + 2), kJournalLimit);
            if (!value) return false;
            const std::string_view name = tag.substr(0, colon);
            if (name == "arrears")
                posting.arrears = *value;
            else if (name == "loan")
                posting.loan = *value;
            else
                return false;
        }
    }
    const size_t gap = line.find("  ");
    if (gap == std::string_view::npos) return false;
    std::string_view account = line.substr(0, gap);
    if (account.size() > 2 && account.front() == '(' && account.back() == ')') {
        posting.is_virtual = true;
        account = account.substr(1, account.size() - 2);
    }
    posting.account = std::string(account);
    std::string_view amounts = Trim(line.substr(gap));
    if (const size_t equals = amounts.find(" = "); equals != std::string_view::npos) {
        const auto balance = ParseCents(amounts.substr(equals + 3), kJournalLimit);
        if (!balance) return false;
        posting.balance = *balance;
        amounts = Trim(amounts.substr(0, equals));
    }
    const auto amount = ParseCents(amounts, kJournalLimit);
    if (!amount) return false;
    posting.amount = *amount;
    return !posting.account.empty();
}

std::string Sentence(const std::string& what, Cents registered, Cents in_file) {
    return what + ": " + FormatCents(registered) + " in the register, " + FormatCents(in_file) +
           " in PURSFILE.";
}

// The words for an account in a sentence: "Checking", "Envelope RENT", "Savings free", ...
std::string AccountWords(const std::string& account) {
    if (account == CheckingAccount) return "Checking";
    if (account == UnassignedAccount) return "Unassigned money";
    if (account.rfind("budget:", 0) == 0) return "Envelope " + account.substr(7);
    if (account.rfind("savings:", 0) == 0) return "Savings " + account.substr(8);
    return account;
}

bool IsRealBalanceAccount(const std::string& account) {
    return account == CheckingAccount || account.rfind("savings:", 0) == 0;
}

// The slot whose envelope account this is, or 0.
int SlotOfEnvelope(const std::string& account) {
    for (int i = 1; i <= MaxItems; ++i)
        if (SlotInUse(i) && EnvelopeAccount(i) == account) return i;
    return 0;
}

}  // namespace

const char* EntryKindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::Opening:
            return "opening";
        case EntryKind::Deposit:
            return "deposit";
        case EntryKind::Payment:
            return "payment";
        case EntryKind::Move:
            return "move";
        case EntryKind::Checking:
            return "checking";
        case EntryKind::Adjustment:
            return "adjustment";
    }
    return "";
}

std::string EnvelopeAccount(int slot) {
    return "budget:" + ItemName(slot);
}
std::string ExpenseAccount(int slot) {
    return "expenses:" + ItemName(slot);
}
std::string IncomeAccount(int source) {
    return UniqueName("income:", source, MaxIncome, IncomeInUse, IncomeCode.data());
}
std::string SavingsAccount(int account) {
    if (account == 0) return "savings:free";
    return UniqueName("savings:", account, MaxSavings, ReserveInUse, SavingsCode.data(), "free");
}

std::string FormatEntry(const Entry& entry) {
    std::string text = entry.date + " " + Description(entry.description) + std::string(kTagStart) +
                       std::to_string(entry.number) + " " + EntryKindName(entry.kind) + " " +
                       std::to_string(entry.postings.size()) + "\n";
    for (const Posting& p : entry.postings) {
        std::string line = "    " + (p.is_virtual ? "(" + p.account + ")" : p.account);
        const std::string amount = FormatCents(p.amount);
        const size_t width = 48;
        line += std::string(
            line.size() + 2 + amount.size() < width ? width - line.size() - amount.size() : 2, ' ');
        line += amount;
        if (p.balance) line += " = " + FormatCents(*p.balance);
        std::string tags;
        if (p.arrears) tags += "arrears: " + FormatCents(*p.arrears);
        if (p.loan)
            tags += (tags.empty() ? "" : ", ") + std::string("loan: ") + FormatCents(*p.loan);
        if (!tags.empty()) line += "  ; " + tags;
        text += line + "\n";
    }
    return text + "\n";
}

Entry DepositEntry(const DepositResult& result, const BudgetDay& day, int number) {
    Entry entry = NewEntry(EntryKind::Deposit, day, number,
                           result.second_in_week ? "Deposit, second this week" : "Deposit");
    for (int s = 1; s <= MaxIncome; ++s) {
        const Cents brought = result.income_by_source[static_cast<size_t>(s)];
        if (brought != 0) entry.postings.push_back(Real(IncomeAccount(s), -brought));
    }
    entry.postings.push_back(
        Real(CheckingAccount, result.income - result.to_savings, CheckingCents()));
    if (result.to_savings != 0)
        entry.postings.push_back(Real(SavingsAccount(result.savings_account), result.to_savings,
                                      SavingsBalance(result.savings_account)));
    for (int i = 1; i <= MaxItems; ++i) {
        const Cents share = result.share[static_cast<size_t>(i)];
        if (share != 0 && SlotInUse(i)) entry.postings.push_back(EnvelopePosting(i, share));
    }
    return entry;
}

Entry PaymentEntry(const PaymentResult& result, const std::string& note, const BudgetDay& day,
                   int number) {
    Entry entry = NewEntry(EntryKind::Payment, day, number,
                           "Payment " + ItemCode[result.slot] + (note.empty() ? "" : " " + note));
    entry.postings.push_back(Real(CheckingAccount, -result.amount, CheckingCents()));
    const std::string expense = ExpenseAccount(result.slot);
    if (result.loan.applies) {
        if (result.loan.interest != 0)
            entry.postings.push_back(Real(expense + ":interest", result.loan.interest));
        if (result.loan.escrow != 0)
            entry.postings.push_back(Real(expense + ":escrow", result.loan.escrow));
        entry.postings.push_back(Real(expense, result.loan.principal));
    } else {
        entry.postings.push_back(Real(expense, result.amount));
    }
    entry.postings.push_back(EnvelopePosting(result.slot, -result.amount));
    return entry;
}

Entry MoveEntry(const MoveResult& result, const BudgetDay& day, int number) {
    Entry entry = NewEntry(EntryKind::Move, day, number, "");
    auto envelope_or_unassigned = [&](int slot, Cents amount) {
        entry.postings.push_back(slot == 0 ? UnassignedPosting(amount)
                                           : EnvelopePosting(slot, amount));
    };
    auto words = [](int slot) { return slot == 0 ? std::string("unassigned") : ItemCode[slot]; };
    if (result.savings_account < 0) {
        entry.description = "Move " + words(result.from_slot) + " to " + words(result.to_slot);
        envelope_or_unassigned(result.from_slot, -result.amount);
        envelope_or_unassigned(result.to_slot, result.amount);
        return entry;
    }
    const std::string savings = SavingsAccount(result.savings_account);
    const Cents signed_amount = result.to_savings ? result.amount : -result.amount;
    entry.description = result.to_savings ? "Move " + words(result.from_slot) + " to " + savings
                                          : "Move " + savings + " to " + words(result.to_slot);
    entry.postings.push_back(Real(CheckingAccount, -signed_amount, CheckingCents()));
    entry.postings.push_back(Real(savings, signed_amount, SavingsBalance(result.savings_account)));
    envelope_or_unassigned(result.to_savings ? result.from_slot : result.to_slot, -signed_amount);
    return entry;
}

Entry CheckingEntry(const CheckingResult& result, const BudgetDay& day, int number) {
    Entry entry = NewEntry(EntryKind::Checking, day, number, "Checking agreed with the statement");
    entry.postings.push_back(Real(CheckingAccount, result.difference, CheckingCents()));
    entry.postings.push_back(Real("equity:adjustment", -result.difference));
    entry.postings.push_back(UnassignedPosting(result.difference));
    return entry;
}

void AppendEntry(const std::string& path, const Entry& entry) {
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw FatalError(FileErrorMessage(errno));
    auto fail = [&](int error) {
        ::close(fd);
        throw FatalError(FileErrorMessage(error));
    };
    Entry written = entry;
    if (existed && before.st_size > 0) {
        // The end of the register: enough for its last entry's header.
        const off_t from = before.st_size > 65536 ? before.st_size - 65536 : 0;
        std::string tail(static_cast<size_t>(before.st_size - from), '\0');
        if (::pread(fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size()))
            fail(errno == 0 ? EIO : errno);
        // An entry after a line cut short would be read as part of it: a damaged end must be
        // set aside first (SetDamagedTailAside), never written over.
        if (tail.size() < 2 || tail.compare(tail.size() - 2, 2, "\n\n") != 0) {
            ::close(fd);
            throw FatalError("Register damaged");
        }
        // The tools check each balance in the order of the dates: an entry dated before the
        // register's last one (a date typed wrong at start-up) takes the last one's date and
        // keeps its own in the description.
        std::string last_date;
        for (size_t at = tail.rfind(kTagStart); at != std::string::npos && last_date.empty();
             at = at == 0 ? std::string::npos : tail.rfind(kTagStart, at - 1)) {
            const size_t line = tail.rfind('\n', at);
            const size_t start = line == std::string::npos ? 0 : line + 1;
            if (start + 10 <= tail.size() && IsDate(std::string_view(tail).substr(start, 10)))
                last_date = tail.substr(start, 10);
        }
        if (!last_date.empty() && written.date < last_date) {
            written.description += " (for " + written.date + ")";
            written.date = last_date;
        }
    }
    const std::string text = FormatEntry(written);
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) throw FatalError(FileErrorMessage(errno));
    if (!existed) SyncDirectoryOf(path);
}

int RegisterRead::NextNumber() const {
    return entries.empty() ? 1 : entries.back().number + 1;
}

RegisterRead ParseRegister(const std::string& text) {
    RegisterRead read;
    read.state = RegisterState::Sound;
    std::vector<std::string_view> lines;
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        const bool complete = end != std::string::npos;
        if (!complete) end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        starts.push_back(at);
        lines.push_back(complete ? line : kCutShort);
        at = end + 1;
    }
    auto damaged = [&](size_t first, bool last) {
        read.state = last ? RegisterState::DamagedTail : RegisterState::Unreadable;
        read.problem_line = static_cast<int>(first) + 1;
        read.damaged_text = text.substr(starts[first]);
    };
    size_t k = 0;
    while (k < lines.size()) {
        const std::string_view line = lines[k];
        if (Trim(line).empty() || line.front() == ';' || line.front() == '#') {
            ++k;
            continue;
        }
        const size_t first = k;
        Entry entry;
        int expected = 0;
        const bool pursly_header = ParseHeader(line, entry, expected);
        bool sound = pursly_header;
        ++k;
        while (k < lines.size() && !Trim(lines[k]).empty() && lines[k].front() == ' ') {
            Posting posting;
            sound = sound && ParsePosting(lines[k], posting);
            entry.postings.push_back(posting);
            ++k;
        }
        sound = sound && static_cast<int>(entry.postings.size()) == expected;
        if (!sound) {
            bool last = true;
            for (size_t rest = k; rest < lines.size() && last; ++rest)
                if (!Trim(lines[rest]).empty() && lines[rest].front() != ';' &&
                    lines[rest] != kCutShort)
                    last = false;
            // A killed append leaves a beginning of one of this program's entries: a line cut
            // short, or this program's header with fewer postings than it counts. A whole entry
            // of another kind at the end was written by hand, like any other change by hand.
            const bool cut_short = lines.back() == kCutShort;
            const bool too_few =
                pursly_header && static_cast<int>(entry.postings.size()) < expected;
            damaged(first, last && (cut_short || too_few));
            return read;
        }
        read.entries.push_back(std::move(entry));
    }
    return read;
}

RegisterRead ReadRegister(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return RegisterRead{};
    // A directory where the register belongs: the message the family gives for a directory in
    // a file's way when it writes, not the plain read's "File not found", which would send the
    // user looking for a file that is not missing at all. FIFOs, devices and oversized files
    // are refused by name in the read, as PURSFILE is.
    if (S_ISDIR(info.st_mode)) throw FatalError(FileErrorMessage(EISDIR));
    return ParseRegister(ReadWholeFile(path.c_str()));
}

void SetDamagedTailAside(const std::string& path, const RegisterRead& read) {
    if (read.state != RegisterState::DamagedTail) return;
    const std::string text = ReadWholeFile(path.c_str());
    if (text.size() < read.damaged_text.size() ||
        text.compare(text.size() - read.damaged_text.size(), std::string::npos,
                     read.damaged_text) != 0)
        throw FatalError("Register changed");
    std::string kept = text.substr(0, text.size() - read.damaged_text.size());
    std::string_view tail = read.damaged_text;
    while (!tail.empty()) {
        const size_t end = tail.find('\n');
        std::string_view line = tail.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!Trim(line).empty()) kept += "; damaged: " + std::string(line) + "\n";
        tail = end == std::string_view::npos ? std::string_view{} : tail.substr(end + 1);
    }
    WriteFileSafely(path, kept + "\n");
}

void MarkForeignPaymentNotes(const std::vector<Entry>& entries) {
    ForeignPaymentNote = {};
    if (entries.empty()) return;
    // Envelope account -> the date and amount of its last payment. An entry written after a
    // later one carries its own date in the description: "... (for 2025-12-29)".
    std::map<std::string, std::pair<std::string, Cents>> last;
    for (const Entry& entry : entries) {
        if (entry.kind != EntryKind::Payment) continue;
        std::string date = entry.date;
        const std::string_view description = entry.description;
        constexpr std::string_view kFor = " (for ";
        if (description.size() >= kFor.size() + 11 && description.back() == ')') {
            const std::string_view tail = description.substr(description.size() - kFor.size() - 11);
            if (tail.substr(0, kFor.size()) == kFor)
                date = std::string(tail.substr(kFor.size(), 10));
        }
        for (const Posting& posting : entry.postings)
            if (posting.is_virtual) last[posting.account] = {date, -posting.amount};
    }
    for (int slot = 1; slot <= MaxItems; ++slot) {
        if (!SlotInUse(slot)) continue;
        const PaymentNote note = ParsePaymentNote(ItemNotes[slot][1]);
        if (!note.present) continue;
        const auto found = last.find(EnvelopeAccount(slot));
        if (found == last.end() || found->second != std::pair{note.date, note.amount})
            ForeignPaymentNote[static_cast<size_t>(slot)] = ItemNotes[slot][1];
    }
}

Balances LastBalances(const std::vector<Entry>& entries) {
    Balances balances;
    for (const Entry& entry : entries) {
        for (const Posting& p : entry.postings) {
            if (p.balance) balances.accounts[p.account] = *p.balance;
            if (p.arrears) balances.arrears[p.account] = *p.arrears;
            if (p.loan) balances.loans[p.account] = *p.loan;
        }
    }
    return balances;
}

Balances ModelBalances() {
    Balances balances;
    balances.accounts[CheckingAccount] = CheckingCents();
    balances.accounts[UnassignedAccount] = UnassignedMoney();
    balances.accounts[SavingsAccount(0)] = FreeSavingsCents();
    for (int j = 1; j <= MaxSavings; ++j)
        if (ReserveInUse(j)) balances.accounts[SavingsAccount(j)] = ReserveCents(j);
    for (int i = 1; i <= MaxItems; ++i) {
        if (!SlotInUse(i)) continue;
        const std::string account = EnvelopeAccount(i);
        balances.accounts[account] = EnvelopeOf(i);
        balances.arrears[account] = ArrearsOf(i);
        if (IsTimePayment(i)) balances.loans[account] = LoanBalanceOf(i);
    }
    return balances;
}

namespace {

// Whether the file's figures are the register's as they stood before its last action entry.
// An account missing on one side counts as 0; loans are compared as the file stores them.
bool SaveLostAfterLastEntry(const RegisterRead& read, const Balances& before,
                            const Balances& file) {
    if (read.entries.size() < 2) return false;
    const EntryKind kind = read.entries.back().kind;
    if (kind == EntryKind::Opening || kind == EntryKind::Adjustment) return false;
    const auto same = [](const std::map<std::string, Cents>& a,
                         const std::map<std::string, Cents>& b, bool as_stored) {
        std::set<std::string> accounts;
        for (const auto& [account, cents] : a) accounts.insert(account);
        for (const auto& [account, cents] : b) accounts.insert(account);
        for (const std::string& account : accounts) {
            const auto x = a.find(account);
            const auto y = b.find(account);
            const Cents left = x == a.end() ? 0 : x->second;
            const Cents right = y == b.end() ? 0 : y->second;
            if (as_stored ? ToStored(left) != ToStored(right) : left != right) return false;
        }
        return true;
    };
    return same(before.accounts, file.accounts, false) &&
           same(before.arrears, file.arrears, false) && same(before.loans, file.loans, true);
}

}  // namespace

Comparison CompareWithModel(const RegisterRead& read, const BudgetDay& day) {
    Comparison comparison;
    Entry entry = NewEntry(EntryKind::Adjustment, day, read.NextNumber(), "Adjustment to PURSFILE");
    const Balances file = ModelBalances();

    if (read.entries.empty()) {
        comparison.is_new = true;
        comparison.differences.push_back(
            "A new register begins with the budget as PURSFILE holds it.");
        entry.kind = EntryKind::Opening;
        entry.description = "Opening balances";
        Cents opening = 0;
        for (const auto& [account, balance] : file.accounts) {
            if (!IsRealBalanceAccount(account)) continue;
            entry.postings.push_back(Real(account, balance, balance));
            opening += balance;
        }
        entry.postings.push_back(Real("equity:opening", -opening));
        for (int i = 1; i <= MaxItems; ++i)
            if (SlotInUse(i)) entry.postings.push_back(EnvelopePosting(i, EnvelopeOf(i)));
        entry.postings.push_back(UnassignedPosting(UnassignedMoney()));
        for (int i = 1; i <= MaxItems; ++i)
            if (IsTimePayment(i)) comparison.exact_loans[i] = LoanBalanceOf(i);
        comparison.entry = entry;
        return comparison;
    }

    const Balances registered = LastBalances(read.entries);
    const Balances before =
        LastBalances(std::vector<Entry>(read.entries.begin(), read.entries.end() - 1));
    comparison.save_lost = SaveLostAfterLastEntry(read, before, file);
    Cents real_change = 0;
    std::set<std::string> accounts;
    for (const auto& [account, balance] : registered.accounts) accounts.insert(account);
    for (const auto& [account, balance] : file.accounts) accounts.insert(account);
    std::set<int> envelope_posted;

    // Loans first: an exact figure that still rounds to the file's single is kept.
    std::map<int, Cents> loan_changed;
    for (int i = 1; i <= MaxItems; ++i) {
        if (!IsTimePayment(i)) continue;
        const std::string account = EnvelopeAccount(i);
        const auto it = registered.loans.find(account);
        Cents in_file = ToCents(ItemAmounts[i][5]);
        // After a lost save the file's single is the balance before the last entry, whose
        // exact figure the register holds.
        if (const auto b = before.loans.find(account); comparison.save_lost &&
                                                       b != before.loans.end() &&
                                                       ToStored(b->second) == ItemAmounts[i][5])
            in_file = b->second;
        if (it != registered.loans.end() && ToStored(it->second) == ItemAmounts[i][5]) {
            comparison.exact_loans[i] = it->second;
        } else {
            comparison.exact_loans[i] = in_file;
            loan_changed[i] = in_file;
            if (it != registered.loans.end())
                comparison.differences.push_back(
                    Sentence("Balance of " + ItemCode[i], it->second, in_file));
        }
    }
    // Arrears pursprep worked out again describe an empty envelope.
    for (int i = 1; i <= MaxItems; ++i) {
        if (!SlotInUse(i)) continue;
        const std::string account = EnvelopeAccount(i);
        const auto it = registered.arrears.find(account);
        if (it != registered.arrears.end() && it->second == ArrearsOf(i)) continue;
        const Cents arrears = comparison.save_lost ? ArrearsOf(i) : EnvelopeOf(i) + ArrearsOf(i);
        comparison.new_arrears[i] = arrears;
        if (it != registered.arrears.end() && comparison.save_lost)
            comparison.differences.push_back(
                Sentence("Arrears of " + ItemCode[i], it->second, arrears));
        else if (it != registered.arrears.end())
            comparison.differences.push_back(
                "Arrears of " + ItemCode[i] + ": was " + FormatCents(it->second) + "; PURSFILE " +
                FormatCents(ArrearsOf(i)) + " if empty, so now " + FormatCents(arrears) + ".");
    }

    for (const std::string& account : accounts) {
        const auto r = registered.accounts.find(account);
        const auto f = file.accounts.find(account);
        const Cents was = r == registered.accounts.end() ? 0 : r->second;
        const Cents now = f == file.accounts.end() ? 0 : f->second;
        const int slot = SlotOfEnvelope(account);
        const bool item_news =
            slot != 0 && (comparison.new_arrears.count(slot) != 0 || loan_changed.count(slot) != 0);
        if (was == now && r != registered.accounts.end() && !item_news) continue;
        if (was == now && r == registered.accounts.end() && f == file.accounts.end()) continue;
        if (r == registered.accounts.end())
            comparison.differences.push_back("New in PURSFILE: " + AccountWords(account) + ", " +
                                             FormatCents(now) + ".");
        else if (was != now)
            comparison.differences.push_back(Sentence(AccountWords(account), was, now));
        if (slot != 0) {
            std::optional<Cents> arrears;
            if (const auto a = comparison.new_arrears.find(slot);
                a != comparison.new_arrears.end()) {
                arrears = a->second;
            } else if (!comparison.save_lost && r != registered.accounts.end()) {
                // pursprep moved money into or out of the envelope (a deleted item's money goes
                // to MISC): as with any move, the target stays and the arrears go with the money.
                arrears = ArrearsOf(slot) + (now - was);
                comparison.new_arrears[slot] = *arrears;
            }
            Posting p = EnvelopePosting(slot, now - was, arrears);
            if (const auto l = comparison.exact_loans.find(slot); l != comparison.exact_loans.end())
                p.loan = l->second;
            entry.postings.push_back(p);
            envelope_posted.insert(slot);
        } else if (IsRealBalanceAccount(account)) {
            entry.postings.push_back(Real(account, now - was, now));
            real_change += now - was;
        } else {
            Posting p;
            p.account = account;
            p.amount = now - was;
            p.is_virtual = true;
            p.balance = now;
            entry.postings.push_back(p);
        }
    }
    if (real_change != 0) entry.postings.push_back(Real("equity:adjustment", -real_change));
    if (!entry.postings.empty()) comparison.entry = entry;
    return comparison;
}

void ApplyComparison(const Comparison& comparison) {
    for (const auto& [slot, arrears] : comparison.new_arrears)
        ItemAmounts[slot][6] = ToStored(arrears);
    for (const auto& [slot, balance] : comparison.exact_loans)
        ExactLoanBalance[static_cast<size_t>(slot)] = balance;
}

}  // namespace purs::pursly
