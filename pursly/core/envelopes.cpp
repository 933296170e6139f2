#include "pursly/core/envelopes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "base/whole_numbers.h"
#include "store/item_figures.h"

namespace purs::pursly {

namespace {

// Asked before amounts are stored: past the limit a single can come back a cent or more off, and
// later sums would carry the error on.
bool Fits(Cents amount) {
    return HoldsExactly(amount);
}

// A result that says only why the request was refused.
template <typename Result>
Result Refused(Refusal reason) {
    // All fields but the refusal keep their defaults, so no half-worked figure leaves with a
    // refused result. Deposit has its own version because it also reports second_in_week.
    Result result;
    result.refusal = reason;
    return result;
}

// The refusal of an amount to pay or move: below 0, 0, or beyond what the file holds exactly.
Refusal AmountRefusal(Cents amount) {
    // The sign is tested first, so a huge negative amount is reported as Negative and not as
    // TooLarge.
    if (amount < 0) return Refusal::Negative;
    if (amount == 0) return Refusal::NothingToDo;
    if (!Fits(amount)) return Refusal::TooLarge;
    return Refusal::None;
}

Cents Clamp0(Cents amount) {
    return amount < 0 ? 0 : amount;
}

// Stores without checking; callers first test both sums with Fits. The two figures must move by
// the same change, or CheckingAux stops being the sum of changes since the last statement.
void AddToChecking(Cents change) {
    CheckingBalance = ToStored(CheckingCents() + change);
    CheckingAux = ToStored(ToCents(CheckingAux) + change);
}

// The month indexes the table, so it must be 1..12 already. The century rule gives February 29
// days in 2000 but 28 in 1900.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month];
}

bool CodeInUse(const std::string& code) {
    return !code.empty() && code != PlaceholderCode;
}

// The money of a savings account: free savings (0) or reserve account 1..5.
Cents SavingsOf(int account) {
    // Free savings are worked out from the total and the reserves on each call; the stored
    // FreeSavings is not read.
    return account == 0 ? FreeSavingsCents() : ReserveCents(account);
}

bool SavingsAccountUsable(int account) {
    return account == 0 || ReserveInUse(account);
}

// Puts the savings figures back in the file's terms after TotalSavings or a reserve changed:
// TotalReserve and FreeSavings as pursprep's savings screen works them out.
void ChangeSavings(int account, Cents change) {
    // The total changes in both cases. With total 500.00 and reserves 200.00, adding 50.00 to a
    // reserve gives 550.00 and 250.00, so free savings stay 300.00. With account 0 only the total
    // rises, and free savings rise with it.
    TotalSavings = ToStored(ToCents(TotalSavings) + change);
    if (account > 0) SavingsAmount[account] = ToStored(ReserveCents(account) + change);
    AddUpSavingsTotals();
}

}  // namespace

// --- Cents and singles -----------------------------------------------------------------------

Cents ToCents(float value) {
    // The product is exact in a double, so only the single's own error is left for the rounding to
    // remove: 0.1 as a single gives about 10.00000015 and becomes 10 cents.
    const double cents = static_cast<double>(value) * 100.0;
    // NaN and infinity have no value in cents and count as 0.
    if (!std::isfinite(cents)) return 0;
    // Converting a double outside the integer's range is undefined, so the value is capped first.
    // The cap also leaves room to add up hundreds of such figures without overflow.
    if (cents > 9e15) return static_cast<Cents>(9e15);
    if (cents < -9e15) return static_cast<Cents>(-9e15);
    return RoundHalfAwayFromZero(cents);
}

float ToStored(Cents amount) {
    // The single is seldom the exact amount, but within the limit ToCents rounds it back to the
    // same cents: 108333 is stored as roughly 1083.33 and reads as 108333 again.
    return static_cast<float>(static_cast<double>(amount) / 100.0);
}

bool HoldsExactly(Cents amount) {
    // Just below 131072 neighbouring singles lie 1/128 apart, less than a cent. From 131072 on
    // they lie 1/64 apart, so two different amounts could share one single.
    return amount <= MaxExactCents && amount >= -MaxExactCents;
}

std::string FormatCents(Cents amount) {
    // The magnitude is formed in unsigned arithmetic, because negating the lowest Cents value
    // would overflow. The sign is printed apart from it, since -5 / 100 is 0 and "-0.05" would
    // lose its minus.
    const unsigned long long magnitude = amount < 0 ? 0ULL - static_cast<unsigned long long>(amount)
                                                    : static_cast<unsigned long long>(amount);
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", amount < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return text;
}

