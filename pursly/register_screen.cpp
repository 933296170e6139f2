// The Register view: every entry of the register, newest first, one line each.
#include <string>
#include <vector>

#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "pursly/register_view.h"

namespace purs {

namespace {

// The posting a line shows: the one to checking when the entry has one (a deposit, a payment,
// a statement), else the last, where a move's money went.
const pursly::Posting* ShownPosting(const pursly::Entry& entry) {
    for (const pursly::Posting& posting : entry.postings)
        if (posting.account == pursly::CheckingAccount) return &posting;
    return entry.postings.empty() ? nullptr : &entry.postings.back();
}

std::string Padded(std::string text, size_t width) {
    if (text.size() > width) text.resize(width);
    text.resize(width, ' ');
    return text;
}

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string LineOf(const pursly::Entry& entry) {
    std::string line = RightAligned(std::to_string(entry.number), 4) + " " +
                       Padded(entry.date, 11) + Padded(pursly::EntryKindName(entry.kind), 11) +
                       Padded(entry.description, 28);
    if (const pursly::Posting* shown = ShownPosting(entry)) {
        line += RightAligned(pursly::FormatCents(shown->amount), 11);
        if (shown->balance) line += RightAligned(pursly::FormatCents(*shown->balance), 12);
    }
    return line;
}

}  // namespace

void ShowRegister() {
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    std::vector<std::string> lines;
    for (auto entry = read.entries.rbegin(); entry != read.entries.rend(); ++entry)
        lines.push_back(LineOf(*entry));
    ShowRegisterLines(
        "   # DATE       KIND       WHAT                             AMOUNT     BALANCE", lines);
}

}  // namespace purs
