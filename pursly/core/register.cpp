#include "pursly/core/register.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
constexpr std::string_view kVoidsTagLine = "    ; voids: ";
constexpr std::string_view kBankTagLine = "    ; bank: ";
// Where a header's status stands: after "2026-12-21 ".
constexpr size_t kStatusAt = 11;
constexpr const char* kSavingsPrefix = "assets:savings:";
constexpr const char* kLoanPrefix = "liabilities:loan:";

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
    // An empty code still needs a name, since "budget:" with nothing after it would be no account
    // of its own.
    return part.empty() ? "_" : part;
}

// The name under `prefix` of entry `index` among `count` codes: its code, with "_index" added
// when another code in use gives the same name (or the name is `reserved`).
template <typename InUse>
std::string UniqueName(const std::string& prefix, int index, int count, InUse in_use,
                       const std::string* codes, const std::string& reserved = "") {
    const std::string name = AccountPart(codes[index]);
    bool shared = name == reserved;
    // The test runs on the names after AccountPart, because different codes can become equal
    // there: "A B" in slot 3 and "A:B" in slot 7 both give "A_B". Each sees the other, so they
    // become "A_B_3" and "A_B_7". A name therefore depends on the other codes in use, and adding
    // or deleting an item can rename another one's account.
    for (int k = 1; k <= count && !shared; ++k)
        if (k != index && in_use(k) && AccountPart(codes[k]) == name) shared = true;
    return prefix + name + (shared ? "_" + std::to_string(index) : "");
}

std::string ItemName(int slot) {
    return UniqueName("", slot, MaxItems, SlotInUse, ItemCode.data(), "unassigned");
}

// Two signs of a note the tools would not keep as typed: ";" begins a comment in both, and
// hledger splits its payee from its note at "|". The journal carries them as their look-alikes
// (the fullwidth semicolon, the broken bar), which both tools keep, and reads them back as
// typed.
constexpr char32_t kJournalSemicolon = 0xFF1B;
constexpr char32_t kJournalBar = 0xA6;

// The description as the journal carries it: no control code, ";" and "|" as above, and in
// UTF-8, which the journal tools require; the screens and PURSFILE keep text in the PC's
// character set, whose codes 128..255 become their glyphs here.
std::string Description(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == ';' || c == '|')
            out += c == ';' ? "\xEF\xBC\x9B" : "\xC2\xA6";
        else
            out += Cp437ToUtf8(std::string(1, static_cast<unsigned char>(c) < 32 ? ',' : c));
    }
    return out;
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
        const int code = !sound                    ? -1
                         : ch == kJournalSemicolon ? ';'
                         : ch == kJournalBar       ? '|'
                                                   : UnicodeToCp437(ch);
        out += code < 0 ? '?' : static_cast<char>(code);
        k += sound ? length : 1;
    }
    return out;
}

// The postings start empty, and some callers replace the description or the kind afterwards.
Entry NewEntry(EntryKind kind, const BudgetDay& day, int number, std::string description) {
    Entry entry;
    entry.number = number;
    entry.date = day.Iso();
    entry.kind = kind;
    entry.description = std::move(description);
    return entry;
}

// A posting in real money. Income, expense and equity accounts are posted without a balance, so
// LastBalances does not follow them; checking and savings are posted with theirs.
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
    p.slot = slot;
    return p;
}

// A loan's account after the model's balance: what is owed, as a liability's negative balance.
Posting LoanPosting(int slot, Cents amount) {
    return Real(LoanAccount(slot), amount, -LoanBalanceOf(slot));
}

Posting UnassignedPosting(Cents amount) {
    Posting p;
    p.account = UnassignedAccount;
    p.amount = amount;
    p.is_virtual = true;
    p.balance = UnassignedMoney();
    return p;
}

// Account 0 is the free savings, the others are reserves; SavingsAccount makes the same
// distinction for the names.
Cents SavingsBalance(int account) {
    return account == 0 ? FreeSavingsCents() : ReserveCents(account);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Reads digits without a sign. Nine digits at most keep the value at 999999999 or less, which fits
// an int of 32 bits. On a wrong character `value` is left partly filled, so callers must look at
// the result first.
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
    for (const EntryKind kind :
         {EntryKind::Opening, EntryKind::Deposit, EntryKind::Payment, EntryKind::Move,
          EntryKind::Checking, EntryKind::Adjustment, EntryKind::Void})
        if (name == EntryKindName(kind)) return kind;
    return std::nullopt;
}

// Checks the shape, not the calendar: "2026-99-99" passes. The fixed width with leading zeros is
// what lets AppendEntry compare dates as plain strings.
bool IsDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t k = 0; k < 10; ++k)
        if (k != 4 && k != 7 && (text[k] < '0' || text[k] > '9')) return false;
    return true;
}

// "2026-12-21   Deposit  ; pursly: 12 deposit 7": the entry and its posting count.
bool ParseHeader(std::string_view line, Entry& entry, int& postings) {
    if (line.size() < 11 || !IsDate(line.substr(0, 10)) || line[10] != ' ') return false;
    const size_t tag = line.rfind(kTagStart);
    if (tag == std::string_view::npos || tag < kStatusAt) return false;
    entry.date = std::string(line.substr(0, 10));
    size_t description = kStatusAt;
    // The status and its blank, or (written before entries were cleared) the words at once:
    // no description of this program's begins with a blank or a status sign.
    const char status = line[kStatusAt];
    if ((status == ' ' || status == '*' || status == '!') && line[kStatusAt + 1] == ' ') {
        entry.cleared = status == '*';
        description = kStatusAt + 2;
        if (tag < description) return false;
    }
    if (line[description] == '(') {  // "2026-01-05   (1234) Payment RENT 1234"
        const size_t close = line.find(") ", description + 1);
        if (close == std::string_view::npos || close > tag) return false;
        entry.code = std::string(line.substr(description + 1, close - description - 1));
        description = close + 2;
    }
    entry.description = FromJournalText(line.substr(description, tag - description));
    std::string_view rest = line.substr(tag + kTagStart.size());
    const size_t first = rest.find(' ');
    const size_t second = first == std::string_view::npos ? first : rest.find(' ', first + 1);
    if (second == std::string_view::npos) return false;
    const auto kind = KindNamed(rest.substr(first + 1, second - first - 1));
    std::string_view count = rest.substr(second + 1);
    size_t digits = 0;
    while (digits < count.size() && !IsBlank(count[digits])) ++digits;
    if (!kind || !ParseInt(rest.substr(0, first), entry.number) ||
        !ParseInt(count.substr(0, digits), postings))
        return false;
    entry.kind = *kind;
    return true;
}

// An amount as JournalAmount writes it, "$-57.50", or "-$57.50" as the tools write it too; bare
// as a register begun before the symbol (bare is then set).
std::optional<Cents> ParseAmount(std::string_view text, bool& bare) {
    std::string figure(text);
    const size_t symbol = figure.find('$');
    if (symbol == 0 || (symbol == 1 && figure[0] == '-'))
        figure.erase(symbol, 1);
    else
        bare = true;
    return ParseCents(figure, kJournalLimit);
}