// Whole part and decimals are gathered as separate integers, so no binary fraction is involved:
// "12.5" gives 12 and 5, the 5 becomes 50, and the result is 1250.
std::optional<Cents> ParseCents(std::string_view text, Cents limit) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    // The minus must stand directly before the number: in "- 5" the blank left behind is refused
    // by the loop below, as a "+" would be.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    Cents whole = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    Cents fraction = 0;
    for (const char c : text) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            if (point) {
                if (++decimals > 2) return std::nullopt;
                fraction = fraction * 10 + (c - '0');
            } else {
                whole = whole * 10 + (c - '0');
                // This compares whole units with a limit in cents, so it is only a coarse stop
                // that keeps a long run of digits from overflowing. The exact test follows after
                // the loop.
                if (whole > limit) return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone "." or "-", while ".5" (50 cents) and "5." (500 cents) pass.
    if (digits == 0) return std::nullopt;
    if (decimals == 1) fraction *= 10;
    const Cents amount = whole * 100 + fraction;
    // The magnitude is compared, so the limit holds equally for negative amounts.
    if (amount > limit) return std::nullopt;
    return negative ? -amount : amount;
}

std::string_view WhyNotCents(std::string_view text, Cents limit) {
    if (ParseCents(text, limit)) return {};
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return "an amount is needed";
    if (text.front() == '-') text.remove_prefix(1);
    if (text.find('-') != std::string_view::npos) return "one minus sign, in front";
    if (text.find_first_not_of("0123456789.") != std::string_view::npos)
        return "digits and one point only";
    const size_t point = text.find('.');
    if (point != std::string_view::npos && text.find('.', point + 1) != std::string_view::npos)
        return "one point only";
    if (text.find_first_of("0123456789") == std::string_view::npos) return "no digits";
    if (point != std::string_view::npos && text.size() - point - 1 > 2)
        return "at most two decimals";
    return "too large for the data file";
}

// --- The day ---------------------------------------------------------------------------------

