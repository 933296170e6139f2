#include "pursly/core/register_rows.h"

#include <utility>

namespace purs::pursly {

namespace {

const Posting* ShownPosting(const Entry& entry) {
    for (const Posting& posting : entry.postings)
        if (posting.account == CheckingAccount) return &posting;
    return entry.postings.empty() ? nullptr : &entry.postings.back();
}

}  // namespace

std::vector<RegisterRow> RegisterRowsNewestFirst(const std::vector<Entry>& entries) {
    std::vector<RegisterRow> rows;
    rows.reserve(entries.size());
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        RegisterRow row{entry->number, entry->date, entry->kind, entry->description, {}, {}};
        if (const Posting* shown = ShownPosting(*entry)) {
            row.amount = shown->amount;
            row.balance = shown->balance;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace purs::pursly