// "    (budget:RENT)      $125.00 = $250.00  ; arrears: 0.00, loan: 123.45, weekly: 31.25".
// The comment may carry words of the user's beside the tags, as the tools allow; a tab
// separates as two blanks.
bool ParsePosting(std::string_view line, Posting& posting, bool& bare) {
    if (line.empty() || !IsBlank(line.front())) return false;
    line = Trim(line);
    if (line.empty() || line.front() == ';') return false;
    if (const size_t comment = line.find(';'); comment != std::string_view::npos) {
        std::string_view tags = Trim(line.substr(comment + 1));
        line = Trim(line.substr(0, comment));
        while (!tags.empty()) {
            const size_t comma = tags.find(',');
            const std::string_view tag = Trim(tags.substr(0, comma));
            tags = comma == std::string_view::npos ? std::string_view{} : tags.substr(comma + 1);
            const size_t colon = tag.find(':');
            const std::string_view name = tag.substr(0, colon);
            if (colon != std::string_view::npos && name == "slot") {
                int slot = 0;
                if (!ParseInt(Trim(tag.substr(colon + 1)), slot)) return false;
                posting.slot = slot;
                continue;
            }
            if (colon == std::string_view::npos ||
                (name != "arrears" && name != "loan" && name != "weekly"))
                continue;
            const auto value = ParseCents(Trim(tag.substr(colon + 1)), kJournalLimit);
            if (!value) return false;
            (name == "arrears" ? posting.arrears
             : name == "loan"  ? posting.loan
                               : posting.weekly) = *value;
        }
    }
    size_t gap = line.find("  ");
    if (const size_t tab = line.find('\t'); tab < gap) gap = tab;
    if (gap == std::string_view::npos) return false;
    std::string_view account = line.substr(0, gap);
    if (account.size() > 2 && account.front() == '(' && account.back() == ')') {
        posting.is_virtual = true;
        account = account.substr(1, account.size() - 2);
    }
    posting.account = std::string(account);
    std::string_view amounts = Trim(line.substr(gap));
    if (const size_t equals = amounts.find('='); equals != std::string_view::npos) {
        const auto balance = ParseAmount(Trim(amounts.substr(equals + 1)), bare);
        if (!balance) return false;
        posting.balance = *balance;
        amounts = Trim(amounts.substr(0, equals));
    }
    const auto amount = ParseAmount(amounts, bare);
    if (!amount) return false;
    posting.amount = *amount;
    return !posting.account.empty();
}

bool IsRealBalanceAccount(const std::string& account);

// A last line without its line end is either whole (an editor that drops the last line end)
// or cut short by a killed append. This program writes every figure with its two decimals,
// asserts the balance of each posting to checking, savings or an envelope, and gives every
// envelope posting its arrears: a line that
// parses and lacks none of these is whole.
bool WholeLastPosting(std::string_view line, const Posting& posting) {
    line = Trim(line);
    const bool figure_last = line.size() >= 4 && line[line.size() - 3] == '.' &&
                             std::isdigit(static_cast<unsigned char>(line.back())) != 0 &&
                             std::isdigit(static_cast<unsigned char>(line[line.size() - 2])) != 0;
    if (!figure_last) return false;
    const bool envelope = posting.is_virtual && posting.account != UnassignedAccount;
    if ((posting.is_virtual || IsRealBalanceAccount(posting.account)) && !posting.balance)
        return false;
    return !(envelope && !posting.arrears);
}

// Gives, for example, "Checking: 100.00 in the register, 90.00 in PURSFILE."
std::string Sentence(const std::string& what, Cents registered, Cents in_file) {
    return what + ": " + FormatCents(registered) + " in the register, " + FormatCents(in_file) +
           " in PURSFILE.";
}

// The words for an account in a sentence: "Checking", "Envelope RENT", "Savings free", ...
std::string AccountWords(const std::string& account) {
    if (account == CheckingAccount) return "Checking";
    if (account == UnassignedAccount) return "Unassigned money";
    if (account.rfind("budget:", 0) == 0) return "Envelope " + account.substr(7);
    if (account.rfind(kSavingsPrefix, 0) == 0)
        return "Savings " + account.substr(std::string_view(kSavingsPrefix).size());
    return account;
}

// The household's words for an account whose figure pursprep changed: the item's or the
// reserve's code, never the journal's name.
std::string ChangeWords(const std::string& account) {
    if (account == CheckingAccount) return "The checking balance";
    if (account == UnassignedAccount) return "The unassigned money";
    if (account.rfind("budget:", 0) == 0) return account.substr(7) + "'s envelope";
    if (account == std::string(kSavingsPrefix) + "free") return "Free savings";
    if (account.rfind(kSavingsPrefix, 0) == 0)
        return "Reserve " + account.substr(std::string_view(kSavingsPrefix).size());
    return account;
}

// What pursprep did to a figure, in one sentence: "The checking balance went from 1000.00 to
// 2500.00 in PURSPREP."
std::string ChangeSentence(const std::string& what, Cents was, Cents now) {
    return what + " went from " + FormatCents(was) + " to " + FormatCents(now) + " in PURSPREP.";
}

// An item pursprep deleted: its envelope's money went to the last item (the closing MISC), as
// pursprep's delete gives it.
std::string DeletedSentence(const std::string& envelope_account, Cents was) {
    const std::string code = envelope_account.substr(7);
    if (was == 0) return code + " was deleted in PURSPREP.";
    const std::string to = SlotInUse(ItemCount) ? ItemCode[ItemCount] : "the last item";
    return code + " was deleted in PURSPREP; its " + FormatCents(was) + " went to " + to + ".";
}

// What a new register's opening entry records, a line each: checking and how the envelopes
// share it, the savings, each loan owed.
std::vector<std::string> OpeningSentences() {
    int envelopes = 0;
    for (int i = 1; i <= MaxItems; ++i) envelopes += SlotInUse(i) ? 1 : 0;
    Cents arrears = 0;
    for (int i = 1; i <= MaxItems; ++i) arrears += SlotInUse(i) ? ArrearsOf(i) : 0;
    std::vector<std::string> lines = {
        "The register begins with the budget as PURSFILE holds it:",
        "  checking " + FormatCents(CheckingCents()) + ": " + FormatCents(EnvelopesTotal()) +
            " in the " + std::to_string(envelopes) +
            (envelopes == 1 ? " envelope, " : " envelopes, ") + FormatCents(UnassignedMoney()) +
            " unassigned;",
        "  the envelopes' arrears " + FormatCents(arrears) +
            " in all, as PURSPREP worked them out;",
        "  savings " + FormatCents(ToCents(TotalSavings)) + ", of it " +
            FormatCents(FreeSavingsCents()) + " free savings."};
    for (int i = 1; i <= MaxItems; ++i)
        if (IsTimePayment(i))
            lines.push_back("  " + ItemCode[i] + " owes " + FormatCents(LoanBalanceOf(i)) + ".");
    return lines;
}

bool IsLoanAccount(const std::string& account) {
    return account.rfind(kLoanPrefix, 0) == 0;
}

bool IsRealBalanceAccount(const std::string& account) {
    return account == CheckingAccount || account.rfind(kSavingsPrefix, 0) == 0 ||
           IsLoanAccount(account);
}

// The slot whose envelope account this is, or 0.
int SlotOfEnvelope(const std::string& account) {
    // Names are built from the codes in use now. The envelope of an item that was deleted or
    // renamed since the register was written therefore gives 0, and CompareWithModel treats it as
    // an account without a slot.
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
        case EntryKind::Void:
            return "void";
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
    if (account == 0) return std::string(kSavingsPrefix) + "free";
    return UniqueName(kSavingsPrefix, account, MaxSavings, ReserveInUse, SavingsCode.data(),
                      "free");
}
std::string SavingsWords(int account) {
    return account == 0 ? "free savings" : "reserve " + SavingsCode[static_cast<size_t>(account)];
}
std::string LoanAccount(int slot) {
    return kLoanPrefix + ItemName(slot);
}

std::string FormatEntry(const Entry& entry) {
    const std::string code = entry.code.empty() ? "" : "(" + entry.code + ") ";
    // A blank in the status's place until the entry is cleared, so that clearing changes one
    // byte where it stands (MarkCleared).
    std::string text = entry.date + (entry.cleared ? " * " : "   ") + code +
                       Description(entry.description) + std::string(kTagStart) +
                       std::to_string(entry.number) + " " + EntryKindName(entry.kind) + " " +
                       std::to_string(entry.postings.size()) + "\n";
    if (entry.voids > 0) text += std::string(kVoidsTagLine) + std::to_string(entry.voids) + "\n";
    for (const std::string& id : entry.bank_ids) text += std::string(kBankTagLine) + id + "\n";
    for (const Posting& p : entry.postings) {
        std::string line = "    " + (p.is_virtual ? "(" + p.account + ")" : p.account);
        const std::string amount = JournalAmount(p.amount);
        const size_t width = 48;
        line += std::string(
            line.size() + 2 + amount.size() < width ? width - line.size() - amount.size() : 2, ' ');
        line += amount;
        if (p.balance) line += " = " + JournalAmount(*p.balance);
        // The slot first: every figure of the line then comes after it, so a line cut short
        // anywhere lacks a figure (see WholeLastPosting).
        std::string tags;
        const auto add = [&](const std::string& tag) { tags += (tags.empty() ? "" : ", ") + tag; };
        if (p.slot) add("slot: " + std::to_string(*p.slot));
        if (p.arrears) add("arrears: " + FormatCents(*p.arrears));
        if (p.loan) add("loan: " + FormatCents(*p.loan));
        if (p.weekly) add("weekly: " + FormatCents(*p.weekly));
        if (!tags.empty()) line += "  ; " + tags;
        text += line + "\n";
    }
    return text + "\n";
}

