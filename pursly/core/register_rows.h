// The Register screen's rows and an entry's detail, made once from the register's entries as
// values, for the screen to print as they are: the household's words (item codes, "free
// savings", reserve names), never the journal's account names; dates as the screens write them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pursly/core/register.h"

namespace purs::pursly {

// "2026-12-21" as the screens write dates, "12-21-26"; any other text as it is.
std::string ScreenDate(const std::string& iso);

// An entry's description as the Register's rows show it: a move named from its postings
// ("Move FOOD to free savings", old registers too), a date an entry was for as the screens
// write dates.
std::string HouseholdWords(const Entry& entry);

struct RegisterRow {
    size_t entry = 0;  // the entry's place counted from the newest (0) of those read
    int number = 0;
    std::string date;  // "12-21-26"
    EntryKind kind = EntryKind::Adjustment;
    std::string what;               // "Payment FOOD chk 1234", "Move FOOD to free savings"
    std::optional<Cents> checking;  // what the entry did to checking, when it posted there
    Cents checking_balance = 0;     // checking after it: on every row, carried where unchanged
    std::string envelope;           // the item code of the envelope shown, "" for none
    std::optional<Cents> envelope_change;
    std::optional<Cents> envelope_balance;
    int voided_by = 0;  // the number of the void that reversed it, 0 when none did
    bool operator==(const RegisterRow&) const = default;
};

// The entries (oldest first, as read) as rows, newest first. A row shows the one envelope an
// entry touched (a payment's, a savings move's; a move between two envelopes, the one the money
// went to), none where it touched many (a deposit, the opening). With only_slot, only the
// entries that touched that item's envelope, each showing it.
std::vector<RegisterRow> RegisterRowsNewestFirst(const std::vector<Entry>& entries,
                                                 int only_slot = 0);

// The entry of a row among the entries (oldest first) its rows were made from.
inline const Entry& EntryOfRow(const std::vector<Entry>& entries, const RegisterRow& row) {
    return entries[entries.size() - 1 - row.entry];
}

// The register read from its end a part at a time, for the Register screen: opening it costs
// about the same after forty years as after one, and the rows further back are read as the
// marker reaches them. Each part begins at an entry's header and ends where the part after it
// begins; the entries of a part before its first posting to checking wait for the part before
// it, so that every row has checking's balance. A part that does not read as sound (a comment
// block cut by its beginning) gives way to a read of the whole file.
class AccountNames;

class RegisterPages {
  public:
    // The register at path (none yet: no rows); with only_slot, only that item's envelope's.
    explicit RegisterPages(std::string path, int only_slot = 0);
    const std::vector<RegisterRow>& Rows() const { return rows_; }
    // The entries read so far, oldest first: every row's, and all of them once AllRead().
    const std::vector<Entry>& Entries() const;
    bool AllRead() const { return start_ == 0; }
    // Reads older parts until there are more than `count` rows or the whole file is read.
    void ReadRows(size_t count);
    void ReadAll();

  private:
    void ReadOlder();
    void ReadWhole();
    void AddOlder(std::vector<Entry> older);
    std::string path_;
    int only_slot_;
    std::shared_ptr<const AccountNames> names_;  // the model's names, made once
    long long start_ = 0;                        // the file's bytes from here on are read
    std::vector<std::vector<Entry>> parts_;      // the parts read, the newest first
    size_t read_ = 0;                            // the entries in them
    std::map<int, int> voided_;                  // the void of each entry voided, among them
    mutable std::vector<Entry> entries_;         // the parts joined, when asked for
    mutable bool joined_ = true;
    std::vector<RegisterRow> rows_;
};

// The words as they fit in width: whole when they do, else as many whole words as fit with
// "..." after them (a first word longer than the width cut to make room).
std::string FitWords(std::string_view words, size_t width);
// The words broken at blanks into lines of at most width (a longer word cut).
std::vector<std::string> WrapWords(std::string_view words, size_t width);

// One figure an entry changed, for its detail.
struct DetailLine {
    std::string what;              // "Checking", "Envelope FOOD", "MORTG interest", ...
    std::optional<Cents> change;   // what the entry did to it
    std::optional<Cents> now;      // what it left
    std::optional<Cents> arrears;  // an envelope's arrears after it
    bool operator==(const DetailLine&) const = default;
};
struct EntryDetail {
    int number = 0;
    std::string date;   // "12-21-26"
    std::string kind;   // "payment", ...
    std::string what;   // the whole description, in the household's words
    std::string check;  // the check number, "" for none
    int voids = 0;      // a void's: the entry it reverses
    int voided_by = 0;
    // Whether the bank's statement has shown it; none for an entry that does not touch checking.
    std::optional<bool> cleared;
    std::vector<DetailLine> lines;
};
// The detail of entries[index]: every figure it changed, in the order of its postings (the
// equity account that balances an opening or adjustment left out: it is no figure of the
// household's).
EntryDetail MakeEntryDetail(const std::vector<Entry>& entries, size_t index);

// The first row from `from` on (then from the top) whose entry matches the query: its words
// (any case) hold the text, or, when the query is an amount ("57.50", "57.5", "57"), one of its
// figures is that amount either way; -1 when none does.
int FindRow(const std::vector<RegisterRow>& rows, const std::vector<Entry>& entries,
            std::string_view query, int from);

}  // namespace purs::pursly
