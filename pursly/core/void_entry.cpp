#include "pursly/core/void_entry.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "store/item_figures.h"

namespace purs::pursly {

namespace {

constexpr const char* kLoanPrefix = "liabilities:loan:";
constexpr const char* kIncomePrefix = "income:";

bool StartsWith(const std::string& text, const char* start) {
    return text.rfind(start, 0) == 0;
}

// The model's figure behind each account an entry posted to.
enum class Figure { None, Checking, Unassigned, Envelope, Savings, Loan, Income };
struct Target {
    Figure figure = Figure::None;
    int index = 0;  // the slot, the savings account or the income source
};

// The item of an envelope posting: the slot it names, which outlives a rename in pursprep (the
// void then gives the money back to the item under its name of today), else the item in use
// whose envelope the account is.
int SlotOfEnvelope(const Posting& p) {
    if (p.slot && SlotInUse(*p.slot)) return *p.slot;
    for (int i = 1; i <= MaxItems; ++i)
        if (SlotInUse(i) && EnvelopeAccount(i) == p.account) return i;
    return 0;
}

// The target of a posting; Figure::None with index -1 for a figure the model no longer has.
Target TargetOf(const Posting& p) {
    if (p.account == CheckingAccount) return {Figure::Checking, 0};
    if (p.account == UnassignedAccount) return {Figure::Unassigned, 0};
    if (p.is_virtual) {
        const int slot = SlotOfEnvelope(p);
        return slot == 0 ? Target{Figure::None, -1} : Target{Figure::Envelope, slot};
    }
    if (p.account == SavingsAccount(0)) return {Figure::Savings, 0};
    for (int j = 1; j <= MaxSavings; ++j)
        if (ReserveInUse(j) && SavingsAccount(j) == p.account) return {Figure::Savings, j};
    if (StartsWith(p.account, "assets:")) return {Figure::None, -1};
    if (StartsWith(p.account, kLoanPrefix)) {
        for (int i = 1; i <= MaxItems; ++i)
            if (IsTimePayment(i) && LoanAccount(i) == p.account) return {Figure::Loan, i};
        return {Figure::None, -1};
    }
    if (StartsWith(p.account, kIncomePrefix))
        for (int s = 1; s <= MaxIncome; ++s)
            if (IncomeInUse(s) && IncomeAccount(s) == p.account) return {Figure::Income, s};
    return {};
}

Cents SavingsOf(int account) {
    return account == 0 ? FreeSavingsCents() : ReserveCents(account);
}

// The part of an account's name after its last ":".
std::string NamePart(const std::string& account) {
    return account.substr(account.rfind(':') + 1);
}

// The arrears the register held for the account before entries[index].
std::optional<Cents> ArrearsBefore(const std::vector<Entry>& entries, size_t index,
                                   const std::string& account) {
    for (size_t k = index; k > 0; --k)
        for (const Posting& p : entries[k - 1].postings)
            if (p.account == account && p.arrears) return p.arrears;
    return std::nullopt;
}

std::string WeekOf(const std::string& iso) {
    if (iso.size() != 10) return "";
    return BudgetWeekKey(MakeBudgetDay(std::atoi(iso.substr(0, 4).c_str()),
                                       std::atoi(iso.substr(5, 2).c_str()),
                                       std::atoi(iso.substr(8, 2).c_str())));
}

// The date and amount of the payment, as its item's notes keep them.
int NoteIndexOf(int slot, const Entry& entry, Cents amount) {
    std::string date = entry.date;
    // An entry written under a later date keeps its own in its words: "... (for 2026-01-05)".
    if (const size_t at = entry.description.rfind(" (for ");
        at != std::string::npos && at + 17 <= entry.description.size())
        date = entry.description.substr(at + 6, 10);
    for (int n = NewestNote; n <= NotesPerItem; ++n) {
        const PaymentNote note = ParsePaymentNote(ItemNotes[slot][n]);
        if (note.present && note.date == date && note.amount == amount) return n;
    }
    return 0;
}

// The words of what the entry was: "payment of 57.50 from FOOD", "deposit of 1200.00", "move
// of 10.00 from MISC to FOOD".
std::string EntryWords(const Entry& entry) {
    Cents amount = 0;
    std::string from, to;
    for (const Posting& p : entry.postings) {
        const Target target = TargetOf(p);
        const bool end = p.is_virtual || target.figure == Figure::Savings ||
                         StartsWith(p.account, "assets:savings:");
        std::string words = p.account == UnassignedAccount ? "unassigned"
                            : target.figure == Figure::Envelope
                                ? ItemCode[static_cast<size_t>(target.index)]
                            : target.figure == Figure::Savings ? SavingsWords(target.index)
                                                               : NamePart(p.account);
        if (entry.kind == EntryKind::Payment && p.is_virtual) {
            amount = -p.amount;
            from = words;
        }
        if (entry.kind == EntryKind::Deposit && StartsWith(p.account, kIncomePrefix))
            amount -= p.amount;
        if (entry.kind == EntryKind::Move && end) {
            (p.amount < 0 ? from : to) = words;
            amount = std::llabs(p.amount);
        }
    }
    const std::string figure = FormatCents(amount);
    switch (entry.kind) {
        case EntryKind::Payment:
            return "payment of " + figure + " from " + from;
        case EntryKind::Deposit:
            return "deposit of " + figure;
        case EntryKind::Move:
            return "move of " + figure + " from " + from + " to " + to;
        default:
            return EntryKindName(entry.kind);
    }
}

std::string Capitalised(std::string words) {
    if (!words.empty() && words[0] >= 'a' && words[0] <= 'z')
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    return words;
}

VoidPlan Refused(std::string reason) {
    VoidPlan plan;
    plan.refusal = std::move(reason);
    return plan;
}

// A later entry worked out from this one: a later change of the same loan, or a later deposit
// of the same budget week (a second deposit, which gave the envelopes nothing).
std::string LaterDependent(const std::vector<Entry>& entries, size_t index,
                           const std::set<int>& voided) {
    const Entry& entry = entries[index];
    std::set<std::string> loans;
    for (const Posting& p : entry.postings)
        if (StartsWith(p.account, kLoanPrefix)) loans.insert(p.account);
    const std::string week = WeekOf(entry.date);
    for (size_t k = index + 1; k < entries.size(); ++k) {
        const Entry& later = entries[k];
        if (later.kind == EntryKind::Void || voided.count(later.number) != 0) continue;
        for (const Posting& p : later.postings) {
            if (loans.count(p.account) == 0) continue;
            const std::string item = NamePart(p.account);
            const std::string no = "No. " + std::to_string(later.number);
            if (later.kind == EntryKind::Payment)
                return item + "'s later payment " + no + " depends on it: void that first.";
            return item + "'s balance changed after it, in " + no + ": it cannot be voided.";
        }
        if (entry.kind == EntryKind::Deposit && later.kind == EntryKind::Deposit &&
            WeekOf(later.date) == week)
            return "Deposit No. " + std::to_string(later.number) +
                   " of the same week depends on it: void that first.";
    }
    return "";
}

}  // namespace

VoidPlan PlanVoid(const std::vector<Entry>& entries, size_t index) {
    const Entry& entry = entries.at(index);
    switch (entry.kind) {
        case EntryKind::Void:
            return Refused("A void cannot be voided: record the entry again instead.");
        case EntryKind::Opening:
            return Refused("The opening entry is PURSPREP's budget: it cannot be voided.");
        case EntryKind::Adjustment:
            return Refused("An adjustment is PURSPREP's change: it cannot be voided.");
        // Taking a statement's balance is an adjustment of checking to the bank's figure: the
        // way to mend it is the next statement, taken at Checking.
        case EntryKind::Checking:
            return Refused("A statement is not voided: take the next one at Checking.");
        default:
            break;
    }
    std::set<int> voided;
    for (const Entry& other : entries)
        if (other.kind == EntryKind::Void && other.voids > 0) voided.insert(other.voids);
    for (const Entry& other : entries)
        if (other.kind == EntryKind::Void && other.voids == entry.number)
            return Refused("No. " + std::to_string(entry.number) + " is voided already, by No. " +
                           std::to_string(other.number) + ".");
    if (std::string later = LaterDependent(entries, index, voided); !later.empty())
        return Refused(later);

    VoidPlan plan;
    for (const Posting& p : entry.postings) {
        const Target target = TargetOf(p);
        const Cents back = -p.amount;
        if (target.index < 0)
            return Refused(NamePart(p.account) +
                           " is no longer in the budget: the entry cannot be put back.");
        switch (target.figure) {
            case Figure::Checking:
                plan.checking += back;
                break;
            case Figure::Envelope: {
                plan.envelopes[target.index] += back;
                const auto before = ArrearsBefore(entries, index, p.account);
                if (p.arrears && before) plan.arrears[target.index] -= *p.arrears - *before;
                break;
            }
            case Figure::Savings:
                plan.savings[target.index] += back;
                break;
            case Figure::Loan:
                // The liability's posting is what was paid off; the void owes it again.
                plan.loans[target.index] = LoanBalanceOf(target.index) + p.amount;
                break;
            case Figure::Income:
                plan.deposited[target.index] += p.amount;
                break;
            default:
                break;
        }
    }

    // Each figure as it will stand, within what PURSFILE holds; a savings account not below 0.
    const auto fits = [](Cents cents) { return HoldsExactly(cents); };
    bool all_fit =
        fits(CheckingCents() + plan.checking) && fits(ToCents(CheckingAux) + plan.checking);
    if (plan.checking != 0)
        plan.puts_back.push_back(
            {"Checking", plan.checking, CheckingCents() + plan.checking, std::nullopt});
    for (const auto& [slot, change] : plan.envelopes) {
        const Cents arrears = ArrearsOf(slot) + (plan.arrears.count(slot) ? plan.arrears[slot] : 0);
        all_fit = all_fit && fits(EnvelopeOf(slot) + change) && fits(arrears);
        plan.puts_back.push_back({"Envelope " + ItemCode[static_cast<size_t>(slot)], change,
                                  EnvelopeOf(slot) + change, arrears});
    }
    for (const auto& [account, change] : plan.savings) {
        const Cents after = SavingsOf(account) + change;
        if (after < 0)
            return Refused(Capitalised(SavingsWords(account)) + " holds " +
                           FormatCents(SavingsOf(account)) + ", less than the " +
                           FormatCents(-change) + " to take back.");
        all_fit = all_fit && fits(after) && fits(ToCents(TotalSavings) + change);
        plan.puts_back.push_back({Capitalised(SavingsWords(account)), change, after, std::nullopt});
    }
    for (const auto& [slot, owed] : plan.loans)
        plan.puts_back.push_back({ItemCode[static_cast<size_t>(slot)] + " balance owed",
                                  owed - LoanBalanceOf(slot), owed, std::nullopt});
    if (!all_fit) return Refused("The void would leave a figure beyond what PURSFILE holds.");

    // What each source brought this week, and which week had the last deposit, for a deposit of
    // the week PURSFILE remembers: a week whose only deposit is voided has none again.
    if (entry.kind == EntryKind::Deposit) {
        const std::string week = WeekOf(entry.date);
        if (ReservedText != week) {
            plan.deposited.clear();
        } else {
            std::string last_week;
            bool earlier_this_week = false;
            for (size_t k = 0; k < index; ++k) {
                const Entry& other = entries[k];
                if (other.kind != EntryKind::Deposit || voided.count(other.number) != 0) continue;
                last_week = WeekOf(other.date);
                earlier_this_week = earlier_this_week || last_week == week;
            }
            if (!earlier_this_week) plan.deposit_week = last_week.empty() ? "0" : last_week;
        }
    } else {
        plan.deposited.clear();
    }
    // The payment's note goes from its item's last three, so the sheet and this week's bills
    // show the payments that stand.
    if (entry.kind == EntryKind::Payment) {
        for (const auto& [slot, change] : plan.envelopes) {
            const int n = NoteIndexOf(slot, entry, change);
            if (n == 0) continue;
            plan.note_slot = slot;
            plan.note_index = n;
        }
    }
    const std::string words = EntryWords(entry);
    plan.question = "Void the " + words + " on " + ScreenDate(entry.date) + "?";
    plan.description = "Void of No. " + std::to_string(entry.number) + ": " + words;
    return plan;
}

Entry ApplyVoid(const VoidPlan& plan, const Entry& voided, const BudgetDay& day, int number) {
    CheckingBalance = ToStored(CheckingCents() + plan.checking);
    CheckingAux = ToStored(ToCents(CheckingAux) + plan.checking);
    for (const auto& [slot, change] : plan.envelopes)
        ItemAmounts[slot][AmountEnvelope] = ToStored(EnvelopeOf(slot) + change);
    for (const auto& [slot, change] : plan.arrears)
        ItemAmounts[slot][AmountArrears] = ToStored(ArrearsOf(slot) + change);
    for (const auto& [account, change] : plan.savings) {
        TotalSavings = ToStored(ToCents(TotalSavings) + change);
        if (account > 0) SavingsAmount[account] = ToStored(ReserveCents(account) + change);
    }
    if (!plan.savings.empty()) AddUpSavingsTotals();
    for (const auto& [slot, owed] : plan.loans) {
        ItemAmounts[slot][AmountBalance] = ToStored(owed);
        ExactLoanBalance[static_cast<size_t>(slot)] = owed;
    }
    for (const auto& [source, change] : plan.deposited) {
        const Cents brought = ToCents(IncomeAmounts[source][IncomeDeposited]) + change;
        IncomeAmounts[source][IncomeDeposited] = ToStored(brought < 0 ? 0 : brought);
    }
    if (plan.deposit_week) ReservedText = *plan.deposit_week;
    if (plan.note_slot != 0) {
        auto& notes = ItemNotes[plan.note_slot];
        for (int n = plan.note_index; n < NotesPerItem; ++n) notes[n] = notes[n + 1];
        notes[NotesPerItem] = "";
    }

    Entry entry;
    entry.number = number;
    entry.date = day.Iso();
    entry.kind = EntryKind::Void;
    entry.description = plan.description;
    entry.voids = voided.number;
    // Each account's balance is asserted once, on its last posting, as the model now holds it.
    std::set<std::string> asserted;
    std::vector<Posting> postings;
    for (auto p = voided.postings.rbegin(); p != voided.postings.rend(); ++p) {
        Posting q;
        const Target target = TargetOf(*p);
        q.account = target.figure == Figure::Envelope ? EnvelopeAccount(target.index) : p->account;
        q.amount = -p->amount;
        q.is_virtual = p->is_virtual;
        const bool first_seen = asserted.insert(p->account).second;
        if (first_seen && p->balance) {
            switch (target.figure) {
                case Figure::Checking:
                    q.balance = CheckingCents();
                    break;
                case Figure::Unassigned:
                    q.balance = UnassignedMoney();
                    break;
                case Figure::Envelope:
                    q.balance = EnvelopeOf(target.index);
                    q.arrears = ArrearsOf(target.index);
                    q.slot = target.index;
                    break;
                case Figure::Savings:
                    q.balance = SavingsOf(target.index);
                    break;
                case Figure::Loan:
                    q.balance = -LoanBalanceOf(target.index);
                    break;
                default:
                    break;
            }
        }
        postings.push_back(std::move(q));
    }
    entry.postings.assign(postings.rbegin(), postings.rend());
    return entry;
}

}  // namespace purs::pursly