std::string JournalAmount(Cents amount) {
    return "$" + FormatCents(amount);
}

// Income is posted as negative and the money's destinations as positive, so the real postings add
// up to zero: 1000.00 of income with 100.00 to savings gives -1000.00, +900.00 to checking and
// +100.00 to savings. The envelope shares are virtual and stand outside that sum.
Entry DepositEntry(const DepositResult& result, const BudgetDay& day, int number) {
    Entry entry = NewEntry(EntryKind::Deposit, day, number,
                           result.second_in_week ? "Deposit, second this week" : "Deposit");
    for (int s = 1; s <= MaxIncome; ++s) {
        const Cents brought = result.income_by_source[static_cast<size_t>(s)];
        if (brought != 0) entry.postings.push_back(Real(IncomeAccount(s), -brought));
    }
    // Written even when the amount is zero, so that the entry records the balance of checking.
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

std::string CheckNumber(std::string_view note) {
    size_t at = 0;
    const auto lower = [&](size_t k) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(note[k])));
    };
    for (const std::string_view word : {"check", "chk", "ck", "no.", "no", "#"}) {
        bool matches = note.size() > word.size();
        for (size_t k = 0; matches && k < word.size(); ++k) matches = lower(k) == word[k];
        if (matches) {
            at = word.size();
            break;
        }
    }
    while (at < note.size() && (note[at] == ' ' || note[at] == '.' || note[at] == '#')) ++at;
    const std::string_view digits = note.substr(at);
    if (digits.empty() || digits.size() > 10) return "";
    for (const char c : digits)
        if (c < '0' || c > '9') return "";
    return std::string(digits);
}

