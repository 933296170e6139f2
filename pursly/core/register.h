// The register: PURSFILE.journal beside PURSFILE, the exact record of every deposit, payment,
// move and adjustment, one transaction each, in a plain-text journal that hledger and ledger
// read as it is. An entry looks like this:
//
//   2026-12-21   Deposit  ; pursly: 12 deposit 4
//       income:JOB                  -500.00
//       assets:checking              500.00 = 1234.56
//       (budget:RENT)                125.00 = 250.00  ; slot: 3, arrears: 0.00
//       (budget:MISC)                 -3.50 = 12.00  ; slot: 9, arrears: -3.50
//
// Accounts: assets:checking; assets:savings:CODE for each reserve account and
// assets:savings:free; liabilities:loan:CODE for what each time-payment account owes (opened
// with its balance, paid down by each payment's principal); budget:CODE for each envelope
// (virtual postings, so the envelopes are a division of checking, not money of their own),
// budget:unassigned for the money no envelope holds; income:CODE; expenses:CODE (for a loan
// only its :interest and :escrow, and what a payment gave beyond the balance owed);
// equity:opening and equity:adjustment balance the opening and adjustment entries. Every
// posting to checking, savings, a loan or an envelope asserts the balance it left
// ("= 250.00"; a loan's exact balance as a liability's, "= -149762.50"); an envelope posting
// carries its arrears and its item's slot, so that an item renamed in pursprep (the same
// slot, another code) is known as such. A payment whose note is a check number has it in the
// code field too: "2026-01-05   (1234) Payment RENT 1234".
// An entry the bank's statement has shown is cleared, the journal's own status that both tools
// read ("2026-12-21 * Deposit  ; pursly: ..."); one not yet shown has blanks in the place of the
// status and its blank ("2026-12-21   Deposit"), and entries written before there were cleared
// entries have none ("2026-12-21 Deposit"): both read as not cleared. The header's "pursly: N KIND
// P" numbers the entry, names its kind and counts its postings, so a killed append shows as an
// entry cut short.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pursly/core/envelopes.h"

