// pursly's envelope arithmetic over the one program-wide model (store/budget_model.h).
//
// Every budget item is an envelope; its content is ItemAmounts(i, AmountEnvelope). Amounts are
// worked in whole cents (Cents, int64) and stored back rounded to the cent in the file's
// singles, which hold every cent exactly below 131072.00. Each operation below checks its
// request first and changes the model only when it succeeds; a refused request changes nothing
// and says why. The rules and worked examples are in docs/ENVELOPES.md.
//
// The figures, per item i in use (the columns of ItemAmounts):
//   weekly   AmountWeekly, what a deposit gives the envelope in an ordinary week
//   envelope AmountEnvelope
//   arrears  AmountArrears, envelope minus target: 0 on schedule, negative behind, positive
//            ahead. It is a running figure: a deposit raises envelope and target together, a
//            payment lowers both (the target no further than 0), so only money that is short or
//            spent beyond the schedule moves it. On a budget fresh from pursprep it is pursprep's
//            figure, payments in arrears included.
//   target   envelope minus arrears: what the envelope should hold now.
//   balance  AmountBalance, the outstanding balance of a time-payment account (slots
//            1..TimePayCount).
// Checking (CheckingBalance) = the sum of all envelopes + the unassigned money.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/budget_model.h"
#include "store/weekly_figure.h"