Entry PaymentEntry(const PaymentResult& result, const std::string& note, const BudgetDay& day,
                   int number) {
    Entry entry = NewEntry(EntryKind::Payment, day, number,
                           "Payment " + ItemCode[result.slot] + (note.empty() ? "" : " " + note));
    entry.code = CheckNumber(note);
    entry.postings.push_back(Real(CheckingAccount, -result.amount, CheckingCents()));
    const std::string expense = ExpenseAccount(result.slot);
    if (result.loan.applies) {
        // The interest that fell due is spent whether paid or added to the balance; the loan
        // goes down by what it was before less what it is now; a payment beyond what was owed
        // is spent on the item.
        const LoanSplit& loan = result.loan;
        if (loan.interest_due != 0)
            entry.postings.push_back(Real(expense + ":interest", loan.interest_due));
        if (loan.escrow != 0) entry.postings.push_back(Real(expense + ":escrow", loan.escrow));
        entry.postings.push_back(
            LoanPosting(result.slot, loan.balance_before - loan.balance_after));
        if (loan.beyond_balance != 0) entry.postings.push_back(Real(expense, loan.beyond_balance));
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
    // The description in the household's words, as the screens say it; the postings name the
    // accounts.
    const std::string saved = SavingsWords(result.savings_account);
    entry.description = result.to_savings ? "Move " + words(result.from_slot) + " to " + saved
                                          : "Move " + saved + " to " + words(result.to_slot);
    entry.postings.push_back(Real(CheckingAccount, -signed_amount, CheckingCents()));
    entry.postings.push_back(Real(savings, signed_amount, SavingsBalance(result.savings_account)));
    envelope_or_unassigned(result.to_savings ? result.from_slot : result.to_slot, -signed_amount);
    return entry;
}

Entry CheckingEntry(const CheckingResult& result, const BudgetDay& day, int number) {
    Entry entry = NewEntry(EntryKind::Checking, day, number, "Checking agreed with the statement");
    entry.postings.push_back(Real(CheckingAccount, result.difference, CheckingCents()));
    entry.postings.push_back(Real("equity:adjustment", -result.difference));
    // The difference is booked to unassigned money, so the envelopes keep their figures while the
    // virtual money changes by as much as checking did.
    entry.postings.push_back(UnassignedPosting(result.difference));
    return entry;
}

namespace {

// Whether the end of the register (whole when from_start) holds no entry cut short: its last
// entry, from its header on, reads as sound.
bool EndsWithWholeEntry(std::string_view tail, bool from_start) {
    size_t header = std::string_view::npos;
    for (size_t at = tail.size(); at > 0; --at) {
        const bool line_start = at - 1 == 0 ? from_start : tail[at - 2] == '\n';
        if (line_start && std::isdigit(static_cast<unsigned char>(tail[at - 1])) != 0) {
            header = at - 1;
            break;
        }
    }
    if (header == std::string_view::npos) return true;
    return ParseRegister(std::string(tail.substr(header))).state == RegisterState::Sound;
}

}  // namespace

void AppendEntry(const std::string& path, const Entry& entry) {
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw FatalError(FileErrorMessage(errno));
    if (::fstat(fd, &before) != 0) {
        const int error = errno;
        ::close(fd);
        throw FatalError(FileErrorMessage(error));
    }
    // A write that fails half-way (a full disk) is taken back, so the register ends with its
    // last whole entry again and the offer to try again appends the entry once.
    bool written_into = false;
    auto fail = [&](int error) {
        if (written_into && ::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
        ::close(fd);
        throw FatalError(FileErrorMessage(error));
    };
    Entry written = entry;
    bool crlf = false;
    std::string separator;
    if (before.st_size > 0) {
        // The end of the register: enough for its last entry's header.
        const off_t from = before.st_size > 65536 ? before.st_size - 65536 : 0;
        std::string tail(static_cast<size_t>(before.st_size - from), '\0');
        if (::pread(fd, tail.data(), tail.size(), from) != static_cast<ssize_t>(tail.size()))
            fail(errno == 0 ? EIO : errno);
        // An entry after a line cut short would be read as part of it: a damaged end must be
        // set aside first (SetDamagedTailAside), never written over.
        if (!EndsWithWholeEntry(tail, from == 0)) {
            ::close(fd);
            throw FatalError("Register damaged");
        }
        // A blank line before the entry, whatever the last line is, in the file's line ends.
        crlf = tail.size() >= 2 && tail.compare(tail.size() - 2, 2, "\r\n") == 0;
        std::string_view end = tail;
        int line_ends = 0;
        while (line_ends < 2 && !end.empty() && end.back() == '\n') {
            end.remove_suffix(1);
            if (!end.empty() && end.back() == '\r') end.remove_suffix(1);
            ++line_ends;
            while (!end.empty() && IsBlank(end.back())) end.remove_suffix(1);
        }
        separator = std::string(static_cast<size_t>(2 - line_ends), '\n');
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
    // A register begun here opens with the commodity's format.
    const std::string head =
        before.st_size == 0 ? std::string(CommodityDirective) + "\n\n" : std::string();
    std::string text = head + separator + FormatEntry(written);
    if (crlf) {
        std::string lines;
        for (const char c : text) lines += c == '\n' ? "\r\n" : std::string(1, c);
        text = std::move(lines);
    }
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        written_into = true;
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) throw FatalError(FileErrorMessage(errno));
    if (!existed) SyncDirectoryOf(path);
}

// Clearing writes in place: the register is the household's books for decades, several MB, and
// a reconcile clears a few entries near its end each time; a one-byte change inside one entry,
// forced to the disk, is old or new at any stop (a byte is never torn), where a rewrite would
// copy the whole file each week. Several entries go in one write of the bytes from the first
// status to the last, read back unchanged but for the marks, so a stop leaves all or none, and
// a power cut at worst some of them, each whole. Only where that span is long (an entry left
// uncleared for years) or an entry has no room for its status is the file rewritten whole,
// with the atomic write: old or new either way.
constexpr size_t kLongestClearedSpan = 65536;

void MarkCleared(const std::string& path, const std::vector<int>& entry_numbers) {
    if (entry_numbers.empty()) return;
    std::string text = ReadRegisterText(path);
    const RegisterRead read = ParseRegister(text);
    std::set<int> wanted(entry_numbers.begin(), entry_numbers.end());
    std::set<int> header_lines;  // of the entries not cleared yet
    for (size_t k = 0; k < read.entries.size(); ++k) {
        if (wanted.erase(read.entries[k].number) == 0) continue;
        if (!read.entries[k].cleared) header_lines.insert(read.entry_lines[k][0]);
    }
    if (!wanted.empty()) throw FatalError("Register changed");
    std::vector<size_t> room, no_room;  // the offsets of their statuses
    int line = 1;
    for (size_t at = 0; at < text.size() && !header_lines.empty(); ++line) {
        if (header_lines.erase(line) != 0) {
            const char status = text[at + kStatusAt];
            (status == ' ' || status == '!' ? room : no_room).push_back(at + kStatusAt);
        }
        const size_t end = text.find('\n', at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    if (room.empty() && no_room.empty()) return;
    if (no_room.empty() && room.back() - room.front() < kLongestClearedSpan) {
        std::string span = text.substr(room.front(), room.back() - room.front() + 1);
        for (const size_t at : room) span[at - room.front()] = '*';
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) throw FatalError(FileErrorMessage(errno));
        const auto fail = [&](int error) {
            ::close(fd);
            throw FatalError(FileErrorMessage(error));
        };
        for (size_t done = 0; done < span.size();) {
            const ssize_t n = ::pwrite(fd, span.data() + done, span.size() - done,
                                       static_cast<off_t>(room.front() + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail(n < 0 ? errno : EIO);
            done += static_cast<size_t>(n);
        }
        if (::fdatasync(fd) != 0) fail(errno);
        if (::close(fd) != 0) throw FatalError(FileErrorMessage(errno));
        return;
    }
    for (const size_t at : room) text[at] = '*';
    for (auto at = no_room.rbegin(); at != no_room.rend(); ++at) text.insert(*at, "* ");
    // What a rewrite killed between its temporary file and the rename left goes first.
    RemoveLeftoverTemporaryFiles(path);
    WriteFileSafely(path, text);
}

int RegisterRead::NextNumber() const {
    return entries.empty() ? earlier.last_number + 1 : entries.back().number + 1;
}

std::string RegisterRead::FirstDate() const {
    if (earlier.count > 0) return earlier.first_date;
    return entries.empty() ? "" : entries.front().date;
}

namespace {

// A void's tag line, "    ; voids: 12", read into the number of the entry it reverses; a line
// cut short (no line end) gives none, as it may hold part of the number only.
void ReadVoidsTag(std::string_view line, bool ended, Entry& entry) {
    const std::string_view start = Trim(kVoidsTagLine);
    line = Trim(line);
    int number = 0;
    if (ended && line.substr(0, start.size()) == start &&
        ParseInt(Trim(line.substr(start.size())), number))
        entry.voids = number;
}

// A bank tag line of the entry's, "    ; bank: ID", read into its bank ids; a line cut short
// (no line end) gives none, as it may hold part of an id only.
void ReadBankTag(std::string_view line, bool ended, Entry& entry) {
    const std::string_view start = Trim(kBankTagLine);
    line = Trim(line);
    if (!ended || line.substr(0, start.size()) != start) return;
    const std::string_view id = Trim(line.substr(start.size()));
    if (!id.empty()) entry.bank_ids.emplace_back(id);
}

// A comment line as both tools read one: ";", "#" or "*" in its first column.
bool IsCommentLine(std::string_view line) {
    return !line.empty() && (line.front() == ';' || line.front() == '#' || line.front() == '*');
}

}  // namespace

// Any register the tools read: blank lines and comment lines anywhere (and the block between
// "comment" and "end comment"), comments inside an entry and after its figures, CRLF line ends,
// and one line end, or none, at the end of the file.
RegisterRead ParseRegister(const std::string& text) {
    RegisterRead read;
    read.state = RegisterState::Sound;
    struct Line {
        std::string_view text;
        size_t start = 0;
        bool ended = true;  // has its line end
    };
    std::vector<Line> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        const bool ended = end != std::string::npos;
        if (!ended) end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, at, ended});
        at = end + 1;
    }
    const auto ignored = [](std::string_view line) {
        return Trim(line).empty() || IsCommentLine(line);
    };
    size_t k = 0;
    while (k < lines.size()) {
        const std::string_view line = lines[k].text;
        // Compared with strings of their own: a literal compared inline becomes fragments of
        // it in the program, which spelling checks of the package take for words.
        static const std::string block_start = "comment", block_end = "end comment";
        if (Trim(line) == CommodityDirective) {
            ++k;
            continue;
        }
        if (Trim(line) == block_start) {
            while (k < lines.size() && Trim(lines[k].text) != block_end) ++k;
            ++k;
            continue;
        }
        if (ignored(line)) {
            ++k;
            continue;
        }
        const size_t first = k;
        Entry entry;
        int expected = 0;
        const bool pursly_header = ParseHeader(line, entry, expected) && lines[k].ended;
        bool sound = pursly_header;
        std::vector<int> entry_lines{static_cast<int>(k) + 1};
        ++k;
        while (k < lines.size() && !Trim(lines[k].text).empty() && IsBlank(lines[k].text[0])) {
            if (Trim(lines[k].text).front() == ';') {  // a comment inside the entry
                ReadVoidsTag(lines[k].text, lines[k].ended, entry);
                ReadBankTag(lines[k].text, lines[k].ended, entry);
                ++k;
                continue;
            }
            Posting posting;
            sound = sound && ParsePosting(lines[k].text, posting, read.bare_amounts);
            if (sound && !lines[k].ended) sound = WholeLastPosting(lines[k].text, posting);
            entry.postings.push_back(posting);
            entry_lines.push_back(static_cast<int>(k) + 1);
            ++k;
        }
        sound = sound && static_cast<int>(entry.postings.size()) == expected;
        if (!sound) {
            bool last = true;
            for (size_t rest = k; rest < lines.size() && last; ++rest)
                last = ignored(lines[rest].text) || !lines[rest].ended;
            // A killed append leaves a beginning of one of this program's entries: a line cut
            // short, or this program's header with fewer postings than it counts. A whole entry
            // of another kind at the end was written by hand, like any other change by hand.
            const bool cut_short = !lines.back().ended;
            const bool too_few =
                pursly_header && static_cast<int>(entry.postings.size()) < expected;
            read.state = last && (cut_short || too_few) ? RegisterState::DamagedTail
                                                        : RegisterState::Unreadable;
            read.problem_line = static_cast<int>(first) + 1;
            read.damaged_text = text.substr(lines[first].start);
            return read;
        }
        read.entries.push_back(std::move(entry));
        read.entry_lines.push_back(std::move(entry_lines));
    }
    return read;
}

RegisterRead ReadRegister(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        // A link whose file is gone is not a register yet to begin: a new one would be
        // written where the link points, or fail there. The user mends the link.
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            throw FatalError(path + DanglingLinkMessage);
        return RegisterRead{};
    }
    // A directory where the register belongs: the message the family gives for a directory in
    // a file's way when it writes, not the plain read's "File not found", which would send the
    // user looking for a file that is not missing at all. FIFOs, devices and oversized files
    // are refused by name in the read, as PURSFILE is.
    if (S_ISDIR(info.st_mode)) throw FatalError(FileErrorMessage(EISDIR));
    return ParseRegister(ReadRegisterText(path));
}

std::string ReadRegisterText(const std::string& path) {
    try {
        return ReadWholeFile(path.c_str(), LargestRegister);
    } catch (const FatalError& error) {
        if (std::string(error.what()) == path + " is too large")
            throw FatalError(path + OversizedRegisterMessage);
        throw;
    }
}

namespace {

// The length of the well-formed UTF-8 character at the start of text, or 0.
size_t Utf8Length(std::string_view text) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || text.size() < length) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((at(k) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((lead == 0xE0 && at(1) < 0xA0) || (lead == 0xED && at(1) >= 0xA0) ||
        (lead == 0xF0 && at(1) < 0x90) || (lead == 0xF4 && at(1) >= 0x90))
        return 0;
    return length;
}

}  // namespace

std::string CommentText(std::string_view line) {
    std::string text;
    for (size_t k = 0; k < line.size();) {
        const auto byte = static_cast<unsigned char>(line[k]);
        const size_t length = Utf8Length(line.substr(k));
        if (length == 0 || (byte < 0x20 && byte != '\t') || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
            ++k;
            continue;
        }
        text.append(line.substr(k, length));
        k += length;
    }
    return text;
}

void SetDamagedTailAside(const std::string& path, const RegisterRead& read) {
    if (read.state != RegisterState::DamagedTail) return;
    const std::string text = ReadRegisterText(path);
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
        if (!Trim(line).empty()) kept += "; damaged: " + CommentText(line) + "\n";
        tail = end == std::string_view::npos ? std::string_view{} : tail.substr(end + 1);
    }
    WriteFileSafely(path, kept + "\n");
}

