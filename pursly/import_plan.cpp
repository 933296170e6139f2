#include "pursly/import_plan.h"

#include <cstdlib>

#include "bank/statement_text.h"
#include "store/budget_model.h"

namespace purs {

namespace {

std::optional<bank::Date> DateOf(const std::string& iso) {
    if (iso.size() != 10) return std::nullopt;
    bank::Date date{std::atoi(iso.substr(0, 4).c_str()), std::atoi(iso.substr(5, 2).c_str()),
                    std::atoi(iso.substr(8, 2).c_str())};
    if (!bank::IsValidDate(date)) return std::nullopt;
    return date;
}

// Income from the bank goes to the money no envelope holds, booked to the household's first
// income source in use: a bank's deposit does not say which source it was, and the first is
// the one a budget names first, its main income. The week's envelope shares are the Deposit
// action's, which the household makes as before; this only brings checking to what the bank
// holds.
pursly::Entry IncomeEntry(const bank::Transaction& transaction, int number, int misc) {
    int source = 1;
    while (source < MaxIncome && !pursly::IncomeInUse(source)) ++source;
    pursly::Entry entry;
    entry.number = number;
    entry.date = DayOf(transaction.date).Iso();
    entry.kind = pursly::EntryKind::Deposit;
    entry.description = "Deposit " + PayeeNote(transaction.payee);
    pursly::Posting income;
    income.account = pursly::IncomeAccount(source);
    income.amount = -transaction.cents;
    pursly::Posting checking;
    checking.account = pursly::CheckingAccount;
    checking.amount = transaction.cents;
    checking.balance = pursly::CheckingCents();
    pursly::Posting envelope;
    envelope.amount = transaction.cents;
    envelope.is_virtual = true;
    if (misc == 0) {
        envelope.account = pursly::UnassignedAccount;
        envelope.balance = pursly::UnassignedMoney();
    } else {
        envelope.account = pursly::EnvelopeAccount(misc);
        envelope.balance = pursly::EnvelopeOf(misc);
        envelope.arrears = pursly::ArrearsOf(misc);
        envelope.slot = misc;
    }
    entry.postings = {income, checking, envelope};
    return entry;
}

// Checking grows by the amount, and MISC (when misc is its slot) with it: its envelope and,
// its target staying, its arrears, as a deposit's money over the budget goes there.
pursly::Refusal AddIncome(pursly::Cents amount, int misc) {
    const pursly::Cents after = pursly::CheckingCents() + amount;
    const pursly::Cents aux = pursly::ToCents(CheckingAux) + amount;
    if (!pursly::HoldsExactly(after) || !pursly::HoldsExactly(aux))
        return pursly::Refusal::TooLarge;
    if (misc != 0 && (!pursly::HoldsExactly(pursly::EnvelopeOf(misc) + amount) ||
                      !pursly::HoldsExactly(pursly::ArrearsOf(misc) + amount)))
        return pursly::Refusal::TooLarge;
    CheckingBalance = pursly::ToStored(after);
    CheckingAux = pursly::ToStored(aux);
    if (misc != 0) {
        ItemAmounts[static_cast<size_t>(misc)][AmountEnvelope] =
            pursly::ToStored(pursly::EnvelopeOf(misc) + amount);
        ItemAmounts[static_cast<size_t>(misc)][AmountArrears] =
            pursly::ToStored(pursly::ArrearsOf(misc) + amount);
    }
    return pursly::Refusal::None;
}

}  // namespace

bool IsBankFigure(const pursly::Entry& entry) {
    return entry.kind == pursly::EntryKind::Opening ||
           entry.kind == pursly::EntryKind::Adjustment || entry.kind == pursly::EntryKind::Checking;
}

pursly::BudgetDay DayOf(const bank::Date& date) {
    return pursly::MakeBudgetDay(date.year, date.month, date.day);
}

std::vector<bank::RegisterEntry> MatcherEntries(const pursly::RegisterRead& read) {
    std::vector<bank::RegisterEntry> entries;
    entries.reserve(read.entries.size());
    for (const pursly::Entry& entry : read.entries) {
        bank::RegisterEntry seen;
        seen.number = entry.number;
        seen.bank_ids = entry.bank_ids;
        seen.cleared = entry.cleared;
        for (const pursly::Posting& posting : entry.postings)
            if (posting.account == pursly::CheckingAccount) seen.cents += posting.amount;
        const auto date = DateOf(entry.date);
        if (IsBankFigure(entry) || seen.cents == 0 || !date) {
            // No transaction of the bank's (a move within checking, a balance it gave), or
            // one without a date a calendar has: its ids still count, it matches nothing.
            if (seen.bank_ids.empty()) continue;
            seen.cleared = true;
        } else {
            seen.date = *date;
        }
        seen.check_number = entry.code;
        entries.push_back(std::move(seen));
    }
    return entries;
}

int SlotOfCode(const std::string& code) {
    for (int s = 1; s <= MaxItems; ++s)
        if (pursly::SlotInUse(s) && ItemCode[static_cast<size_t>(s)] == code) return s;
    return 0;
}

ImportLine ProposeLine(const bank::Transaction& transaction,
                       const std::vector<bank::PayeeRule>& rules) {
    ImportLine line;
    line.transaction = transaction;
    if (transaction.cents > 0) {
        line.action = ImportAction::Income;
        return line;
    }
    const bank::PayeeRule* rule = bank::MatchPayee(rules, transaction.payee);
    const int slot = rule == nullptr ? 0 : SlotOfCode(rule->envelope);
    if (slot != 0) {
        line.action = ImportAction::Pay;
        line.slot = slot;
        line.proposed = true;
    }
    return line;
}

std::string PayeeNote(const std::string& payee) {
    std::string note = pursly::PcText(bank::OneLine(payee));
    for (char& c : note)
        if (c == '"') c = '\'';
    if (note.size() > pursly::MaxNoteLength) {
        note.resize(pursly::MaxNoteLength);
        while (!note.empty() && note.back() == ' ') note.pop_back();
    }
    return note;
}

ImportRecording RecordImportLines(const std::vector<ImportLine>& lines, int first_number) {
    ImportRecording recording;
    int number = first_number;
    for (size_t k = 0; k < lines.size(); ++k) {
        const ImportLine& line = lines[k];
        const bank::Transaction& t = line.transaction;
        const pursly::BudgetDay day = DayOf(t.date);
        const pursly::Cents amount = std::llabs(t.cents);
        pursly::Refusal refusal = pursly::Refusal::None;
        pursly::Entry entry;
        switch (line.action) {
            case ImportAction::Skip:
                continue;
            case ImportAction::Pay: {
                pursly::PaymentRequest request;
                request.slot = line.slot;
                request.amount = amount;
                request.note = PayeeNote(t.payee);
                request.confirm_beyond = true;
                const pursly::PaymentResult paid =
                    t.cents < 0 ? pursly::Pay(request, day) : pursly::PaymentResult{};
                refusal = t.cents < 0 ? paid.refusal : pursly::Refusal::Negative;
                if (refusal == pursly::Refusal::None)
                    entry = pursly::PaymentEntry(paid, request.note, day, number);
                break;
            }
            case ImportAction::Income:
            case ImportAction::IncomeToMisc: {
                const bool to_misc = line.action == ImportAction::IncomeToMisc;
                const int misc = to_misc ? pursly::MiscSlot() : 0;
                if (t.cents <= 0)
                    refusal = pursly::Refusal::Negative;
                else if (to_misc && misc == 0)
                    refusal = pursly::Refusal::NoBudget;
                else
                    refusal = AddIncome(amount, misc);
                if (refusal == pursly::Refusal::None) entry = IncomeEntry(t, number, misc);
                break;
            }
            case ImportAction::SavingsMove: {
                const pursly::MoveResult moved = t.cents < 0
                                                     ? pursly::MoveToSavings(0, 0, amount)
                                                     : pursly::MoveFromSavings(0, 0, amount);
                refusal = moved.refusal;
                if (refusal == pursly::Refusal::None) entry = pursly::MoveEntry(moved, day, number);
                break;
            }
        }
        if (refusal != pursly::Refusal::None) {
            recording.refusal = refusal;
            recording.refused_line = k;
            recording.entries.clear();
            return recording;
        }
        // What the bank's statement shows is cleared as it is recorded.
        entry.cleared = true;
        entry.bank_ids = {pursly::BankIdText(t.id)};
        recording.entries.push_back(std::move(entry));
        ++number;
    }
    return recording;
}

}  // namespace purs