namespace purs::pursly {

using Cents = std::int64_t;

// ---------------------------------------------------------------------------------------------
// Cents and singles

// The largest amount a single holds to the cent: 131071.99.
inline constexpr Cents MaxExactCents = 13107199;

// The single as whole cents, rounded to the nearest cent (half away from zero).
Cents ToCents(float value);
// The nearest single to the amount.
float ToStored(Cents amount);
// True when the file's single keeps the amount to the cent (|amount| <= MaxExactCents).
bool HoldsExactly(Cents amount);
// "-12.50", "0.00", "1234.56": no thousands separator, always two decimals.
std::string FormatCents(Cents amount);
// An amount as typed: digits with at most one point and at most two decimals, blanks around
// allowed, an optional leading "-". Empty, anything else or more than limit: nullopt.
std::optional<Cents> ParseCents(std::string_view text, Cents limit = MaxExactCents);
// Why ParseCents refuses the text, in a few words for "Your entry, ... is in error: <why>";
// empty when it takes it.
std::string_view WhyNotCents(std::string_view text, Cents limit = MaxExactCents);

// ---------------------------------------------------------------------------------------------
// The day

// The day an operation happens and its budget week: week = which occurrence of that weekday the
// day is in its month, 1..5 ((day - 1) / 7 + 1). Year in full (1992, 2026).
struct BudgetDay {
    int year = 0;
    int month = 0;            // 1..12
    int day = 0;              // 1..31
    int week = 0;             // 1..5
    std::string Iso() const;  // "2026-12-21"
    bool operator==(const BudgetDay&) const = default;
};
BudgetDay MakeBudgetDay(int year, int month, int day);
// The date typed at start-up, "mm-dd-yy" or "mm-dd-yyyy" (a two-digit year 00..79 is 20yy,
// 80..99 19yy; no year at all takes year_if_missing). A day beyond the month's last (02-31) is
// taken as its last day, so that the register never carries a date no calendar has. nullopt
// when the month is not 1..12 or the day not 1..31.
std::optional<BudgetDay> BudgetDayFromText(std::string_view today_text, int year_if_missing);
// The key of a budget week, "2026-12-3", as the last deposit is remembered by (ReservedText).
std::string BudgetWeekKey(const BudgetDay& day);

// ---------------------------------------------------------------------------------------------
// Reasons a request is refused

enum class Refusal {
    None,
    NoBudget,        // no closing item MISC in use
    Negative,        // an amount below 0 (a refund is a deposit or a move)
    TooLarge,        // an amount, or a figure it would leave, beyond what the file holds exactly
    SlotNotInUse,    // no item, income source or reserve account there
    SameEnvelope,    // a move from an envelope to itself
    NotEnough,       // a move of more than the source holds
    BeyondEnvelope,  // a payment of more than the envelope holds, not yet confirmed
    SecondDeposit,   // a second deposit in the same budget week, not yet confirmed
    BadNote,         // a note with a double quote or a control character, or too long
    NothingToDo,     // an amount of 0 where that means nothing
};
// One plain sentence for the screen, e.g. "That is more than the envelope holds.".
const char* RefusalText(Refusal reason);

// ---------------------------------------------------------------------------------------------
// Items

// The frequency of the item in the slot (store/weekly_figure.h); none outside the slots.
Frequency FrequencyOf(int slot);

// An item in use: slot 1..ItemCount whose code is not "-----" (an empty code is a code).
bool SlotInUse(int slot);
// The slot of the closing item MISC (ItemCount, when its code is a closing code), else 0.
int MiscSlot();
// The data file holds a budget: MiscSlot() != 0.
bool HasBudget();
// A time-payment account: slot 1..TimePayCount and in use.
bool IsTimePayment(int slot);

Cents PaymentOf(int slot);   // AmountPayment
Cents WeeklyOf(int slot);    // AmountWeekly
Cents EnvelopeOf(int slot);  // AmountEnvelope
Cents ArrearsOf(int slot);   // AmountArrears
Cents TargetOf(int slot);    // envelope - arrears
// The balance of a time-payment account: the exact figure when one is known (ExactLoanBalance)
// and agrees with the file's single, else the file's single to the cent.
Cents LoanBalanceOf(int slot);

// The exact loan balances pursly works from; the register's start-up comparison fills them, a
// payment keeps them. Index = slot. They belong with the model: an action abandoned and the
// model loaded again puts them back too (a stale figure that no longer rounds to the file's
// single is not used).
inline std::array<std::optional<Cents>, MaxItems + 1> ExactLoanBalance{};

// What this week's deposit gives the envelope: the weekly amount, and in the last week of a
// period also what the cut-down weekly amounts leave short of the payment (payment - weeks per
// period x weekly), so that each period's deposits add up to the payment. The last week of a
// monthly item's period is its due week (its bill is paid after that week's deposit, as the
// arrears table counts); a Q, S or A bill is paid at the start of its due month, so the last
// week of its period is week 4 of the month before. In a fifth budget week M, Q, S and A items
// get nothing (their four weeks a month are full). W and I items get the weekly amount every week.
Cents ShareThisWeek(int slot, const BudgetDay& day);
// The bill falls due in this budget week: W every week; M when WeekTable(i, week) is 1 (weeks
// 1..4); Q, S, A in week 1 of a month with DueMonths(i, month) 1; I never.
bool DueThisWeek(int slot, const BudgetDay& day);
// Due this week and not yet paid this week (PaidThisWeek): what the sheet's star and its "Due
// this week" total count.
bool StillDueThisWeek(int slot, const BudgetDay& day);
// The slots whose bills fall due this week, in slot order.
std::vector<int> BillsDueThisWeek(const BudgetDay& day);

// When the bill next falls due, this week included unless this week's bill is paid already
// (PaidThisWeek): month 1..12 and week 1..4; every_week for
// W items; none for I items and items without a due week or month.
struct NextDue {
    bool none = true;
    bool every_week = false;
    int month = 0;
    int week = 0;
    std::string Text() const;  // "weekly", "12 wk 3", "" for none
};
NextDue NextDueOf(int slot, const BudgetDay& day);

// The newest payment recorded in ItemNotes(i, NewestNote) (notes 1..3 hold the last three,
// newest first, as "2026-12-21 1083.33 chk 1234").
struct PaymentNote {
    bool present = false;
    std::string date;  // "2026-12-21"
    Cents amount = 0;
    std::string note;
};
PaymentNote ParsePaymentNote(std::string_view text);
std::string FormatPaymentNote(const PaymentNote& note);
PaymentNote LastPaymentOf(int slot);
// pursprep keeps ItemNotes with the slot number when it moves or deletes items, so a slot's
// newest note can be another item's payment. The register's start-up check puts such a note's
// text here (MarkForeignPaymentNotes), and LastPaymentOf gives no payment while the slot's
// newest note is still that text. Index = slot; empty = nothing found against the note.
inline std::array<std::string, MaxItems + 1> ForeignPaymentNote{};
// The last payment falls in the same budget week as the day (same year, month and week).
bool PaidThisWeek(int slot, const BudgetDay& day);

// ---------------------------------------------------------------------------------------------
// Totals

Cents CheckingCents();     // CheckingBalance
Cents EnvelopesTotal();    // the sum of all envelopes in use
Cents UnassignedMoney();   // checking - the envelopes
Cents FreeSavingsCents();  // TotalSavings - the five reserve amounts, as pursprep works it out
Cents ReserveCents(int account);  // SavingsAmount(j), j = 1..5
bool ReserveInUse(int account);   // a code that is neither empty nor "-----"
bool IncomeInUse(int source);     // a code that is neither empty nor "-----"

struct Totals {
    Cents weekly = 0;
    Cents envelopes = 0;
    Cents targets = 0;
    Cents arrears = 0;
    Cents checking = 0;
    Cents unassigned = 0;
    Cents due_this_week = 0;  // the payments of the bills due this week
};
Totals ComputeTotals(const BudgetDay& day);
// When the envelopes add up to more than checking (the unassigned money below 0), what the
// screens say: by how much, then what to do, two lines of at most 50 characters; none when
// they do not.
std::vector<std::string> EnvelopesBeyondCheckingLines(Cents unassigned);
// The same as one line of at most 80 characters; empty when they do not.
std::string EnvelopesBeyondCheckingText(Cents unassigned);

// Where each week's money goes, for the bar chart: every item in use with a weekly amount above
// 0, in slot order, and its share of the weekly total in per mille: rounded by largest
// remainders, equal weekly amounts always to equal shares, adding up to 1000 when the total is
// above 0 but for a tie the places left cannot share (then a few per mille less).
struct WeeklyShare {
    int slot = 0;
    Cents weekly = 0;
    int per_mille = 0;
    std::string code;
};
std::vector<WeeklyShare> WeeklyShares();

// ---------------------------------------------------------------------------------------------
// The screens' rows: each made once from the model, for a screen to print as it stands

// One item in use on the envelope sheet.
struct EnvelopeRow {
    int slot = 0;
    std::string code;
    bool due_this_week = false;  // and not paid yet: StillDueThisWeek
    Cents weekly = 0;
    Cents envelope = 0;
    Cents target = 0;
    Cents arrears = 0;
    NextDue next_due;
    PaymentNote last_payment;  // present = false when there is none to show
};
struct EnvelopeSheet {
    std::vector<EnvelopeRow> rows;  // every item in use, in slot order
    Totals totals;
};
EnvelopeSheet MakeEnvelopeSheet(const BudgetDay& day);

// The bar chart of the week's money: the shares, the largest of them and their total.
struct WeeklyChart {
    std::vector<WeeklyShare> shares;
    int largest_per_mille = 0;
    Cents total = 0;
};
WeeklyChart MakeWeeklyChart();

// One of this week's bills, as the menu lists them.
struct DueBill {
    int slot = 0;
    std::string code;
    Cents payment = 0;
    bool paid = false;  // paid this week already
};
std::vector<DueBill> DueBills(const BudgetDay& day);  // BillsDueThisWeek's, in slot order

// ---------------------------------------------------------------------------------------------
// Deposit

// A second deposit in the same budget week (remembered in ReservedText) puts its money into
// checking and MISC only: the envelopes had their weekly share already.
bool DepositMadeThisWeek(const BudgetDay& day);

struct DepositRequest {
    // What each source brought, 1..MaxIncome; only sources in use may be above 0.
    std::array<Cents, MaxIncome + 1> income{};
    Cents to_savings = 0;         // taken out of the income before the envelopes
    int savings_account = 0;      // 0 = free savings, 1..5 = reserve account
    bool confirm_second = false;  // the user agreed to a second deposit this week
};

struct DepositResult {
    Refusal refusal = Refusal::None;
    bool second_in_week = false;
    std::array<Cents, MaxIncome + 1> income_by_source{};  // 1..6 as requested
    Cents income = 0;                                     // the sum of the sources
    Cents to_savings = 0;
    int savings_account = 0;
    Cents budgeted = 0;    // the sum of the shares of all items but MISC, and MISC's own
    Cents over_short = 0;  // income - to_savings - budgeted: above 0 over, below 0 short
    // What each envelope got, by slot, MISC's over/short included.
    std::array<Cents, MaxItems + 1> share{};
    Cents misc_after = 0;
    Cents checking_after = 0;
    Cents savings_after = 0;  // the savings account it went to
    Cents total_savings_after = 0;
    // The plain sentence for over or short, e.g. "This week's income is 12.50 short of the
    // budget; MISC is now -12.50." (empty when the income meets the budget exactly).
    std::string Sentence() const;
};
// The week's deposit: checking += income - to_savings; every envelope its ShareThisWeek (not on
// a second deposit); MISC what is over or short; IncomeAmounts(s, IncomeDeposited) = what source s
// brought (added to on a second deposit); the budget week remembered.
DepositResult Deposit(const DepositRequest& request, const BudgetDay& day);

// ---------------------------------------------------------------------------------------------
// Pay a bill or spend

// The split of a payment to a time-payment account: interest for the period = balance x
// annual rate / payments per year (rounded to the cent, the rate taken to a millionth), then the
// escrow ItemTerms(i, TermEscrow), and the rest reduces the balance. A payment that does not cover
// the interest and the escrow pays what it can (interest first); the interest it leaves unpaid is
// added to the balance.
struct LoanSplit {
    bool applies = false;
    Cents balance_before = 0;
    Cents interest_due = 0;
    Cents escrow_due = 0;
    Cents interest = 0;   // paid
    Cents escrow = 0;     // paid
    Cents principal = 0;  // the rest of the payment
    Cents balance_after = 0;
    bool covers_interest_and_escrow = true;
    Cents beyond_balance = 0;  // principal the balance could not take (the balance stops at 0)
};
LoanSplit SplitLoanPayment(int slot, Cents amount);

// The longest note a payment keeps in ItemNotes.
inline constexpr size_t MaxNoteLength = 24;

struct PaymentRequest {
    int slot = 0;
    Cents amount = 0;
    std::string note;             // check number, shop; at most MaxNoteLength, no double quote
    bool confirm_beyond = false;  // the user agreed to pay more than the envelope holds
};

struct PaymentResult {
    Refusal refusal = Refusal::None;
    int slot = 0;
    Cents amount = 0;
    Cents envelope_before = 0;
    Cents envelope_after = 0;
    Cents target_after = 0;
    Cents arrears_after = 0;
    Cents checking_after = 0;
    bool beyond_envelope = false;
    LoanSplit loan;
};
// The envelope and checking go down by the amount; the target by as much, but not below 0, so a
// payment beyond the target shows in the arrears. ItemNotes keep the last three payments.
PaymentResult Pay(const PaymentRequest& request, const BudgetDay& day);

// ---------------------------------------------------------------------------------------------
// Move money

struct MoveResult {
    Refusal refusal = Refusal::None;
    Cents amount = 0;
    int from_slot = 0;  // 0 = the unassigned money (or none for a savings-to-checking move)
    int to_slot = 0;
    int savings_account = -1;  // -1 = none, 0 = free savings, 1..5 = reserve account
    bool to_savings = false;
    Cents from_envelope_after = 0;
    Cents to_envelope_after = 0;
    Cents checking_after = 0;
    Cents savings_after = 0;  // the savings account touched
    Cents total_savings_after = 0;
    Cents free_savings_after = 0;
};
// Envelope to envelope (MISC included); slot 0 on either side is the unassigned money. Arrears
// move with the money (targets stay). Refused beyond what the source holds.
MoveResult MoveBetweenEnvelopes(int from_slot, int to_slot, Cents amount);
// Checking to savings: the money leaves checking from an envelope (from_slot) or from the
// unassigned money (from_slot 0) and goes to free savings (account 0) or reserve account 1..5
// (TotalSavings and that account grow, TotalReserve and FreeSavings worked out as pursprep does).
MoveResult MoveToSavings(int from_slot, int savings_account, Cents amount);
// Savings to checking, into an envelope (to_slot) or the unassigned money (to_slot 0). Refused
// beyond what the savings account holds.
MoveResult MoveFromSavings(int savings_account, int to_slot, Cents amount);

// ---------------------------------------------------------------------------------------------
// Checking

struct CheckingResult {
    Refusal refusal = Refusal::None;
    Cents statement = 0;
    Cents before = 0;      // pursly's checking balance
    Cents difference = 0;  // statement - before
    Cents unassigned_after = 0;
};
// The statement's balance against pursly's (no change).
CheckingResult CompareWithStatement(Cents statement);
// Takes the statement's balance as the checking balance, as pursprep does when it asks it:
// CheckingBalance = CheckingCopy = statement, CheckingAux = 0. The difference goes to the
// unassigned money.
CheckingResult RecordStatement(Cents statement);
// Every operation above that changes checking adds the change to CheckingAux, so CheckingAux is
// what has been recorded since the last statement (CheckingBalance - CheckingCopy).

}  // namespace purs::pursly