namespace {

constexpr std::string_view kOldSavingsPrefix = "savings:";

// An old register's entry in today's accounts; loans holds each envelope account's loan as
// the entries so far left it, and is brought up to this entry.
Entry ConvertedEntry(const Entry& old, std::map<std::string, Cents>& loans) {
    Entry entry = old;
    for (Posting& p : entry.postings)
        if (p.account.rfind(kOldSavingsPrefix, 0) == 0)
            p.account = kSavingsPrefix + p.account.substr(8);
    if (entry.kind == EntryKind::Move) {
        std::string& words = entry.description;
        for (size_t at = words.find(kOldSavingsPrefix); at != std::string::npos;
             at = words.find(kOldSavingsPrefix, at + 1)) {
            if (at >= 7 && words.compare(at - 7, 7, "assets:") == 0) continue;
            words.insert(at, "assets:");
            at += 7;
        }
    }
    // The loan accounts this entry changes, in the order of their envelope postings.
    std::vector<Posting> changes;
    for (Posting& p : entry.postings) {
        if (!p.loan) continue;
        const Cents was = loans.count(p.account) != 0 ? loans[p.account] : 0;
        if (*p.loan != was || loans.count(p.account) == 0) {
            changes.push_back(Real(kLoanPrefix + p.account.substr(7), was - *p.loan, -*p.loan));
            loans[p.account] = *p.loan;
        }
        p.loan.reset();
    }
    if (changes.empty()) return entry;
    std::vector<Posting> postings;
    for (const Posting& p : entry.postings) {
        if (p.is_virtual) continue;
        postings.push_back(p);
    }
    for (const Posting& change : changes) {
        // What paid the loan down was posted as spent on the item; what else was spent there
        // (a payment beyond the balance) stays, and interest added to the balance is interest.
        const std::string item = change.account.substr(std::string_view(kLoanPrefix).size());
        auto spent = std::find_if(postings.begin(), postings.end(), [&](const Posting& p) {
            return entry.kind == EntryKind::Payment && p.account == "expenses:" + item;
        });
        if (spent != postings.end()) {
            // As a payment is written today: the interest that fell due, the escrow, the loan,
            // then what went beyond the balance owed.
            const Cents principal = spent->amount;
            const Cents rest = principal - change.amount;
            postings.erase(spent);
            const auto interest = std::find_if(
                postings.begin(), postings.end(),
                [&](const Posting& p) { return p.account == "expenses:" + item + ":interest"; });
            const bool added_to_balance = rest > 0 && principal == 0 && interest != postings.end();
            if (added_to_balance) interest->amount += rest;
            postings.push_back(change);
            if (rest != 0 && !added_to_balance) postings.push_back(Real("expenses:" + item, rest));
            continue;
        }
        // Elsewhere the loan came or changed with the budget: against equity.
        const std::string equity =
            entry.kind == EntryKind::Opening ? "equity:opening" : "equity:adjustment";
        const auto other = std::find_if(postings.begin(), postings.end(),
                                        [&](const Posting& p) { return p.account == equity; });
        if (other == postings.end())
            postings.push_back(Real(equity, -change.amount));
        else
            other->amount -= change.amount;
        postings.push_back(change);
    }
    // Real postings first, with equity last, then the virtual ones as they were.
    std::stable_partition(postings.begin(), postings.end(),
                          [](const Posting& p) { return p.account.rfind("equity:", 0) != 0; });
    for (const Posting& p : entry.postings)
        if (p.is_virtual) postings.push_back(p);
    entry.postings = std::move(postings);
    return entry;
}

}  // namespace

bool NeedsConversion(const RegisterRead& read) {
    return read.bare_amounts || HasOldAccounts(read);
}

bool HasOldAccounts(const RegisterRead& read) {
    for (const Entry& entry : read.entries)
        for (const Posting& p : entry.postings)
            if (p.loan || p.account.rfind(kOldSavingsPrefix, 0) == 0) return true;
    return false;
}

namespace {

// The user's own words in a posting line's comment, "" when there are none: the whole comment
// when it holds none of this program's tags, else what is left of it without them.
std::string UsersWords(std::string_view line) {
    const size_t semicolon = line.find(';');
    if (semicolon == std::string_view::npos) return "";
    std::string_view comment = Trim(line.substr(semicolon + 1));
    std::string words;
    bool tagged = false;
    for (std::string_view rest = comment; !rest.empty();) {
        const size_t comma = rest.find(',');
        const std::string_view part = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const std::string_view name = part.substr(0, part.find(':'));
        if (part.find(':') != std::string_view::npos &&
            (name == "slot" || name == "arrears" || name == "loan" || name == "weekly")) {
            tagged = true;
            continue;
        }
        if (!part.empty()) words += (words.empty() ? "" : ", ") + std::string(part);
    }
    return tagged ? words : std::string(comment);
}

// The converted entry's text (FormatEntry's, without its blank line) with the words the user
// wrote in its old posting lines' comments: each on the posting of the same account, after
// its tags, and one whose posting the conversion took away (a loan's principal once spent) as
// a comment line of the entry, so nothing of them is lost.
std::string WithUsersWords(const Entry& converted, const std::string& formatted, const Entry& old,
                           const std::vector<int>& old_lines,
                           const std::vector<std::string_view>& lines) {
    std::vector<std::string> words(converted.postings.size());
    std::vector<std::string> loose;
    for (size_t j = 0; j < old.postings.size(); ++j) {
        const size_t line = static_cast<size_t>(old_lines[j + 1]) - 1;
        std::string_view text = line < lines.size() ? lines[line] : std::string_view{};
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        std::string said = UsersWords(text);
        if (said.empty()) continue;
        std::string account = old.postings[j].account;
        if (account.rfind(kOldSavingsPrefix, 0) == 0) account = "assets:" + account;
        size_t i = 0;
        while (i < converted.postings.size() &&
               (converted.postings[i].account != account || !words[i].empty()))
            ++i;
        (i < words.size() ? words[i] : loose.emplace_back()) = std::move(said);
    }
    std::string out;
    size_t posting = 0;
    for (size_t at = 0; at < formatted.size();) {
        const size_t end = formatted.find('\n', at);
        std::string line = formatted.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;  // the blank line after the entry
        const bool is_posting = IsBlank(line.front());
        if (is_posting && posting < words.size() && !words[posting].empty())
            line += (line.find("  ; ") == std::string::npos ? "  ; " : ", ") + words[posting];
        posting += is_posting ? 1 : 0;
        out += line + "\n";
    }
    for (const std::string& said : loose) out += "    ; " + said + "\n";
    out.pop_back();
    return out;
}

}  // namespace