std::string BudgetDay::Iso() const {
    // The padding matters: a date with a four-digit year is ten characters long, and
    // ParsePaymentNote finds the amount by a blank at position 10.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

BudgetDay MakeBudgetDay(int year, int month, int day) {
    // Days 1 to 7 are week 1, day 21 gives 20 / 7 + 1 = 3, and days 29 to 31 are week 5. The parts
    // are not checked here.
    return BudgetDay{year, month, day, (day - 1) / 7 + 1};
}

// Works by position: month at 0, day at 3, year from 6. The separators at 2 and 5 are not looked
// at, so "12/21/26" reads like "12-21-26".
std::optional<BudgetDay> BudgetDayFromText(std::string_view today_text, int year_if_missing) {
    // Reads a stretch of digits, skipping blanks, so " 3" is 3. It gives -1 for a start past the
    // end or for a character that is neither digit nor blank, which the tests below turn into
    // nullopt.
    auto number = [&](size_t first, size_t length) -> int {
        if (first >= today_text.size()) return -1;
        const std::string_view part = today_text.substr(first, length);
        int value = 0;
        for (const char c : part) {
            if (c == ' ') continue;
            if (c < '0' || c > '9') return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int month = number(0, 2);
    const int day = number(3, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    int year = year_if_missing;
    // "12-21" and "12-21-" have no year characters and keep year_if_missing.
    if (today_text.size() > 6) {
        const std::string_view year_text = today_text.substr(6);
        const int value = number(6, year_text.size());
        if (value < 0) return std::nullopt;
        year = year_text.size() <= 2 ? (value < 80 ? 2000 + value : 1900 + value) : value;
    }
    // The day is cut down last because February's length needs the year: 02-31-26 becomes the
    // 28th, in week 4, and 02-31-24 the 29th, in week 5.
    return MakeBudgetDay(year, month, std::min(day, DaysInMonth(year, month)));
}

// The day itself is left out, so the 15th and the 21st of December 2026 both give "2026-12-3".
// Keys are compared as text: with another format, a key already remembered would no longer match
// its own week.
std::string BudgetWeekKey(const BudgetDay& day) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%d", day.year, day.month, day.week);
    return text;
}

// --- Refusals --------------------------------------------------------------------------------

const char* RefusalText(Refusal reason) {
    // There is no default case, so a compiler can warn when a new Refusal lacks its sentence.
    switch (reason) {
        case Refusal::None:
            return "";
        case Refusal::NoBudget:
            return "There is no budget yet: no closing item MISC.";
        case Refusal::Negative:
            return "Amounts cannot be negative.";
        case Refusal::TooLarge:
            return "That amount is more than the data file can hold.";
        case Refusal::SlotNotInUse:
            return "There is nothing in use there.";
        case Refusal::SameEnvelope:
            return "Money cannot move from an envelope to itself.";
        case Refusal::NotEnough:
            return "That is more than there is to move.";
        case Refusal::BeyondEnvelope:
            return "That is more than the envelope holds.";
        case Refusal::SecondDeposit:
            return "This week's deposit has been made already.";
        case Refusal::BadNote:
            return "A note may not hold a double quote.";
        case Refusal::NothingToDo:
            return "An amount of 0 changes nothing.";
    }
    return "";
}

// --- Items -----------------------------------------------------------------------------------

Frequency FrequencyOf(int slot) {
    return IsItemSlot(slot) ? purs::FrequencyOf(ItemFreq[slot]) : Frequency::None;
}

bool SlotInUse(int slot) {
    // An empty code is a code: pursprep numbers and sums that row like any other, and only the
    // placeholder marks a slot without an item.
    return IsItemSlot(slot) && slot <= ItemCount && ItemCode[slot] != PlaceholderCode;
}

int MiscSlot() {
    const int last = ItemCount;
    return IsItemSlot(last) && IsClosingCode(ItemCode[last]) ? last : 0;
}

bool HasBudget() {
    return MiscSlot() != 0;
}

bool IsTimePayment(int slot) {
    return SlotInUse(slot) && slot <= TimePayCount;
}

Cents PaymentOf(int slot) {
    return IsItemSlot(slot) ? ToCents(ItemAmounts[slot][AmountPayment]) : 0;
}
Cents WeeklyOf(int slot) {
    return IsItemSlot(slot) ? ToCents(ItemAmounts[slot][AmountWeekly]) : 0;
}
Cents EnvelopeOf(int slot) {
    return IsItemSlot(slot) ? ToCents(ItemAmounts[slot][AmountEnvelope]) : 0;
}
Cents ArrearsOf(int slot) {
    return IsItemSlot(slot) ? ToCents(ItemAmounts[slot][AmountArrears]) : 0;
}
Cents TargetOf(int slot) {
    return EnvelopeOf(slot) - ArrearsOf(slot);
}

Cents LoanBalanceOf(int slot) {
    if (!IsItemSlot(slot)) return 0;
    const auto& exact = ExactLoanBalance[static_cast<size_t>(slot)];
    if (exact && ToStored(*exact) == ItemAmounts[slot][AmountBalance]) return *exact;
    return ToCents(ItemAmounts[slot][AmountBalance]);
}

bool DueThisWeek(int slot, const BudgetDay& day) {
    if (!SlotInUse(slot)) return false;
    switch (FrequencyOf(slot)) {
        case Frequency::Weekly:
            return true;
        case Frequency::Monthly:
            return day.week >= 1 && day.week <= BudgetWeeksOfMonth &&
                   WeekTable[slot][day.week] == 1;
        case Frequency::Quarterly:
        case Frequency::Semiannual:
        case Frequency::Annual:
            return day.week == 1 && day.month >= 1 && day.month <= MonthsOfYear &&
                   DueMonths[slot][day.month] == 1;
        default:
            return false;
    }
}

Cents ShareThisWeek(int slot, const BudgetDay& day) {
    if (!SlotInUse(slot)) return 0;
    const Frequency frequency = FrequencyOf(slot);
    const Cents weekly = WeeklyOf(slot);
    if (frequency == Frequency::Weekly || frequency == Frequency::Indefinite) return weekly;
    const int weeks = WeeksPerPeriod(frequency);
    if (weeks == 0 || day.week == WeeksOfMonth || day.month < 1 || day.month > MonthsOfYear)
        return 0;
    const bool last_week_of_period =
        frequency == Frequency::Monthly
            ? DueThisWeek(slot, day)
            : day.week == BudgetWeeksOfMonth && DueMonths[slot][day.month % MonthsOfYear + 1] == 1;
    if (!last_week_of_period) return weekly;
    return weekly + Clamp0(PaymentOf(slot) - weeks * weekly);
}

bool StillDueThisWeek(int slot, const BudgetDay& day) {
    return DueThisWeek(slot, day) && !PaidThisWeek(slot, day);
}

std::vector<int> BillsDueThisWeek(const BudgetDay& day) {
    std::vector<int> due;
    for (int i = 1; i <= MaxItems; ++i)
        if (DueThisWeek(i, day)) due.push_back(i);
    return due;
}

std::string NextDue::Text() const {
    if (none) return "";
    if (every_week) return "weekly";
    char text[16];
    std::snprintf(text, sizeof text, "%d wk %d", month, week);
    return text;
}

NextDue NextDueOf(int slot, const BudgetDay& day) {
    NextDue next;
    // This week's bill, once paid, is done: the next due date is the one after it.
    const bool this_week_done = DueThisWeek(slot, day) && PaidThisWeek(slot, day);
    if (!SlotInUse(slot) || day.month < 1 || day.month > MonthsOfYear) return next;
    const Frequency frequency = FrequencyOf(slot);
    if (frequency == Frequency::Weekly) {
        next.none = false;
        next.every_week = true;
        return next;
    }
    if (frequency == Frequency::Monthly) {
        // This month from this week on (a fifth week has none left), then the next month.
        for (int pass = 0; pass < 2; ++pass) {
            const int first = pass == 0 ? day.week + (this_week_done ? 1 : 0) : 1;
            for (int w = std::max(first, 1); w <= BudgetWeeksOfMonth; ++w) {
                if (WeekTable[slot][w] == 1) {
                    next.none = false;
                    next.month = pass == 0 ? day.month : day.month % MonthsOfYear + 1;
                    next.week = w;
                    return next;
                }
            }
        }
        return next;
    }
    if (WeeksPerPeriod(frequency) == 0) return next;
    for (int step = 0; step <= MonthsOfYear; ++step) {
        const int month = (day.month - 1 + step) % MonthsOfYear + 1;
        if (step == 0 && (day.week != 1 || this_week_done)) continue;
        if (DueMonths[slot][month] == 1) {
            next.none = false;
            next.month = month;
            next.week = 1;
            return next;
        }
    }
    return next;
}

PaymentNote ParsePaymentNote(std::string_view text) {
    PaymentNote note;
    const size_t first_blank = text.find(' ');
    // The layout is fixed, a ten-character date and then a blank, so other text such as "paid by
    // check" gives no payment. What the ten characters say is not checked here.
    if (first_blank != 10) return note;
    const size_t second_blank = text.find(' ', first_blank + 1);
    const std::string_view amount_text = text.substr(
        first_blank + 1, second_blank == std::string_view::npos ? std::string_view::npos
                                                                : second_blank - first_blank - 1);
    const auto amount = ParseCents(amount_text);
    if (!amount) return note;
    note.present = true;
    note.date = std::string(text.substr(0, 10));
    note.amount = *amount;
    // Everything after the second blank is the note, further blanks included.
    if (second_blank != std::string_view::npos)
        note.note = std::string(text.substr(second_blank + 1));
    return note;
}

// Must stay the reverse of ParsePaymentNote, which depends on the single blanks and on an amount
// without thousands separators.
std::string FormatPaymentNote(const PaymentNote& note) {
    std::string text = note.date + " " + FormatCents(note.amount);
    if (!note.note.empty()) text += " " + note.note;
    return text;
}

PaymentNote LastPaymentOf(int slot) {
    if (!IsItemSlot(slot)) return PaymentNote{};
    const std::string& foreign = ForeignPaymentNote[static_cast<size_t>(slot)];
    if (!foreign.empty() && ItemNotes[slot][NewestNote] == foreign) return PaymentNote{};
    return ParsePaymentNote(ItemNotes[slot][NewestNote]);
}

// The week is worked out anew from the recorded date: a payment dated 2026-12-15 counts as paid on
// 2026-12-21, since both lie in week 3. A date that does not yield three numbers counts as not
// paid.
bool PaidThisWeek(int slot, const BudgetDay& day) {
    const PaymentNote last = LastPaymentOf(slot);
    if (!last.present) return false;
    int year = 0, month = 0, date = 0;
    if (std::sscanf(last.date.c_str(), "%4d-%2d-%2d", &year, &month, &date) != 3) return false;
    const BudgetDay paid = MakeBudgetDay(year, month, date);
    return paid.year == day.year && paid.month == day.month && paid.week == day.week;
}

// --- Totals ----------------------------------------------------------------------------------

Cents CheckingCents() {
    return ToCents(CheckingBalance);
}

Cents EnvelopesTotal() {
    Cents total = 0;
    for (int i = 1; i <= MaxItems; ++i)
        if (SlotInUse(i)) total += EnvelopeOf(i);
    return total;
}

Cents UnassignedMoney() {
    // Negative when the envelopes hold more than checking does; a move out of slot 0 is then
    // refused as NotEnough.
    return CheckingCents() - EnvelopesTotal();
}

Cents ReserveCents(int account) {
    return IsReserveAccount(account) ? ToCents(SavingsAmount[account]) : 0;
}

bool ReserveInUse(int account) {
    return IsReserveAccount(account) && CodeInUse(SavingsCode[account]);
}

bool IncomeInUse(int source) {
    return IsIncomeSource(source) && CodeInUse(IncomeCode[source]);
}

Cents FreeSavingsCents() {
    Cents reserve = 0;
    // All the reserves are subtracted, with or without a code, so money in an account without one
    // does not show up as free.
    for (int j = 1; j <= MaxSavings; ++j) reserve += ReserveCents(j);
    return ToCents(TotalSavings) - reserve;
}

Totals ComputeTotals(const BudgetDay& day) {
    Totals totals;
    for (int i = 1; i <= MaxItems; ++i) {
        if (!SlotInUse(i)) continue;
        totals.weekly += WeeklyOf(i);
        totals.envelopes += EnvelopeOf(i);
        totals.targets += TargetOf(i);
        totals.arrears += ArrearsOf(i);
        if (StillDueThisWeek(i, day)) totals.due_this_week += PaymentOf(i);
    }
    totals.checking = CheckingCents();
    totals.unassigned = totals.checking - totals.envelopes;
    return totals;
}

std::vector<std::string> EnvelopesBeyondCheckingLines(Cents unassigned) {
    if (unassigned >= 0) return {};
    return {"Envelopes add up to " + FormatCents(-unassigned) + " more than checking:",
            "move that much to Unassigned."};
}

std::string EnvelopesBeyondCheckingText(Cents unassigned) {
    const std::vector<std::string> lines = EnvelopesBeyondCheckingLines(unassigned);
    return lines.empty() ? "" : lines[0] + " " + lines[1];
}

std::vector<WeeklyShare> WeeklyShares() {
    std::vector<WeeklyShare> shares;
    Cents total = 0;
    for (int i = 1; i <= MaxItems; ++i) {
        if (!SlotInUse(i) || WeeklyOf(i) <= 0) continue;
        shares.push_back({i, WeeklyOf(i), 0, ItemCode[i]});
        total += WeeklyOf(i);
    }
    if (total == 0) return shares;
    // Largest remainders, taken by groups of equal weekly amounts: a group whose remainder is
    // next takes its extra per mille only when the places left are enough for all of it, so
    // equal amounts always show equal shares. Each share is its exact figure rounded up or
    // down; the total is 1000, or a few per mille short when a tie cannot be broken.
    int given = 0;
    for (WeeklyShare& share : shares) {
        share.per_mille = static_cast<int>(share.weekly * 1000 / total);
        given += share.per_mille;
    }
    std::map<Cents, std::vector<size_t>> groups;  // weekly amount -> its shares
    for (size_t k = 0; k < shares.size(); ++k) groups[shares[k].weekly].push_back(k);
    std::vector<std::pair<Cents, const std::vector<size_t>*>> by_remainder;
    for (const auto& [weekly, members] : groups)
        by_remainder.push_back({weekly * 1000 % total, &members});
    std::stable_sort(by_remainder.begin(), by_remainder.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [remainder, members] : by_remainder) {
        const int size = static_cast<int>(members->size());
        if (remainder == 0 || given + size > 1000) continue;
        for (const size_t k : *members) ++shares[k].per_mille;
        given += size;
    }
    return shares;
}

// --- The screens' rows ------------------------------------------------------------------------

EnvelopeSheet MakeEnvelopeSheet(const BudgetDay& day) {
    EnvelopeSheet sheet;
    for (int i = 1; i <= MaxItems; ++i) {
        if (!SlotInUse(i)) continue;
        sheet.rows.push_back({i, ItemCode[i], StillDueThisWeek(i, day), WeeklyOf(i), EnvelopeOf(i),
                              TargetOf(i), ArrearsOf(i), NextDueOf(i, day), LastPaymentOf(i)});
    }
    sheet.totals = ComputeTotals(day);
    return sheet;
}

WeeklyChart MakeWeeklyChart() {
    WeeklyChart chart;
    chart.shares = WeeklyShares();
    for (const WeeklyShare& share : chart.shares) {
        chart.largest_per_mille = std::max(chart.largest_per_mille, share.per_mille);
        chart.total += share.weekly;
    }
    return chart;
}

std::vector<DueBill> DueBills(const BudgetDay& day) {
    std::vector<DueBill> bills;
    for (const int slot : BillsDueThisWeek(day))
        bills.push_back({slot, ItemCode[slot], PaymentOf(slot), PaidThisWeek(slot, day)});
    return bills;
}

// --- Deposit ---------------------------------------------------------------------------------

bool DepositMadeThisWeek(const BudgetDay& day) {
    // The key carries the year and month, so the same week number in another month does not match.
    return ReservedText == BudgetWeekKey(day);
}

std::string DepositResult::Sentence() const {
    // A second deposit has nothing budgeted, so all of its income that does not go to savings
    // reads as over.
    if (refusal != Refusal::None || over_short == 0) return "";
    const Cents magnitude = over_short < 0 ? -over_short : over_short;
    return "This week's income is " + FormatCents(magnitude) +
           (over_short < 0 ? " short of" : " over") + " the budget; MISC is now " +
           FormatCents(misc_after) + ".";
}

DepositResult Deposit(const DepositRequest& request, const BudgetDay& day) {
    DepositResult result;
    auto refuse = [&](Refusal reason) {
        DepositResult refused;
        refused.refusal = reason;
        refused.second_in_week = DepositMadeThisWeek(day);
        return refused;
    };
    const int misc = MiscSlot();
    if (misc == 0) return refuse(Refusal::NoBudget);
    for (int s = 1; s <= MaxIncome; ++s) {
        const Cents amount = request.income[static_cast<size_t>(s)];
        if (amount < 0) return refuse(Refusal::Negative);
        if (!Fits(amount)) return refuse(Refusal::TooLarge);
        if (amount > 0 && !IncomeInUse(s)) return refuse(Refusal::SlotNotInUse);
        result.income += amount;
    }
    if (request.to_savings < 0) return refuse(Refusal::Negative);
    if (!SavingsAccountUsable(request.savings_account)) return refuse(Refusal::SlotNotInUse);
    if (request.to_savings > result.income) return refuse(Refusal::NotEnough);
    result.second_in_week = DepositMadeThisWeek(day);
    if (result.second_in_week && !request.confirm_second) return refuse(Refusal::SecondDeposit);

    result.income_by_source = request.income;
    result.to_savings = request.to_savings;
    result.savings_account = request.savings_account;
    if (!result.second_in_week) {
        for (int i = 1; i <= MaxItems; ++i) {
            if (!SlotInUse(i)) continue;
            result.share[static_cast<size_t>(i)] = ShareThisWeek(i, day);
            result.budgeted += result.share[static_cast<size_t>(i)];
        }
    }
    result.over_short = result.income - result.to_savings - result.budgeted;
    result.share[static_cast<size_t>(misc)] += result.over_short;

    // Every figure the deposit leaves must fit the file before anything is changed.
    const Cents checking_change = result.income - result.to_savings;
    result.checking_after = CheckingCents() + checking_change;
    if (!Fits(result.checking_after) || !Fits(ToCents(CheckingAux) + checking_change))
        return refuse(Refusal::TooLarge);
    for (int i = 1; i <= MaxItems; ++i) {
        const Cents share = result.share[static_cast<size_t>(i)];
        if (share == 0) continue;
        if (!Fits(EnvelopeOf(i) + share)) return refuse(Refusal::TooLarge);
        if (i == misc && !Fits(ArrearsOf(i) + result.over_short)) return refuse(Refusal::TooLarge);
    }
    for (int s = 1; s <= MaxIncome; ++s) {
        const Cents brought = request.income[static_cast<size_t>(s)];
        const Cents stored =
            result.second_in_week ? ToCents(IncomeAmounts[s][IncomeDeposited]) + brought : brought;
        if (!Fits(stored)) return refuse(Refusal::TooLarge);
    }
    if (!Fits(ToCents(TotalSavings) + result.to_savings) ||
        !Fits(SavingsOf(result.savings_account) + result.to_savings))
        return refuse(Refusal::TooLarge);

    for (int i = 1; i <= MaxItems; ++i) {
        const Cents share = result.share[static_cast<size_t>(i)];
        if (share == 0) continue;
        ItemAmounts[i][AmountEnvelope] = ToStored(EnvelopeOf(i) + share);
        // The target rises by the scheduled share; only MISC's over or short moves arrears.
        if (i == misc) ItemAmounts[i][AmountArrears] = ToStored(ArrearsOf(i) + result.over_short);
    }
    for (int s = 1; s <= MaxIncome; ++s) {
        const Cents brought = request.income[static_cast<size_t>(s)];
        if (result.second_in_week) {
            if (brought != 0)
                IncomeAmounts[s][IncomeDeposited] =
                    ToStored(ToCents(IncomeAmounts[s][IncomeDeposited]) + brought);
        } else if (IncomeInUse(s)) {
            IncomeAmounts[s][IncomeDeposited] = ToStored(brought);
        }
    }
    AddToChecking(checking_change);
    if (result.to_savings != 0) ChangeSavings(result.savings_account, result.to_savings);
    ReservedText = BudgetWeekKey(day);

    result.misc_after = EnvelopeOf(misc);
    result.savings_after = SavingsOf(result.savings_account);
    result.total_savings_after = ToCents(TotalSavings);
    return result;
}

// --- Pay -------------------------------------------------------------------------------------

LoanSplit SplitLoanPayment(int slot, Cents amount) {
    LoanSplit split;
    if (!IsTimePayment(slot)) return split;
    split.applies = true;
    split.balance_before = LoanBalanceOf(slot);
    const int per_year = PaymentsPerYear(FrequencyOf(slot));
    // The rate is kept as a single (0.16 is 0.1599999964...): taken to a millionth, the rate
    // the user typed comes back exactly and the interest is worked out in whole numbers.
    const Cents rate_millionths =
        RoundHalfAwayFromZero(static_cast<double>(ItemTerms[slot][TermRate]) * 1e6);
    if (split.balance_before > 0 && rate_millionths > 0 && per_year > 0) {
        const Cents divisor = static_cast<Cents>(per_year) * 1000000;
        split.interest_due = (split.balance_before * rate_millionths + divisor / 2) / divisor;
    }
    split.escrow_due = Clamp0(ToCents(ItemTerms[slot][TermEscrow]));
    split.interest = std::min(amount, split.interest_due);
    split.escrow = std::min(amount - split.interest, split.escrow_due);
    split.principal = amount - split.interest - split.escrow;
    split.covers_interest_and_escrow = amount >= split.interest_due + split.escrow_due;
    split.balance_after =
        split.balance_before + (split.interest_due - split.interest) - split.principal;
    if (split.balance_after < 0) {
        split.beyond_balance = -split.balance_after;
        split.balance_after = 0;
    }
    return split;
}

PaymentResult Pay(const PaymentRequest& request, const BudgetDay& day) {
    PaymentResult result;
    auto refuse = Refused<PaymentResult>;
    const int slot = request.slot;
    if (!SlotInUse(slot)) return refuse(Refusal::SlotNotInUse);
    if (const Refusal reason = AmountRefusal(request.amount); reason != Refusal::None)
        return refuse(reason);
    if (request.note.size() > MaxNoteLength) return refuse(Refusal::BadNote);
    for (const char c : request.note)
        if (c == '"' || static_cast<unsigned char>(c) < 32 || c == 127)
            return refuse(Refusal::BadNote);

    result.slot = slot;
    result.amount = request.amount;
    result.envelope_before = EnvelopeOf(slot);
    result.beyond_envelope = request.amount > result.envelope_before;
    if (result.beyond_envelope && !request.confirm_beyond) return refuse(Refusal::BeyondEnvelope);
    result.envelope_after = result.envelope_before - request.amount;
    const Cents target = TargetOf(slot);
    result.target_after = target - std::min(request.amount, Clamp0(target));
    result.arrears_after = result.envelope_after - result.target_after;
    result.checking_after = CheckingCents() - request.amount;
    if (!Fits(result.envelope_after) || !Fits(result.arrears_after) ||
        !Fits(result.checking_after) || !Fits(ToCents(CheckingAux) - request.amount))
        return refuse(Refusal::TooLarge);
    result.loan = SplitLoanPayment(slot, request.amount);

    ItemAmounts[slot][AmountEnvelope] = ToStored(result.envelope_after);
    ItemAmounts[slot][AmountArrears] = ToStored(result.arrears_after);
    if (result.loan.applies) {
        ItemAmounts[slot][AmountBalance] = ToStored(result.loan.balance_after);
        ExactLoanBalance[static_cast<size_t>(slot)] = result.loan.balance_after;
    }
    AddToChecking(-request.amount);
    for (int n = NotesPerItem; n > NewestNote; --n) ItemNotes[slot][n] = ItemNotes[slot][n - 1];
    ItemNotes[slot][NewestNote] =
        FormatPaymentNote({true, day.Iso(), request.amount, request.note});
    return result;
}

// --- Move ------------------------------------------------------------------------------------

MoveResult MoveBetweenEnvelopes(int from_slot, int to_slot, Cents amount) {
    MoveResult result;
    auto refuse = Refused<MoveResult>;
    if ((from_slot != 0 && !SlotInUse(from_slot)) || (to_slot != 0 && !SlotInUse(to_slot)))
        return refuse(Refusal::SlotNotInUse);
    if (from_slot == to_slot) return refuse(Refusal::SameEnvelope);
    if (const Refusal reason = AmountRefusal(amount); reason != Refusal::None)
        return refuse(reason);
    const Cents available = from_slot == 0 ? UnassignedMoney() : EnvelopeOf(from_slot);
    if (amount > available) return refuse(Refusal::NotEnough);
    if ((to_slot != 0 &&
         (!Fits(EnvelopeOf(to_slot) + amount) || !Fits(ArrearsOf(to_slot) + amount))) ||
        (from_slot != 0 && !Fits(ArrearsOf(from_slot) - amount)))
        return refuse(Refusal::TooLarge);

    if (from_slot != 0) {
        ItemAmounts[from_slot][AmountEnvelope] = ToStored(EnvelopeOf(from_slot) - amount);
        ItemAmounts[from_slot][AmountArrears] = ToStored(ArrearsOf(from_slot) - amount);
    }
    if (to_slot != 0) {
        ItemAmounts[to_slot][AmountEnvelope] = ToStored(EnvelopeOf(to_slot) + amount);
        ItemAmounts[to_slot][AmountArrears] = ToStored(ArrearsOf(to_slot) + amount);
    }
    result.amount = amount;
    result.from_slot = from_slot;
    result.to_slot = to_slot;
    result.from_envelope_after = from_slot == 0 ? UnassignedMoney() : EnvelopeOf(from_slot);
    result.to_envelope_after = to_slot == 0 ? UnassignedMoney() : EnvelopeOf(to_slot);
    result.checking_after = CheckingCents();
    result.total_savings_after = ToCents(TotalSavings);
    result.free_savings_after = FreeSavingsCents();
    return result;
}

MoveResult MoveToSavings(int from_slot, int savings_account, Cents amount) {
    MoveResult result;
    auto refuse = Refused<MoveResult>;
    if (from_slot != 0 && !SlotInUse(from_slot)) return refuse(Refusal::SlotNotInUse);
    if (!SavingsAccountUsable(savings_account)) return refuse(Refusal::SlotNotInUse);
    if (const Refusal reason = AmountRefusal(amount); reason != Refusal::None)
        return refuse(reason);
    const Cents available = from_slot == 0 ? UnassignedMoney() : EnvelopeOf(from_slot);
    if (amount > available) return refuse(Refusal::NotEnough);
    if (!Fits(ToCents(TotalSavings) + amount) || !Fits(SavingsOf(savings_account) + amount) ||
        !Fits(CheckingCents() - amount) || !Fits(ToCents(CheckingAux) - amount) ||
        (from_slot != 0 && !Fits(ArrearsOf(from_slot) - amount)))
        return refuse(Refusal::TooLarge);

    if (from_slot != 0) {
        ItemAmounts[from_slot][AmountEnvelope] = ToStored(EnvelopeOf(from_slot) - amount);
        ItemAmounts[from_slot][AmountArrears] = ToStored(ArrearsOf(from_slot) - amount);
        result.from_envelope_after = EnvelopeOf(from_slot);
    }
    AddToChecking(-amount);
    ChangeSavings(savings_account, amount);
    result.amount = amount;
    result.from_slot = from_slot;
    result.savings_account = savings_account;
    result.to_savings = true;
    result.checking_after = CheckingCents();
    result.savings_after = SavingsOf(savings_account);
    result.total_savings_after = ToCents(TotalSavings);
    result.free_savings_after = FreeSavingsCents();
    return result;
}

MoveResult MoveFromSavings(int savings_account, int to_slot, Cents amount) {
    MoveResult result;
    auto refuse = Refused<MoveResult>;
    if (to_slot != 0 && !SlotInUse(to_slot)) return refuse(Refusal::SlotNotInUse);
    if (!SavingsAccountUsable(savings_account)) return refuse(Refusal::SlotNotInUse);
    if (const Refusal reason = AmountRefusal(amount); reason != Refusal::None)
        return refuse(reason);
    if (amount > SavingsOf(savings_account)) return refuse(Refusal::NotEnough);
    if (!Fits(CheckingCents() + amount) || !Fits(ToCents(CheckingAux) + amount) ||
        (to_slot != 0 &&
         (!Fits(EnvelopeOf(to_slot) + amount) || !Fits(ArrearsOf(to_slot) + amount))))
        return refuse(Refusal::TooLarge);

    if (to_slot != 0) {
        ItemAmounts[to_slot][AmountEnvelope] = ToStored(EnvelopeOf(to_slot) + amount);
        ItemAmounts[to_slot][AmountArrears] = ToStored(ArrearsOf(to_slot) + amount);
        result.to_envelope_after = EnvelopeOf(to_slot);
    }
    AddToChecking(amount);
    ChangeSavings(savings_account, -amount);
    result.amount = amount;
    result.to_slot = to_slot;
    result.savings_account = savings_account;
    result.to_savings = false;
    result.checking_after = CheckingCents();
    result.savings_after = SavingsOf(savings_account);
    result.total_savings_after = ToCents(TotalSavings);
    result.free_savings_after = FreeSavingsCents();
    return result;
}

// --- Checking --------------------------------------------------------------------------------

CheckingResult CompareWithStatement(Cents statement) {
    CheckingResult result;
    // Only the size is tested, so a negative statement, an overdrawn account, is accepted.
    if (!Fits(statement)) {
        result.refusal = Refusal::TooLarge;
        return result;
    }
    result.statement = statement;
    result.before = CheckingCents();
    result.difference = statement - result.before;
    // The envelopes are not touched, so the whole difference lands here: checking 500.00,
    // envelopes 480.00 and a statement of 510.00 turn 20.00 unassigned into 30.00.
    result.unassigned_after = UnassignedMoney() + result.difference;
    return result;
}

CheckingResult RecordStatement(Cents statement) {
    // Compared before the stores, so that before and difference still describe the old balance.
    const CheckingResult result = CompareWithStatement(statement);
    if (result.refusal != Refusal::None) return result;
    CheckingBalance = ToStored(statement);
    // Copied from the stored single, so both figures are identical and the 0 in CheckingAux
    // matches their difference.
    CheckingCopy = CheckingBalance;
    CheckingAux = 0;
    return result;
}

}  // namespace purs::pursly
