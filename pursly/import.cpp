// Import statement: the bank's OFX, QFX or CSV file read, its transactions matched with the
// register's entries not yet cleared (the matches marked cleared), and the rest recorded as
// payments, income or moves, or skipped, all as one action after the last answer.
//
// Import has a menu entry of its own, after every other, rather than a key of the Checking
// screen: it reads a file and records many entries where Checking asks one figure, and the
// entries a household's fingers know keep their places on the menu.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bank/matching.h"
#include "bank/ofx_reader.h"
#include "bank/payee_rules.h"
#include "bank/statement.h"
#include "bank/statement_text.h"
#include "base/held_signals.h"
#include "base/program_exit.h"
#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/answers.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/envelope_sheet.h"
#include "pursly/import_csv.h"
#include "pursly/import_plan.h"
#include "pursly/pursly.h"
#include "pursly/reconcile.h"
#include "pursly/screen_parts.h"
#include "pursly/session.h"
#include "store/budget_model.h"
#include "store/data_file.h"

namespace purs {

namespace {

constexpr int ListFirstRow = 5;
constexpr int ListRows = 16;
constexpr int DetailRow = 22;

// The file typed at the question, while it is asked.
std::string TypedFile;
std::string NewestFile;

int AcceptFile(const std::string& answer) {
    TypedFile = answer.empty() ? NewestFile : answer;
    return TypedFile.empty() ? -1 : 0;
}

void DrawTitle(const std::string& file) {
    SetColourPair(2);
    ClearScreen();
    PrintAt(1, 1, 2, "IMPORT BANK STATEMENT  " + TodayText + (file.empty() ? "" : "  " + file));
    PrintAt(2, 1, 2, std::string(50, '~'));
}

std::string ShortDate(const bank::Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month % 100, date.day % 100,
                  date.year % 100);
    return text;
}

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The transaction as a list shows it: date, payee, amount.
std::string TransactionText(const bank::Transaction& t) {
    return ShortDate(t.date) + "  " + Padded(pursly::PcText(bank::OneLine(t.payee)), 30) + " " +
           RightAligned(pursly::FormatCents(t.cents), 10);
}

const char* AccountTypeName(bank::AccountType type) {
    switch (type) {
        case bank::AccountType::kChecking:
            return "checking";
        case bank::AccountType::kSavings:
            return "savings";
        case bank::AccountType::kMoneyMarket:
            return "money market";
        case bank::AccountType::kCreditLine:
            return "credit line";
        case bank::AccountType::kCreditCard:
            return "credit card";
        case bank::AccountType::kInvestment:
            return "investment";
        case bank::AccountType::kUnknown:
            break;
    }
    return "account";
}

size_t AccountCount;
int AcceptAccount(const std::string& answer) {
    if (answer.empty()) return 0;
    if (answer.size() > 2 || answer.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int n = std::stoi(answer);
    return n >= 1 && static_cast<size_t>(n) <= AccountCount ? n : -1;
}

// The account of the statement that counts: the only one, or the one the user names among
// several (ENTER: the first checking account). Null after Z.
const bank::Account* ChooseAccount(const bank::Statement& statement, const std::string& file) {
    if (statement.accounts.size() == 1) return &statement.accounts.front();
    DrawTitle(file);
    PrintAt(3, 1, 2, "This file holds several accounts:");
    size_t first_checking = 0;
    for (size_t k = statement.accounts.size(); k-- > 0;)
        if (statement.accounts[k].type == bank::AccountType::kChecking) first_checking = k;
    const size_t shown = std::min<size_t>(statement.accounts.size(), ListRows);
    for (size_t k = 0; k < shown; ++k) {
        const bank::Account& a = statement.accounts[k];
        PrintAt(ListFirstRow + static_cast<int>(k), 2, 2,
                RightAligned(std::to_string(k + 1), 2) + "  " +
                    Padded(AccountTypeName(a.type), 14) + Padded(pursly::PcText(a.number), 24) +
                    std::to_string(a.transactions.size()) + " transactions");
    }
    AccountCount = shown;
    const int chosen =
        AskUntilAccepted(HelpEntry::ImportAccount,
                         "Which account is this budget's checking (1-" + std::to_string(shown) +
                             ", ENTER=" + std::to_string(first_checking + 1) + ") (Z=Menu)",
                         AcceptAccount);
    if (chosen < 0) return nullptr;
    return &statement.accounts[chosen == 0 ? first_checking : static_cast<size_t>(chosen - 1)];
}

bool IsCsvName(const std::string& path) {
    return path.size() >= 4 && bank::Lowered(path.substr(path.size() - 4)) == ".csv";
}

// The register as the import works from it: its text (which the bank ids are written into)
// and its entries.
struct RegisterNow {
    std::string text;
    pursly::RegisterRead read;
};

RegisterNow ReadRegisterNow() {
    RegisterNow now;
    struct stat info {};
    if (::stat(pursly::RegisterFileName, &info) != 0) return now;
    now.text = pursly::ReadRegisterText(pursly::RegisterFileName);
    now.read = pursly::ParseRegister(now.text);
    return now;
}

const pursly::Entry* EntryNumbered(const pursly::RegisterRead& read, int number) {
    for (const pursly::Entry& entry : read.entries)
        if (entry.number == number) return &entry;
    return nullptr;
}

pursly::Cents CheckingAmountOf(const pursly::Entry& entry) {
    pursly::Cents cents = 0;
    for (const pursly::Posting& p : entry.postings)
        if (p.account == pursly::CheckingAccount) cents += p.amount;
    return cents;
}

size_t CandidateCount;
int AcceptCandidate(const std::string& answer) {
    if (AnswerIs(answer, "Ss")) return 0;
    if (answer.empty() || answer.size() > 2 ||
        answer.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int n = std::stoi(answer);
    return n >= 1 && static_cast<size_t>(n) <= CandidateCount ? n : -1;
}

// The user's choice among the entries a transaction may be: the entry's number, 0 for none
// (S: the transaction is left for another import), -1 after Z.
int ChooseCandidate(const bank::Transaction& t, const std::vector<int>& candidates,
                    const pursly::RegisterRead& read, const std::string& file) {
    DrawTitle(file);
    PrintAt(3, 1, 2, "The bank's transaction");
    PrintAt(4, 3, 2, TransactionText(t));
    PrintAt(6, 1, 2, "may be any of these entries of the register:");
    const size_t shown = std::min<size_t>(candidates.size(), ListRows - 4);
    for (size_t k = 0; k < shown; ++k) {
        const pursly::Entry* entry = EntryNumbered(read, candidates[k]);
        if (entry == nullptr) continue;
        const auto date =
            bank::Date{std::stoi(entry->date.substr(0, 4)), std::stoi(entry->date.substr(5, 2)),
                       std::stoi(entry->date.substr(8, 2))};
        PrintAt(8 + static_cast<int>(k), 2, 2,
                RightAligned(std::to_string(k + 1), 2) + "  " + ShortDate(date) + "  " +
                    Padded(entry->description, 30) + " " +
                    RightAligned(pursly::FormatCents(CheckingAmountOf(*entry)), 10));
    }
    CandidateCount = shown;
    const int chosen = AskUntilAccepted(
        HelpEntry::ImportCandidate,
        "Which entry is it (1-" + std::to_string(shown) + "), S=Leave it for later (Z=Menu)",
        AcceptCandidate);
    if (chosen <= 0) return chosen;
    return candidates[static_cast<size_t>(chosen - 1)];
}

std::string ActionText(const ImportLine& line) {
    switch (line.action) {
        case ImportAction::Pay:
            return "pay " + ItemCode[static_cast<size_t>(line.slot)] +
                   (line.proposed ? " (remembered)" : "");
        case ImportAction::Income:
            return "income";
        case ImportAction::IncomeToMisc:
            return "income to MISC";
        case ImportAction::SavingsMove:
            return line.transaction.cents < 0 ? "to savings" : "from savings";
        case ImportAction::Skip:
            break;
    }
    return "skip";
}

void DrawLine(const std::vector<ImportLine>& lines, size_t index, size_t first, bool on) {
    const int row = ListFirstRow + static_cast<int>(index - first);
    const int pair = on ? 1 : 2;
    SetColourPair(pair);
    ClearRow(row);
    PrintAt(
        row, 2, pair,
        TransactionText(lines[index].transaction) + "  " + Padded(ActionText(lines[index]), 22));
    SetColourPair(2);
}

void DrawLines(const std::vector<ImportLine>& lines, size_t first, size_t on,
               const std::string& summary, const std::string& file) {
    DrawTitle(file);
    PrintAt(3, 1, 2, summary);
    PrintAt(4, 2, 2, "DATE      PAYEE                              AMOUNT  RECORD AS");
    for (size_t k = first; k < lines.size() && k < first + ListRows; ++k)
        DrawLine(lines, k, first, k == on);
    if (lines.size() > ListRows)
        PrintAt(ListFirstRow + ListRows, 2, 2,
                "Lines " + std::to_string(first + 1) + "-" +
                    std::to_string(std::min(lines.size(), first + ListRows)) + " of " +
                    std::to_string(lines.size()));
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, 4,
            "\x18\x19 E=Envelope I=Income M=To MISC S=Savings K=Skip ENTER=Next A=All Z=Menu");
}

enum class ListEnd { Record, Back };

// The list of the new transactions, each set by a key: true when the user records them (A, or
// ENTER on the last line, then Y), false after Z.
bool AssignLines(std::vector<ImportLine>& lines, const std::string& summary,
                 const std::string& file) {
    size_t on = 0;
    size_t first = 0;
    DrawLines(lines, first, on, summary, file);
    const auto go_to = [&](size_t to) {
        if (to >= lines.size()) return;
        if (to < first || to >= first + ListRows) {
            first = to < first ? to : to + 1 - ListRows;
            on = to;
            DrawLines(lines, first, on, summary, file);
            return;
        }
        DrawLine(lines, on, first, false);
        on = to;
        DrawLine(lines, on, first, true);
    };
    for (;;) {
        SetColourPair(2);
        ClearRow(DetailRow);
        WaitKey();
        if (HelpOnKey(HelpEntry::ImportLines)) continue;
        if (AnswerIs(KeyIn, "Zz")) {
            AbortToMenu = 1;
            return false;
        }
        ImportLine& line = lines[on];
        const bool money_in = line.transaction.cents > 0;
        bool set = false;
        if (AnswerIs(KeyIn, "Ee")) {
            if (money_in) {
                ShowMessage("Money in is income or a move from savings, not a payment.");
                continue;
            }
            const int slot = ChooseSheetItem("Pay it from this envelope", HelpEntry::ItemChoice);
            if (slot == 0) return false;
            line.action = ImportAction::Pay;
            line.slot = slot;
            line.proposed = false;
            DrawLines(lines, first, on, summary, file);
            set = true;
        } else if (AnswerIs(KeyIn, "Ii") || AnswerIs(KeyIn, "Mm")) {
            if (!money_in) {
                ShowMessage("Money out is a payment from an envelope or a move to savings.");
                continue;
            }
            line.action = AnswerIs(KeyIn, "Mm") ? ImportAction::IncomeToMisc : ImportAction::Income;
            set = true;
        } else if (AnswerIs(KeyIn, "Ss")) {
            line.action = ImportAction::SavingsMove;
            set = true;
        } else if (AnswerIs(KeyIn, "Kk")) {
            line.action = ImportAction::Skip;
            set = true;
        } else if (KeyIn == "8" && on > 0) {
            go_to(on - 1);
            continue;
        } else if (KeyIn == "2") {
            go_to(on + 1);
            continue;
        }
        const bool last = on + 1 == lines.size();
        if (set || KeyIn == "\r") {
            DrawLine(lines, on, first, true);
            if (!last || set) {
                go_to(on + 1);
                continue;
            }
        }
        if (!AnswerIs(KeyIn, "Aa") && !(KeyIn == "\r" && last)) continue;
        const bool record =
            AskYesNo(HelpEntry::ImportRecord, "Record the statement as the list shows it? (Y/N)");
        if (AbortToMenu != 0) return false;
        if (record) return true;
        DrawLines(lines, first, on, summary, file);
    }
}

// The payees the user gave an envelope are remembered for the next import; the rules file's
// failure to be written loses nothing recorded, and is said.
void RememberPayees(const std::vector<ImportLine>& lines, std::vector<bank::PayeeRule> rules) {
    bool changed = false;
    for (const ImportLine& line : lines) {
        if (line.action != ImportAction::Pay || line.proposed) continue;
        const std::string code = ItemCode[static_cast<size_t>(line.slot)];
        const bank::PayeeRule* now = bank::MatchPayee(rules, line.transaction.payee);
        if (now != nullptr && now->envelope == code) continue;
        changed = bank::AddPayeeRule(rules, bank::OneLine(line.transaction.payee), code) || changed;
    }
    if (!changed) return;
    try {
        bank::WritePayeeRulesFile(PayeeRulesFileName, rules);
    } catch (const FatalError& error) {
        ShowMessage(std::string("The payees could not be remembered: ") + error.what());
    }
}

// The statement's account read from the file; null after Z or a file that is no statement
// (its message shown).
std::optional<bank::Account> ReadAccount(const std::string& path) {
    const std::string file = bank::ShownName(path);
    try {
        bank::Statement statement;
        if (IsCsvName(path)) {
            std::optional<bank::Statement> read = ReadCsvStatement(path);
            if (!read) return std::nullopt;
            statement = std::move(*read);
        } else {
            statement = bank::ReadOfxFile(path);
        }
        if (statement.accounts.empty()) throw bank::BadStatement(file, 0, "it holds no account");
        const bank::Account* account = ChooseAccount(statement, file);
        if (account == nullptr) return std::nullopt;
        return *account;
    } catch (const bank::BadStatement& bad) {
        ShowMessage(bad.what());
        AbortToMenu = 1;
        return std::nullopt;
    }
}

}  // namespace

void ImportStatement() {
    DrawTitle("");
    NewestFile = bank::NewestStatementFile(".");
    if (NewestFile.rfind("./", 0) == 0) NewestFile = NewestFile.substr(2);
    PrintAt(4, 1, 2, "The bank's statement: an OFX, QFX or CSV file.");
    PrintAt(5, 1, 2,
            NewestFile.empty() ? "There is no .ofx, .qfx or .csv file in this directory yet."
                               : "The newest here: " + NewestFile);
    if (AskUntilAccepted(HelpEntry::ImportFile,
                         NewestFile.empty() ? "Statement file (Z=Menu)"
                                            : "Statement file (ENTER=" + NewestFile + ") (Z=Menu)",
                         AcceptFile) < 0)
        return;
    const std::string path = TypedFile;
    const std::string file = bank::ShownName(path);
    std::optional<bank::Account> account = ReadAccount(path);
    if (!account) {
        AbortToMenu = 1;
        return;
    }
    std::vector<bank::Transaction>& transactions = account->transactions;
    for (bank::Transaction& t : transactions) t.id = pursly::BankIdText(t.id);

    const RegisterNow now = ReadRegisterNow();
    std::vector<bank::RegisterEntry> entries = MatcherEntries(now.read);
    std::map<int, std::string> matched;  // entry number -> the bank id it is given
    std::vector<bank::TransactionMatch> matches;
    // Each ambiguous transaction is settled by the user, and the rest matched again with it.
    std::vector<bool> left(transactions.size(), false);
    std::vector<bool> chosen_for(transactions.size(), false);
    for (;;) {
        matches = bank::MatchStatement(transactions, entries);
        size_t k = 0;
        while (k < matches.size() && (matches[k].kind != bank::MatchKind::kAmbiguous || left[k]))
            ++k;
        if (k == matches.size()) break;
        const int chosen = ChooseCandidate(transactions[k], matches[k].entries, now.read, file);
        if (chosen < 0) return;
        if (chosen == 0) {
            left[k] = true;
            continue;
        }
        for (bank::RegisterEntry& e : entries)
            if (e.number == chosen) {
                e.bank_ids.push_back(transactions[k].id);
                e.cleared = true;
                matched[chosen] = transactions[k].id;
                chosen_for[k] = true;
            }
    }
    const std::vector<bank::PayeeRule> rules = bank::ReadPayeeRulesFile(PayeeRulesFileName);
    std::vector<ImportLine> lines;
    size_t recorded_already = 0;
    for (size_t k = 0; k < matches.size(); ++k) {
        if (matches[k].kind == bank::MatchKind::kMatched)
            matched[matches[k].entries.front()] = transactions[k].id;
        else if (matches[k].kind == bank::MatchKind::kAlreadyRecorded && !chosen_for[k])
            ++recorded_already;
        else if (matches[k].kind == bank::MatchKind::kUnmatched)
            lines.push_back(ProposeLine(transactions[k], rules));
    }
    const std::string summary = std::to_string(matched.size()) + " matched, " +
                                std::to_string(recorded_already) + " recorded already, " +
                                std::to_string(lines.size()) + " new.";
    if (matched.empty() && lines.empty()) {
        ShowMessage("Nothing new in " + file + ": its " + std::to_string(transactions.size()) +
                    " transactions are recorded already.");
        AbortToMenu = 1;
        return;
    }
    if (!lines.empty()) {
        if (!AssignLines(lines, summary, file)) {
            AbortToMenu = 1;
            return;
        }
    } else {
        DrawTitle(file);
        PrintAt(3, 1, 2, summary);
        if (!AskYesNo(HelpEntry::ImportRecord, "Mark the matched entries cleared? (Y/N)")) {
            AbortToMenu = 1;
            return;
        }
    }
    const ImportRecording recording = RecordImportLines(lines, Session.next_entry);
    if (recording.refusal != pursly::Refusal::None) {
        const bank::Transaction& refused = lines[recording.refused_line].transaction;
        ShowMessage(PayeeNote(refused.payee) + ": " + pursly::RefusalText(recording.refusal));
        AbortToMenu = 1;
        return;
    }
    {
        // The matched entries get their ids before anything else is written: a stop after it
        // leaves them known as the bank's, so the next import offers them as nothing new.
        const HeldSignals held;
        WriteWithRetryOffer(
            [&] { pursly::AddBankIds(pursly::RegisterFileName, now.text, now.read, matched); });
        std::vector<int> cleared;
        for (const auto& [number, id] : matched) cleared.push_back(number);
        if (!cleared.empty())
            WriteWithRetryOffer([&] { pursly::MarkCleared(pursly::RegisterFileName, cleared); });
    }
    std::vector<pursly::Entry> recorded = recording.entries;
    DrawTitle(file);
    PrintAt(3, 1, 2, summary);
    PrintAt(5, 1, 2,
            std::to_string(matched.size()) + " entries matched, " +
                std::to_string(recorded.size()) + " transactions recorded.");
    PrintFigure(7, "Checking balance by PURSLY", 40, pursly::CheckingCents());
    if (account->closing_balance)
        PrintFigure(8, "Balance on the bank statement", 40, account->closing_balance->cents);
    RememberPayees(lines, rules);
    if (recorded.empty()) {
        ShowMessage("The statement is imported.");
    } else {
        Session.pending = std::move(recorded.back());
        recorded.pop_back();
        Session.pending_before = std::move(recorded);
        FinishRecordedAction("The statement is imported.");
    }
    // The statement's closing balance goes on to the reconcile, with the balances the bank's
    // figures made (the opening, a balance typed in pursprep, an agreed statement) ticked: the
    // bank's balance holds them. The rest the import has cleared already.
    if (!account->closing_balance) return;
    std::vector<int> ticked;
    for (const pursly::Entry& entry : now.read.entries)
        if (!entry.cleared && IsBankFigure(entry) && CheckingAmountOf(entry) != 0)
            ticked.push_back(entry.number);
    ReconcileWithStatement(account->closing_balance->cents, ticked);
}

}  // namespace purs