std::string ConvertedRegisterText(const std::string& text, const RegisterRead& read) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    const bool crlf = text.find("\r\n") != std::string::npos;
    // Line number (from 1) -> what takes its place: an entry's header its whole new text, its
    // postings nothing.
    std::map<int, std::string> replaced;
    std::map<std::string, Cents> loans;
    for (size_t k = 0; k < read.entries.size(); ++k) {
        const Entry converted = ConvertedEntry(read.entries[k], loans);
        // Without its blank line: the file's own stays.
        std::string entry = WithUsersWords(converted, FormatEntry(converted), read.entries[k],
                                           read.entry_lines[k], lines);
        if (crlf) {
            std::string lines_crlf;
            for (const char c : entry)
                lines_crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            entry = lines_crlf + "\r";
        }
        const std::vector<int>& at = read.entry_lines[k];
        replaced[at[0]] = entry;
        for (size_t j = 1; j < at.size(); ++j) replaced[at[j]] = "";
    }
    std::string converted;
    for (size_t k = 0; k < lines.size(); ++k) {
        const auto it = replaced.find(static_cast<int>(k) + 1);
        if (it != replaced.end() && it->second.empty()) continue;
        converted += it != replaced.end() ? std::string_view(it->second) : lines[k];
        if (k + 1 < lines.size()) converted += '\n';
    }
    // The commodity's format at the head, where pursly writes it into a register it begins.
    bool declared = false;
    for (const std::string_view line : lines)
        declared = declared || Trim(line.substr(0, line.find('\r'))) == CommodityDirective;
    if (!declared)
        converted = std::string(CommodityDirective) + (crlf ? "\r\n\r\n" : "\n\n") + converted;
    return converted;
}

std::string ConvertRegister(const std::string& path, const RegisterRead& read) {
    const std::string text = ReadRegisterText(path);
    const std::string converted = ConvertedRegisterText(text, read);
    const std::string dir_part =
        path.find('/') == std::string::npos ? "" : path.substr(0, path.rfind('/') + 1);
    std::string kept = dir_part + OldRegisterFileName;
    for (int n = 2;; ++n) {
        struct stat info {};
        if (::stat(kept.c_str(), &info) != 0) break;
        try {
            if (ReadWholeFile(kept.c_str(), LargestRegister) == text)
                break;  // a conversion stopped half-way
        } catch (const FatalError&) {
        }
        kept = dir_part + OldRegisterFileName + "." + std::to_string(n);
    }
    // What a conversion killed between its temporary file and the rename left goes first.
    RemoveLeftoverTemporaryFiles(kept);
    RemoveLeftoverTemporaryFiles(path);
    WriteFileSafely(kept, text);
    WriteFileSafely(path, converted);
    return kept.substr(dir_part.size());
}

namespace {

void NotePayment(const Entry& entry, std::map<std::string, std::pair<std::string, Cents>>& last,
                 std::map<int, std::pair<std::string, std::pair<std::string, Cents>>>& by_slot);

void MarkForeignNotes(const EarlierEntries& earlier, const std::vector<Entry>& entries) {
    ForeignPaymentNote = {};
    if (earlier.count == 0 && entries.empty()) return;
    // Envelope account -> the date and amount of its last payment; slot -> the account and
    // the date and amount of the last payment from it.
    std::map<std::string, std::pair<std::string, Cents>> last = earlier.last_payment;
    std::map<int, std::pair<std::string, std::pair<std::string, Cents>>> last_by_slot =
        earlier.last_payment_by_slot;
    for (const Entry& entry : entries) NotePayment(entry, last, last_by_slot);
    std::set<std::string> in_use;
    for (int slot = 1; slot <= MaxItems; ++slot)
        if (SlotInUse(slot)) in_use.insert(EnvelopeAccount(slot));
    for (int slot = 1; slot <= MaxItems; ++slot) {
        if (!SlotInUse(slot)) continue;
        const PaymentNote note = ParsePaymentNote(ItemNotes[slot][NewestNote]);
        if (!note.present) continue;
        auto found = last.find(EnvelopeAccount(slot));
        // An item renamed since its last payment: that payment was made from its slot under a
        // name no item has now.
        if (const auto renamed = last_by_slot.find(slot); found == last.end() &&
                                                          renamed != last_by_slot.end() &&
                                                          in_use.count(renamed->second.first) == 0)
            found = last.emplace(EnvelopeAccount(slot), renamed->second.second).first;
        if (found != last.end() && found->second.first.empty()) continue;
        if (found == last.end() || found->second != std::pair{note.date, note.amount})
            ForeignPaymentNote[static_cast<size_t>(slot)] = ItemNotes[slot][NewestNote];
    }
}

}  // namespace

void MarkForeignPaymentNotes(const std::vector<Entry>& entries) {
    MarkForeignNotes(EarlierEntries{}, entries);
}

void MarkForeignPaymentNotes(const RegisterRead& read) {
    MarkForeignNotes(read.earlier, read.entries);
}

std::optional<AssertionFault> CheckAssertions(const RegisterRead& read) {
    std::vector<size_t> order(read.entries.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return read.entries[a].date < read.entries[b].date;
    });
    std::map<std::string, Cents> running = read.earlier.sums;
    for (const size_t k : order) {
        const Entry& entry = read.entries[k];
        const std::vector<int>& lines = read.entry_lines[k];
        Cents real = 0;
        for (const Posting& p : entry.postings) real += p.is_virtual ? 0 : p.amount;
        if (real != 0)
            return AssertionFault{
                entry.number, lines[0],
                "Its postings do not balance: they leave " + FormatCents(real) + "."};
        for (size_t j = 0; j < entry.postings.size(); ++j) {
            const Posting& p = entry.postings[j];
            const Cents sum = running[p.account] += p.amount;
            if (!p.balance || *p.balance == sum) continue;
            const int line = lines[j + 1];
            return AssertionFault{entry.number, line,
                                  p.account + " is asserted as " + FormatCents(*p.balance) +
                                      "; its postings come to " + FormatCents(sum) + "."};
        }
    }
    return std::nullopt;
}

void NoteEntryInFile(int number) {
    ReservedInt2 = static_cast<std::int16_t>(number <= 0 ? 0 : (number - 1) % NumberCycle + 1);
}

std::optional<int> EntryFileHoldsBeyond(const RegisterRead& read) {
    if (ReservedInt2 <= 0 || ReservedInt2 > NumberCycle) return std::nullopt;
    const int last = read.NextNumber() - 1;
    const int in_register = last <= 0 ? 0 : (last - 1) % NumberCycle + 1;
    const int beyond = ((ReservedInt2 - in_register) % NumberCycle + NumberCycle) % NumberCycle;
    // Far ahead in the cycle is behind: the register holds entries the file has not seen.
    if (beyond == 0 || beyond > NumberCycle / 2) return std::nullopt;
    return last + beyond;
}

namespace {

void AddBalances(Balances& balances, const Entry& entry) {
    for (const Posting& p : entry.postings) {
        if (p.balance && IsLoanAccount(p.account))
            balances.loans[p.account] = -*p.balance;
        else if (p.balance)
            balances.accounts[p.account] = *p.balance;
        if (p.arrears) balances.arrears[p.account] = *p.arrears;
    }
}

// A payment's envelope postings as the last payment from each account and slot: its date (an
// entry written after a later one carries its own in the description, "... (for 2025-12-29)")
// and amount.
void NotePayment(const Entry& entry, std::map<std::string, std::pair<std::string, Cents>>& last,
                 std::map<int, std::pair<std::string, std::pair<std::string, Cents>>>& by_slot) {
    // A void gives money back to an envelope (a voided payment's): the payment before it,
    // whose note the item shows again, is not known here, so that item's note stands as it
    // is (an empty date), until its next payment.
    if (entry.kind == EntryKind::Void)
        for (const Posting& posting : entry.postings)
            if (posting.is_virtual && posting.amount > 0) last[posting.account] = {"", 0};
    if (entry.kind != EntryKind::Payment) return;
    std::string date = entry.date;
    const std::string_view description = entry.description;
    constexpr std::string_view kFor = " (for ";
    if (description.size() >= kFor.size() + 11 && description.back() == ')') {
        const std::string_view tail = description.substr(description.size() - kFor.size() - 11);
        if (tail.substr(0, kFor.size()) == kFor) date = std::string(tail.substr(kFor.size(), 10));
    }
    for (const Posting& posting : entry.postings) {
        if (!posting.is_virtual) continue;
        last[posting.account] = {date, -posting.amount};
        if (posting.slot) by_slot[*posting.slot] = {posting.account, {date, -posting.amount}};
    }
}

}  // namespace