namespace purs::pursly {

inline constexpr const char* RegisterFileName = "PURSFILE.journal";

// A void is the reversing entry of an earlier one (pursly/core/void_entry.h).
enum class EntryKind { Opening, Deposit, Payment, Move, Checking, Adjustment, Void };
const char* EntryKindName(EntryKind kind);  // "opening", "deposit", ...

struct Posting {
    std::string account;
    Cents amount = 0;
    bool is_virtual = false;       // written as (account)
    std::optional<Cents> balance;  // the balance it left, asserted
    std::optional<Cents> arrears;  // envelope postings
    std::optional<Cents> loan;     // a loan's exact balance after a payment
    std::optional<int> slot;       // an envelope's item slot, which outlives a rename
    // An envelope's weekly amount, on the opening and adjustment entries: what pursprep had
    // made it when the register last compared itself with PURSFILE.
    std::optional<Cents> weekly;
    bool operator==(const Posting&) const = default;
};

struct Entry {
    int number = 0;    // 1, 2, ... in the file's order
    std::string date;  // "2026-12-21"
    EntryKind kind = EntryKind::Adjustment;
    std::string description;  // "Deposit", "Payment RENT chk 1234", ...
    std::string code;         // a payment's check number, "1234": the journal's code field
    std::vector<Posting> postings;
    // The bank's statement has shown it: the journal's cleared status, "2026-12-21 * Deposit".
    bool cleared = false;
    // A void's: the number of the entry it reverses, on a comment line of its own after the
    // header, "    ; voids: 12", a tag of the transaction in both tools; 0 for other entries.
    int voids = 0;
    // The ids of the bank's transactions this entry is (BankIdText's form), each on a comment
    // line of its own after the header, "    ; bank: ID": a tag of the transaction in both
    // tools, so that no statement is recorded twice.
    std::vector<std::string> bank_ids;
    bool operator==(const Entry&) const = default;
};

// The account of an item's envelope: "budget:" + the code, with characters the journal cannot
// take in an account name (blanks, ";", ":", brackets, ...) written as "_", and the slot
// number appended ("budget:FOOD_7") when another item in use has the same code.
std::string EnvelopeAccount(int slot);
std::string ExpenseAccount(int slot);
std::string IncomeAccount(int source);
std::string SavingsAccount(int account);  // 0 = "assets:savings:free"
// What the household calls a savings account: "free savings", "reserve EMERG".
std::string SavingsWords(int account);
// A time-payment account's balance owed: "liabilities:loan:" + the item's name.
std::string LoanAccount(int slot);
inline const std::string CheckingAccount = "assets:checking";
inline const std::string UnassignedAccount = "budget:unassigned";

// The journal text of one entry, a blank line after it.
std::string FormatEntry(const Entry& entry);
// An amount as the journal carries it, "$-57.50": with its symbol, so that both tools print
// every amount with its two decimals (ledger prints an amount of no commodity as -57.5), and
// without thousands separators, as pursly reads it back.
std::string JournalAmount(Cents amount);
// The register's first line, written when pursly begins it: the dollar's format, two decimals,
// for both tools (ledger takes the symbol from it, hledger the format too).
inline constexpr const char* CommodityDirective = "commodity $1000.00";

// The check number a payment's note gives, for the entry's code field: the digits of a note
// that is a number, bare or after "#", "no.", "ck", "chk" or "check" (any case, a blank or a dot
// between), "" for any other note. A note is typed at "check number or shop": a shop is never
// a bare number, and these are the ways a check's number is written. The entry keeps the note
// in its description too, as typed, so the register screen and the tools' descriptions show
// it as the user wrote it and it reads back whole.
std::string CheckNumber(std::string_view note);

// The entries an operation's result makes, numbered `number`, dated `day`, for the model as the
// operation left it (balances and arrears are read from the model).
Entry DepositEntry(const DepositResult& result, const BudgetDay& day, int number);
Entry PaymentEntry(const PaymentResult& result, const std::string& note, const BudgetDay& day,
                   int number);
Entry MoveEntry(const MoveResult& result, const BudgetDay& day, int number);
Entry CheckingEntry(const CheckingResult& result, const BudgetDay& day, int number);

// Appends the entry's text to the register at path (created when missing) and forces it to the
// disk before returning; FatalError with the file error's message when it cannot, and
// FatalError("Register damaged") when the register does not end with a whole entry (a damaged
// end is set aside first, never written over). An entry dated before the register's last entry
// is written with that entry's date and its own in the description ("Deposit (for 2026-01-05)"),
// since the tools check the balances in the order of the dates.
void AppendEntry(const std::string& path, const Entry& entry);

// A bank's transaction id as the register keeps it in a tag: letters, digits and "-._/+:" as
// they are, every other byte as "%XX", so that no id (OFX allows any text) can end the tag, the
// comment or the line.
std::string BankIdText(std::string_view id);
// Marks the entries of those numbers cleared in the register at path, forced to the disk before
// returning: only the status byte of each header changes, from " " (or a hand-written "!") to
// "*", never a length or a figure; an entry already cleared stays as it is. An entry written
// without room for the status gets it ("2026-12-21 Deposit" becomes "2026-12-21 * Deposit")
// in a rewrite of the whole file. FatalError("Register changed") when an entry is not there,
// before anything is written; FatalError with the file error's message when it cannot write.
void MarkCleared(const std::string& path, const std::vector<int>& entry_numbers);

// The figures the register and PURSFILE must agree on, by account: checking, each envelope and
// the unassigned money, the savings; the arrears by envelope account and the loan balances by
// slot's envelope account.
struct Balances {
    std::map<std::string, Cents> accounts;
    std::map<std::string, Cents> arrears;
    std::map<std::string, Cents> loans;
    bool operator==(const Balances&) const = default;
};
// What a register mark (register_mark.h) sums up of the entries before those a start-up read
// holds: start-up reads only the end of a long register. Empty for a read of the whole file.
struct EarlierEntries {
    int count = 0;            // the entries summed up
    int lines = 0;            // the file's lines before the first entry read
    int last_number = 0;      // the number of the last of them
    std::string first_date;   // the register's first entry's date
    std::string latest_date;  // the latest date among them
    Balances balances;        // as LastBalances leaves them after these entries
    // Every account's postings added up, as the balance assertions are checked.
    std::map<std::string, Cents> sums;
    // The envelope account each item slot was last written under, the slot each envelope
    // account was last written with, and each envelope's last weekly amount.
    std::map<int, std::string> slot_accounts;
    std::map<std::string, int> account_slots;
    std::map<std::string, Cents> weekly;
    // By envelope account, and by slot with the account, the date and amount of its last
    // payment.
    std::map<std::string, std::pair<std::string, Cents>> last_payment;
    std::map<int, std::pair<std::string, std::pair<std::string, Cents>>> last_payment_by_slot;
    bool operator==(const EarlierEntries&) const = default;
};
// Adds one entry to the summary, as if it were the next entry in the file.
void AddToEarlier(EarlierEntries& earlier, const Entry& entry);

// The register read back.
enum class RegisterState {
    Missing,      // no register yet
    Sound,        // every entry read
    DamagedTail,  // the last entry is cut short (a killed append); the earlier ones are kept
    Unreadable,   // an entry before the last cannot be read: the file was changed by hand
};
struct RegisterRead {
    RegisterState state = RegisterState::Missing;
    std::vector<Entry> entries;  // the sound entries, oldest first
    // For each of them the file's line numbers (from 1) of its header and of each posting.
    std::vector<std::vector<int>> entry_lines;
    int problem_line = 0;      // the first line of the damaged or unreadable entry
    std::string damaged_text;  // that entry's text as it stands
    // An amount was written without its symbol (a register begun before amounts carried it):
    // the register is converted as one in the old accounts is.
    bool bare_amounts = false;
    // The entries before `entries` that start-up did not read again (register_mark.h).
    EarlierEntries earlier;
    // A new register mark for this read, when one is due (RenewRegisterMark writes it).
    std::string mark;
    int NextNumber() const;  // the number for the next entry
    int EntryCount() const { return earlier.count + static_cast<int>(entries.size()); }
    std::string FirstDate() const;  // the first entry's date, "" when there is none
};
RegisterRead ParseRegister(const std::string& text);
// The register only grows, by some 80 KB a year for a household's deposits and bills and a
// few times that with its spending: it is read whatever its size up to LargestRegister, a
// bound no household's lifetime reaches, kept only so that a file that is no register (or a
// runaway one) is not read into memory whole. Past it, ReadRegisterText says what to do.
inline constexpr size_t LargestRegister = size_t{1} << 30;
inline constexpr const char* OversizedRegisterMessage =
    " is over 1 GiB: rename it, and PURSLY begins a new one";
// The register's text at path, up to LargestRegister; FatalError as ReadWholeFile, and path +
// OversizedRegisterMessage past the bound.
std::string ReadRegisterText(const std::string& path);
// The register at path; FatalError for one that cannot be read, and path +
// DanglingLinkMessage for a symbolic link to a file that is not there.
RegisterRead ReadRegister(const std::string& path);
inline constexpr const char* DanglingLinkMessage = " is a link to a file that is missing";
// UTF-8 text (a bank's payee) in the PC's character set the screens and PURSFILE keep, as the
// register's descriptions are read back: a character the set has no code for becomes "?".
std::string PcText(std::string_view utf8);
// Gives each entry numbered in ids its bank id, as a tag line after its header (the entries a
// statement's transactions were matched with). The register is written whole, safely
// (WriteFileSafely: a stop at any moment leaves the old file or the new one); read is the
// register at path as ReadRegister gave it, and the lines of the file stay as they are.
void AddBankIds(const std::string& path, const std::string& text, const RegisterRead& read,
                const std::map<int, std::string>& ids);

// Registers written before the accounts added up to net worth: savings as "savings:CODE" and
// "savings:free", a loan's balance only in its envelope postings' "loan:" comment, and a loan
// payment's principal spent on "expenses:CODE". pursly converts such a register once, at its
// start, keeping the old file beside it as OldRegisterFileName.
inline constexpr const char* OldRegisterFileName = "PURSFILE.journal.old";
bool HasOldAccounts(const RegisterRead& read);
// Whether the register needs the conversion: old accounts, or amounts without their symbol.
bool NeedsConversion(const RegisterRead& read);
// The register's text with every entry in today's accounts: the savings under assets:savings,
// each loan in its liabilities:loan account (opened, and changed wherever its "loan:" figure
// changed, against the principal in a payment and against equity elsewhere), the principal no
// longer spent. Every entry keeps its number, date and words, every balance its figure; the
// lines between and inside the entries are kept as they are.
std::string ConvertedRegisterText(const std::string& text, const RegisterRead& read);
// Converts the register at path (read as `read`): first the old text is written beside it as
// OldRegisterFileName (or, where a different file of that name is there, ".old.2", ".old.3",
// ...), then the converted text over the register, each with the atomic write, so that a stop
// at any moment leaves the old register or the new one, and an old one is converted again at
// the next start. Returns the name the old text is kept under.
std::string ConvertRegister(const std::string& path, const RegisterRead& read);

// After the user has been told: keeps a damaged last entry in the register as comment lines
// ("; damaged: ..."), so both tools read the file again and nothing of it is lost. Rewrites the
// file safely.
void SetDamagedTailAside(const std::string& path, const RegisterRead& read);
// A line of the file as comment text both tools read: well-formed UTF-8 as it is, every byte
// that is not, and every control code but the tab, as "\xHH".
std::string CommentText(std::string_view line);

// The register's own balance assertions, checked as the tools check them: entries in the order
// of their dates (the file's order within a date), each asserted balance the sum of every
// posting to that account so far, and each entry's real postings adding up to nothing. The
// first that fails, by entry and line.
struct AssertionFault {
    int entry = 0;  // the entry's number
    int line = 0;   // the line of the posting, or of the entry's header
    // "assets:checking is asserted as 1234.56; its postings come to 1233.56." or "Its postings
    // do not balance: they leave 1.00."
    std::string text;
};
std::optional<AssertionFault> CheckAssertions(const RegisterRead& read);

// PURSFILE keeps the number of the register's last entry it has seen saved, in ReservedInt2,
// which pursprep carries and never changes: a register put back from an older copy ends before
// it. The number is kept modulo NumberCycle (1..NumberCycle, 0 for a file that never had one).
inline constexpr int NumberCycle = 32767;
void NoteEntryInFile(int number);
// The entry PURSFILE holds beyond the register's last one (its number), when the register is
// older than the file; nothing when they agree, when the register is ahead (a save stopped
// after the append) or when the file keeps no number.
std::optional<int> EntryFileHoldsBeyond(const RegisterRead& read);

// The last balance each account was left at by the entries.
Balances LastBalances(const std::vector<Entry>& entries);
// The same after the read's earlier entries and the first `count` of its entries.
Balances LastBalances(const RegisterRead& read, size_t count);
// The same figures from the model.
Balances ModelBalances();

// The start-up comparison. Where the register is new, the opening entry records the budget as
// pursprep left it. Where pursprep has changed figures since (a new checking balance, items
// revised), each difference is one plain sentence and the adjustment entry records the new
// figures. An arrears figure pursprep worked out again describes an empty envelope, so the
// item's arrears become its envelope plus pursprep's figure (ApplyComparison stores that).
struct Comparison {
    bool is_new = false;
    // What the start-up tells, one sentence each: what pursprep did since the register's last
    // entry ("The checking balance went from 1200.00 to 1234.56 in PURSPREP.", "CLOTH was
    // deleted in PURSPREP; its 20.00 went to MISC."), or after a save that was stopped, the
    // figures as below.
    std::vector<std::string> differences;
    // The same differences as figures of the two files, for the check: "Checking: 1200.00 in
    // the register, 1234.56 in PURSFILE."
    std::vector<std::string> figures;
    std::optional<Entry> entry;        // the opening or adjustment entry, when one is due
    std::map<int, Cents> new_arrears;  // slot -> arrears to store
    std::map<int, Cents> exact_loans;  // slot -> the exact balance to work from
    // PURSFILE holds the figures as they were before the register's last action entry: the
    // program was stopped between that entry and the file's save. The file's arrears are then
    // this program's own, kept as they stand.
    bool save_lost = false;
    // The register ends before this entry, which PURSFILE already holds (an older copy put
    // back): the file's figures are recorded, its arrears kept as they stand.
    std::optional<int> file_ahead;
};
Comparison CompareWithModel(const RegisterRead& read, const BudgetDay& day);
// Finds the slots whose newest payment note is not the item's now in the slot, and keeps their
// notes in ForeignPaymentNote: a note belongs when the register's last payment from the slot's
// envelope account has the note's date and amount. A register without entries tells nothing,
// and every note is kept as it is.
void MarkForeignPaymentNotes(const std::vector<Entry>& entries);
void MarkForeignPaymentNotes(const RegisterRead& read);

// Stores the comparison's arrears in the model and its exact loan balances in ExactLoanBalance.
// Call it before appending comparison.entry (whose figures already include it) and saving.
void ApplyComparison(const Comparison& comparison);

}  // namespace purs::pursly