Balances LastBalances(const std::vector<Entry>& entries) {
    Balances balances;
    for (const Entry& entry : entries) AddBalances(balances, entry);
    return balances;
}

Balances LastBalances(const RegisterRead& read, size_t count) {
    Balances balances = read.earlier.balances;
    for (size_t k = 0; k < count && k < read.entries.size(); ++k)
        AddBalances(balances, read.entries[k]);
    return balances;
}

void AddToEarlier(EarlierEntries& earlier, const Entry& entry) {
    if (earlier.count++ == 0) earlier.first_date = entry.date;
    earlier.last_number = entry.number;
    earlier.latest_date = std::max(earlier.latest_date, entry.date);
    AddBalances(earlier.balances, entry);
    for (const Posting& p : entry.postings) {
        earlier.sums[p.account] += p.amount;
        if (p.slot) earlier.slot_accounts[*p.slot] = p.account;
        if (p.slot) earlier.account_slots[p.account] = *p.slot;
        if (p.weekly) earlier.weekly[p.account] = *p.weekly;
    }
    NotePayment(entry, earlier.last_payment, earlier.last_payment_by_slot);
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
        if (IsTimePayment(i)) balances.loans[LoanAccount(i)] = LoanBalanceOf(i);
    }
    return balances;
}

namespace {

// Whether the file's figures are the register's as they stood before its last action entry.
// An account missing on one side counts as 0; loans are compared as the file stores them.
bool SaveLostAfterLastEntry(const RegisterRead& read, const Balances& before,
                            const Balances& file) {
    if (read.EntryCount() < 2 || read.entries.empty()) return false;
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

namespace {

// The envelope account each item slot was last written under.
std::map<int, std::string> EnvelopeAccountsBySlot(const RegisterRead& read) {
    std::map<int, std::string> accounts = read.earlier.slot_accounts;
    for (const Entry& entry : read.entries)
        for (const Posting& p : entry.postings)
            if (p.slot) accounts[*p.slot] = p.account;
    return accounts;
}

// An item renamed in pursprep keeps its slot: its envelope, arrears and loan go from the old
// account to the new one, in two postings of the adjustment, and the comparison then goes on
// as if the register had known the new name all along.
void RecordRenames(const RegisterRead& read, const Balances& file, Balances& registered,
                   Entry& entry, std::vector<std::string>& differences) {
    for (const auto& [slot, old_account] : EnvelopeAccountsBySlot(read)) {
        if (!SlotInUse(slot)) continue;
        const std::string account = EnvelopeAccount(slot);
        if (account == old_account || registered.accounts.count(account) != 0 ||
            file.accounts.count(old_account) != 0 || registered.accounts.count(old_account) == 0)
            continue;
        const Cents envelope = registered.accounts[old_account];
        Posting closed;
        closed.account = old_account;
        closed.amount = -envelope;
        closed.is_virtual = true;
        closed.balance = 0;
        closed.arrears = 0;
        Posting opened;
        opened.account = account;
        opened.amount = envelope;
        opened.is_virtual = true;
        opened.balance = envelope;
        opened.arrears =
            registered.arrears.count(old_account) != 0 ? registered.arrears[old_account] : Cents{0};
        opened.slot = slot;
        // The loan's account goes with it: what the old name owed, the new one owes.
        const std::string old_loan = kLoanPrefix + old_account.substr(7);
        const auto loan = registered.loans.find(old_loan);
        const bool has_loan = loan != registered.loans.end() && loan->second != 0;
        if (has_loan) {
            const Cents owed = loan->second;
            entry.postings.push_back(Real(old_loan, owed, 0));
            entry.postings.push_back(Real(LoanAccount(slot), -owed, -owed));
            registered.loans[LoanAccount(slot)] = owed;
            registered.loans[old_loan] = 0;
        }
        registered.accounts[account] = envelope;
        registered.accounts[old_account] = 0;
        registered.arrears[account] = *opened.arrears;
        registered.arrears[old_account] = 0;
        entry.postings.push_back(closed);
        entry.postings.push_back(opened);
        differences.push_back(old_account.substr(7) + " is now " + account.substr(7) + ": its " +
                              (has_loan ? "envelope, arrears and loan" : "envelope and arrears") +
                              " go with it.");
    }
}

}  // namespace

Comparison CompareWithModel(const RegisterRead& read, const BudgetDay& day) {
    Comparison comparison;
    Entry entry = NewEntry(EntryKind::Adjustment, day, read.NextNumber(), "Adjustment to PURSFILE");
    const Balances file = ModelBalances();

    if (read.EntryCount() == 0) {
        comparison.is_new = true;
        comparison.differences = OpeningSentences();
        entry.kind = EntryKind::Opening;
        entry.description = "Opening balances";
        Cents opening = 0;
        for (const auto& [account, balance] : file.accounts) {
            if (!IsRealBalanceAccount(account)) continue;
            entry.postings.push_back(Real(account, balance, balance));
            opening += balance;
        }
        for (int i = 1; i <= MaxItems; ++i) {
            if (!IsTimePayment(i)) continue;
            entry.postings.push_back(LoanPosting(i, -LoanBalanceOf(i)));
            opening -= LoanBalanceOf(i);
        }
        entry.postings.push_back(Real("equity:opening", -opening));
        for (int i = 1; i <= MaxItems; ++i) {
            if (!SlotInUse(i)) continue;
            entry.postings.push_back(EnvelopePosting(i, EnvelopeOf(i)));
            entry.postings.back().weekly = WeeklyOf(i);
        }
        entry.postings.push_back(UnassignedPosting(UnassignedMoney()));
        for (int i = 1; i <= MaxItems; ++i)
            if (IsTimePayment(i)) comparison.exact_loans[i] = LoanBalanceOf(i);
        comparison.entry = entry;
        return comparison;
    }

    Balances registered = LastBalances(read, read.entries.size());
    RecordRenames(read, file, registered, entry, comparison.differences);
    const Balances before = LastBalances(read, read.entries.empty() ? 0 : read.entries.size() - 1);
    comparison.save_lost = SaveLostAfterLastEntry(read, before, file);
    comparison.file_ahead = EntryFileHoldsBeyond(read);
    // Arrears the file holds as this program left them, not as pursprep worked them out.
    const bool own_arrears = comparison.save_lost || comparison.file_ahead.has_value();
    // Otherwise the differences are pursprep's doing, and the start-up tells them as what it
    // did; the figures stay for the check, which compares the two files whatever changed them.
    const bool by_pursprep = !own_arrears;
    comparison.figures = comparison.differences;  // the renames, told alike
    const auto tell = [&](const std::string& figure, const std::string& what_pursprep_did) {
        comparison.figures.push_back(figure);
        comparison.differences.push_back(by_pursprep ? what_pursprep_did : figure);
    };
    Cents real_change = 0;
    std::set<std::string> accounts;
    for (const auto& [account, balance] : registered.accounts) accounts.insert(account);
    for (const auto& [account, balance] : file.accounts) accounts.insert(account);
    std::set<int> envelope_posted;

    // Loans first: an exact figure that still rounds to the file's single is kept; a changed
    // one moves the loan's account to the file's figure.
    for (int i = 1; i <= MaxItems; ++i) {
        if (!IsTimePayment(i)) continue;
        const std::string account = LoanAccount(i);
        const auto it = registered.loans.find(account);
        Cents in_file = ToCents(ItemAmounts[i][AmountBalance]);
        // After a lost save the file's single is the balance before the last entry, whose
        // exact figure the register holds.
        if (const auto b = before.loans.find(account);
            comparison.save_lost && b != before.loans.end() &&
            ToStored(b->second) == ItemAmounts[i][AmountBalance])
            in_file = b->second;
        if (it != registered.loans.end() && ToStored(it->second) == ItemAmounts[i][AmountBalance]) {
            comparison.exact_loans[i] = it->second;
        } else {
            comparison.exact_loans[i] = in_file;
            const Cents was = it == registered.loans.end() ? 0 : it->second;
            entry.postings.push_back(Real(account, was - in_file, -in_file));
            real_change += was - in_file;
            if (it != registered.loans.end())
                tell(Sentence("Balance of " + ItemCode[i], it->second, in_file),
                     ChangeSentence(ItemCode[i] + "'s loan balance", it->second, in_file));
        }
    }
    // A loan the file no longer has (its item deleted or no longer a time-payment) is closed.
    for (const auto& [account, was] : registered.loans) {
        if (file.loans.count(account) != 0 || was == 0) continue;
        entry.postings.push_back(Real(account, was, 0));
        real_change += was;
        const std::string code = account.substr(std::string_view(kLoanPrefix).size());
        tell(Sentence("Balance of " + code, was, 0),
             code + " is no longer a loan in PURSPREP: its balance of " + FormatCents(was) +
                 " is closed.");
    }
    // Arrears the register holds for an envelope that PURSFILE no longer has (its item is gone)
    // are closed at 0 by the adjustment.
    std::set<std::string> arrears_closed;
    for (const auto& [account, arrears] : registered.arrears)
        if (arrears != 0 && file.arrears.count(account) == 0) arrears_closed.insert(account);
    // Arrears pursprep worked out again describe an empty envelope.
    for (int i = 1; i <= MaxItems; ++i) {
        if (!SlotInUse(i)) continue;
        const std::string account = EnvelopeAccount(i);
        const auto it = registered.arrears.find(account);
        if (it != registered.arrears.end() && it->second == ArrearsOf(i)) continue;
        const Cents arrears = own_arrears ? ArrearsOf(i) : EnvelopeOf(i) + ArrearsOf(i);
        comparison.new_arrears[i] = arrears;
        if (it == registered.arrears.end()) continue;
        if (own_arrears) {
            const std::string figure = Sentence("Arrears of " + ItemCode[i], it->second, arrears);
            tell(figure, figure);
        } else {
            tell("Arrears of " + ItemCode[i] + ": was " + FormatCents(it->second) + "; PURSFILE " +
                     FormatCents(ArrearsOf(i)) + " if empty, so now " + FormatCents(arrears) + ".",
                 "PURSPREP worked out " + ItemCode[i] +
                     "'s arrears again: " + FormatCents(arrears) + ", its envelope counted.");
        }
    }
    // An item pursprep moved to another slot (an add makes room in the list) keeps its account;
    // the adjustment records the slot it is in now, so the move is told once.
    std::map<std::string, int> last_slot = read.earlier.account_slots;
    for (const Entry& e : read.entries)
        for (const Posting& p : e.postings)
            if (p.slot) last_slot[p.account] = *p.slot;
    std::set<int> moved;
    for (int i = 1; i <= MaxItems && by_pursprep; ++i) {
        if (!SlotInUse(i)) continue;
        const auto it = last_slot.find(EnvelopeAccount(i));
        if (it == last_slot.end() || it->second == i) continue;
        moved.insert(i);
        const std::string from = std::to_string(it->second), to = std::to_string(i);
        tell("Envelope " + ItemCode[i] + ": item " + from + " in the register, item " + to +
                 " in PURSFILE.",
             ItemCode[i] + " moved from item " + from + " to item " + to + " in PURSPREP.");
    }
    // A weekly amount pursprep changed (a payment or how often it falls due revised), where the
    // register knows the one before; the adjustment records the new one.
    std::map<std::string, Cents> last_weekly = read.earlier.weekly;
    for (const Entry& e : read.entries)
        for (const Posting& p : e.postings)
            if (p.weekly) last_weekly[p.account] = *p.weekly;
    std::set<int> new_weekly;
    for (int i = 1; i <= MaxItems; ++i) {
        if (!SlotInUse(i)) continue;
        const auto it = last_weekly.find(EnvelopeAccount(i));
        if (it == last_weekly.end() || it->second == WeeklyOf(i)) continue;
        new_weekly.insert(i);
        tell(Sentence("Weekly amount of " + ItemCode[i], it->second, WeeklyOf(i)),
             ChangeSentence(ItemCode[i] + "'s weekly amount", it->second, WeeklyOf(i)));
    }

    for (const std::string& account : accounts) {
        const auto r = registered.accounts.find(account);
        const auto f = file.accounts.find(account);
        const Cents was = r == registered.accounts.end() ? 0 : r->second;
        const Cents now = f == file.accounts.end() ? 0 : f->second;
        const int slot = SlotOfEnvelope(account);
        const bool item_news = arrears_closed.count(account) != 0 ||
                               (slot != 0 && comparison.new_arrears.count(slot) != 0);
        if (was == now && r != registered.accounts.end() && !item_news) continue;
        if (was == now && r == registered.accounts.end() && f == file.accounts.end()) continue;
        const std::string figure = Sentence(AccountWords(account), was, now);
        if (r == registered.accounts.end())
            tell("New in PURSFILE: " + AccountWords(account) + ", " + FormatCents(now) + ".",
                 slot != 0
                     ? ItemCode[slot] + " was added in PURSPREP as item " + std::to_string(slot) +
                           ", its envelope at " + FormatCents(now) + "."
                     : ChangeWords(account) + " was added in PURSPREP with " + FormatCents(now) +
                           ".");
        else if (f == file.accounts.end() && account.rfind("budget:", 0) == 0)
            tell(figure, DeletedSentence(account, was));
        else if (was != now)
            tell(figure, ChangeSentence(ChangeWords(account), was, now));
        if (slot != 0) {
            std::optional<Cents> arrears;
            if (const auto a = comparison.new_arrears.find(slot);
                a != comparison.new_arrears.end()) {
                arrears = a->second;
            } else if (!own_arrears && r != registered.accounts.end()) {
                // pursprep moved money into or out of the envelope (a deleted item's money goes
                // to MISC): as with any move, the target stays and the arrears go with the money.
                arrears = ArrearsOf(slot) + (now - was);
                comparison.new_arrears[slot] = *arrears;
            }
            entry.postings.push_back(EnvelopePosting(slot, now - was, arrears));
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
            if (arrears_closed.count(account) != 0) p.arrears = 0;
            entry.postings.push_back(p);
        }
    }
    for (const std::set<int>* slots : {&moved, &new_weekly})
        for (const int i : *slots)
            if (envelope_posted.insert(i).second) entry.postings.push_back(EnvelopePosting(i, 0));
    for (Posting& p : entry.postings)
        if (p.slot && SlotInUse(*p.slot)) p.weekly = WeeklyOf(*p.slot);
    if (real_change != 0) entry.postings.push_back(Real("equity:adjustment", -real_change));
    if (!entry.postings.empty()) comparison.entry = entry;
    return comparison;
}

void ApplyComparison(const Comparison& comparison) {
    for (const auto& [slot, arrears] : comparison.new_arrears)
        ItemAmounts[slot][AmountArrears] = ToStored(arrears);
    for (const auto& [slot, balance] : comparison.exact_loans)
        ExactLoanBalance[static_cast<size_t>(slot)] = balance;
}

std::string PcText(std::string_view utf8) {
    return FromJournalText(utf8);
}

std::string BankIdText(std::string_view id) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || std::string_view("-._/+:").find(c) != std::string_view::npos) {
            text += c;
        } else {
            text += '%';
            text += Hex[u >> 4];
            text += Hex[u & 0xF];
        }
    }
    return text;
}

void AddBankIds(const std::string& path, const std::string& text, const RegisterRead& read,
                const std::map<int, std::string>& ids) {
    if (ids.empty()) return;
    // The header line of each entry to tag, by its line number.
    std::map<int, const std::string*> after;
    for (size_t e = 0; e < read.entries.size(); ++e) {
        const auto id = ids.find(read.entries[e].number);
        if (id != ids.end()) after[read.entry_lines[e].front()] = &id->second;
    }
    std::string tagged;
    tagged.reserve(text.size() + ids.size() * 40);
    int line = 1;
    for (size_t at = 0; at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        tagged.append(text, at, end - at);
        // The tag line ends as the header does, so a file of CRLF lines keeps them.
        if (const auto tag = after.find(line); tag != after.end())
            tagged += std::string(kBankTagLine) + *tag->second +
                      (end >= at + 2 && text[end - 2] == '\r' ? "\r\n" : "\n");
        at = end;
    }
    WriteFileSafely(path, tagged);
}

}  // namespace purs::pursly
