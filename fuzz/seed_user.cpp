#include "fuzz/seed_user.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "base/program_exit.h"
#include "console/console.h"
#include "console/save_prompts.h"
#include "platform/machine.h"
#include "platform/test_machine.h"
#include "pursly/pursly.h"
#include "pursly/session.h"
#include "shell/shell.h"
#include "store/budget_model.h"
#include "term/display.h"
#include "term/screen.h"
#include "term/scripted_display.h"
#include "testing/harness/fixture.h"
#include "testing/harness/key_stream.h"

namespace purs::harness {

namespace {

bool Has(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

class User : public Display {
  public:
    User(std::vector<int> rows, bool changes, bool pursly, std::string statement)
        : rows_(std::move(rows)),
          changes_(changes),
          pursly_(pursly),
          statement_(std::move(statement)) {}
    void Show(const Screen&) override {}
    std::string PollKey() override { return {}; }
    void SetNumLock(bool) override {}
    void Release() override {}
    std::string NextKey() override;

    // Filled while the program runs and copied out by RunAsUser, also when the run was cut short.
    UserRun run;

  private:
    std::string Answer();
    std::string PurslyAnswer(const std::string& all, const std::string& q);
    std::string Once(const std::string& question, const std::string& first,
                     const std::string& later) {
        return asked_[question]++ == 0 ? first : later;
    }
    std::vector<int> rows_;
    bool changes_;
    bool pursly_;
    std::string statement_;
    size_t chosen_ = 0;  // the entries of rows_ chosen so far
    bool ending_ = false;
    int codes_ = 0;
    std::string pending_;
    std::string last_screen_;
    int same_ = 0;
    std::map<std::string, int> asked_;
};

std::string AllRows() {
    std::string text;
    for (int row = 1; row <= Screen::Rows; ++row) text += TheScreen().RowText(row) + "\n";
    return text;
}

std::string BottomRows() {
    std::string text;
    for (int row = 20; row <= Screen::Rows; ++row) text += TheScreen().RowText(row) + "\n";
    return text;
}

std::string User::Answer() {
    std::string all = AllRows();
    std::string q = BottomRows();
    bool at_menu = TheScreen().RowText(5).compare(37, 4, "MENU") == 0 && Has(q, "arrows");
    if (at_menu) {
        if (chosen_ < rows_.size()) {
            const int row = rows_[chosen_++];
            return std::string(9, '8') + std::string(static_cast<size_t>(row), '2') + "\r";
        }
        run.completed = true;
        ending_ = true;
        // End Session: pursprep's last entry, pursly's the one before Import.
        return std::string(9, '8') + std::string(pursly_ ? 7 : 9, '2') + "\r";
    }
    if (Has(all, "Please enter the date")) return "04-17-92\r";
    if (pursly_) {
        std::string answer = PurslyAnswer(all, q);
        if (!answer.empty()) return answer;
    }
    if (Has(all, "Hit any key to return to system")) return " ";
    if (Has(all, "Reread? (Y")) return "N";
    if (Has(q, "Save data? (Y/N)")) return "Y";
    if (Has(q, "Do you want to print this page")) return "Y";
    if (Has(q, "When printer is ON")) return "D";
    if (Has(q, "To print page press")) return " ";
    if (Has(q, "Place back-up disk") || Has(q, "Place program disk")) return "D";
    if (Has(all, "Proceed? (Y/N)")) return "Y";
    if (Has(all, "Is this your last Code entry")) return codes_ >= 3 ? "Y" : "N";
    if (Has(all, "Any changes? (Y/N)")) return changes_ ? Once("budget changes", "Y", "N") : "N";
    if (Has(q, "Use Arrow keys to move Cursor") || Has(q, "Arrow keys move cursor"))
        return Once("grid " + q.substr(0, 30), "26R", "D");
    if (Has(q, "Any Income changes")) return changes_ ? Once("income", "Y", "N") : "N";
    if (Has(q, "Any Savings changes")) return changes_ ? Once("savings", "Y", "N") : "N";
    if (Has(q, "Any change in Checking Account Balance"))
        return changes_ ? Once("checking", "Y", "N") : "N";
    if (Has(q, "Balance of Checking Account")) return "612.34\r";
    if (Has(all, "Do you wish to revise your")) return "N\r";
    if (Has(all, "How many Time-Payment accounts")) return "1\r";
    if (Has(all, "Which week of the month is it") || Has(q, "Which Week of the month?")) return "2";
    if (Has(all, "End of explanation")) return " ";
    if (Has(q, "Add or Delete?") || Has(q, "elete? ('A' or 'D')"))
        return Once("add or delete", "A", "D");
    if (Has(q, "Is new item a Time-Payment account")) return "N";
    if (Has(q, "Enter # of Budget-item you wish to delete")) return "2\r";
    if (Has(q, "Are you done adding or deleting")) return "Y";
    if (Has(q, "Enter code (5 letters")) {
        ++codes_;
        if (codes_ == 3) return "MISC\r";
        if (codes_ > 3) return "D\r";
        return codes_ == 1 ? "LOAN\r" : "FOOD\r";
    }
    if (Has(q, "Interest Rate")) return ".075\r";
    if (Has(q, "Escrow")) return "25\r";
    if (Has(q, "Enter Balance")) return "5000\r";
    if (Has(q, "payment required")) return "120.5\r";
    if (Has(q, "how often paid")) return codes_ == 1 ? "M\r" : "Q\r";
    if (Has(q, "Wk of month bill is due")) return "2\r";
    if (Has(q, "month is this item next due")) return "3\r";
    if (Has(q, "payments in arrears")) return "1\r";
    if (Has(q, "Enter Source #")) return Once("source", "WAGES\r", "D\r");
    if (Has(q, "Enter amount of Source")) return "1800\r";
    if (Has(q, "How often received")) return "M\r";
    if (Has(q, "Total Savings?")) return "4000\r";
    if (Has(q, "Enter code of Reserve acct")) return Once("reserve", "EMERG\r", "D\r");
    if (Has(q, "Enter amt. in Rsrve Acct")) return "1500\r";
    if (Has(all, "press any key") || Has(all, "Press any key") || Has(all, "to continue"))
        return " ";
    run.unknown.push_back(q);
    return "\r";
}

// The last figure on a row of the screen, as typed ("1234.56").
std::string FigureOnRow(int row) {
    // Works backwards from the last digit to the nearest character that cannot belong to a number.
    // "Balance $1,234.56" stops at the dollar sign and gives 1234.56; a row without digits gives
    // 0.
    std::string text = TheScreen().RowText(row);
    size_t end = text.find_last_of("0123456789");
    if (end == std::string::npos) return "0";
    size_t start = text.find_last_not_of("0123456789.,-", end);
    std::string figure;
    // When the figure starts the row, start is npos and the unsigned end - start wraps to end + 1,
    // which is just the length needed.
    for (char c : text.substr(start == std::string::npos ? 0 : start + 1, end - start))
        if (c != ',') figure += c;
    return figure;
}

// pursly's questions; "" for a screen it shares with pursprep (saving, printing, messages).
std::string User::PurslyAnswer(const std::string& all, const std::string& q) {
    if (Has(q, "Load PURSPREP now? (Y/N)")) return "N";
    if (Has(q, "Income from ")) return changes_ ? Once("income", "321.09\r", "\r") : "\r";
    if (Has(q, "Amount of it to put in savings")) return changes_ ? "20\r" : "\r";
    if (Has(q, "Into which reserve account")) return "\r";
    if (Has(all, "Deposit more this week? (Y/N)")) return "Y";
    // The marker's help stays on its row while the number is asked.
    if (Has(q, "Item number? (Z=Menu)")) return "1\r";
    if (Has(q, "move marker. ENTER=")) return changes_ ? "N" : "2\r";
    if (Has(q, "Amount paid (ENTER=")) return "\r";
    if (Has(all, "Pay it anyway? (Y/N)")) return "Y";
    // Beyond the envelope: covered from the unassigned money, or with changes paid anyway.
    if (Has(q, "U=Cover from unassigned")) return changes_ ? "Y" : "U";
    if (Has(q, "Note: check number or shop")) return "chk 101\r";
    // Checking to savings, or with changes back.
    if (Has(q, "Move from: ")) return Once("from", changes_ ? "S\r" : "U\r", "Z\r");
    if (Has(q, "Move to: ")) return Once("to", changes_ ? "U\r" : "S\r", "Z\r");
    if (Has(q, "Savings: reserve account")) return "\r";
    if (Has(q, "Move how much")) return Once("amount", "10\r", "Z\r");
    if (Has(q, "Balance on the bank statement"))
        return changes_ ? "612.34\r" : FigureOnRow(4) + "\r";
    // The entries not yet cleared: the newest ticked and the statement recorded, a difference
    // taken (the key line stays while it is asked).
    if (Has(all, "Take the difference and record the statement? (Y/N)")) return "Y";
    if (Has(q, "D=Done")) return Once("ticks", " D", "D");
    if (Has(q, "S=Sheet  Z=Menu")) return "2Z";
    if (Has(q, "B=Bar chart")) return "22B";
    // The Register: with changes, the newest entry's detail and its void (refused for the
    // opening, which a fresh fixture's register holds alone); else a search and back.
    if (Has(q, "ENTER=Detail  F=Find")) return changes_ ? Once("register", "\r", "Z") : "238F1\rNZ";
    // (The detail's key line stays while the void's question is asked.)
    if (Has(q, "Void the ")) return "Y";
    if (Has(q, "V=Void this entry")) return changes_ ? Once("void", "V", "Z") : "Z";
    // Import: the file, a new bank's columns as guessed, the first candidate of a transaction
    // several entries may be; the list as proposed, or with changes the second line paid from
    // an envelope, the third a move to savings, the fourth skipped.
    if (Has(q, "Statement file (")) return statement_ + "\r";
    if (Has(q, "Which bank's file is it")) return "Other Bank\r";
    if (Has(q, "Your bank's name (ENTER=") || Has(q, "Separator: comma") ||
        Has(q, "Does the first line name the columns?") || Has(q, "with a decimal comma") ||
        Has(q, "Date format, as") || Has(q, ", 0=none, ENTER=") ||
        Has(q, "Which account is this budget's checking"))
        return "\r";
    if (Has(q, "Which entry is it (1-")) return "1\r";
    if (Has(all, "Record the statement as the list shows it? (Y/N)") ||
        Has(all, "Mark the matched entries cleared? (Y/N)"))
        return "Y";
    // (The list's key line stays while its question is asked.)
    if (Has(q, "K=Skip ENTER=Next")) return changes_ ? Once("list", "2E", "SKA") : "A";
    return "";
}

std::string User::NextKey() {
    if (pending_.empty()) {
        // Tested only when no keys are pending, so the keys for leaving are all handed over before
        // this can throw.
        if (ending_) throw KeysExhausted();  // End Session was chosen and did not end
        std::string screen = AllRows();
        same_ = screen == last_screen_ ? same_ + 1 : 0;
        last_screen_ = screen;
        // Stops a run that goes round in circles: more than 30 repeats of one screen, or over 3000
        // keys. Both are tested between answers, so an answer already begun is finished.
        if (same_ > 30 || run.keys.size() > 3000) throw KeysExhausted();
        pending_ = Answer();
        if (std::getenv("PURS_USER_TRACE") != nullptr)
            std::fprintf(stderr, "---- answer %s\n%s", pending_.c_str(), AllRows().c_str());
    }
    // Each character is one key. The answers hold no two-byte keys, which this would split.
    std::string key(1, pending_[0]);
    pending_.erase(0, 1);
    run.keys.push_back(key);
    return key;
}

UserRun RunAsUser(const std::filesystem::path& dir, int fixture, const std::vector<int>& rows,
                  bool changes, bool printer, int disk_setup, bool pursly,
                  const std::string& statement = "") {
    ResetBudgetModel();
    ResetRunState();
    ResetConsole();
    ResetPurslySession();
    PrepareDataDir(dir, FixtureModel(fixture, disk_setup));
    if (fixture != 0) WriteBankStatements(dir);  // as the session's fixture has them
    std::error_code ec;
    std::filesystem::create_directory(dir / "DRIVEA", ec);
    std::filesystem::create_directory(dir / "DRIVEB", ec);
    auto old = std::filesystem::current_path(ec);
    std::filesystem::current_path(dir, ec);
    User user(rows, changes, pursly, statement);
    TestMachine machine;
    if (printer) machine.memory[EquipmentHighByte] = 0x40;
    InstallDisplay(&user);
    InstallSavePrompts(&ConsoleSavePrompts());
    InstallMachine(&machine);
    try {
        if (pursly)
            RunPursly();
        else
            RunPursprep();
        user.run.completed = true;  // the program ended: End Session or the hand-over
    } catch (...) {
    }
    InstallDisplay(nullptr);
    InstallSavePrompts(nullptr);
    InstallMachine(nullptr);
    std::filesystem::current_path(old, ec);
    // The date is given by the seed's first byte, so it is not part of the keys.
    auto& keys = user.run.keys;
    if (keys.size() >= 9) keys.erase(keys.begin(), keys.begin() + 9);
    return user.run;
}

}  // namespace

UserRun RunPurslyEntryAsUser(const std::filesystem::path& dir, int fixture, int row, bool changes) {
    return RunAsUser(dir, fixture, {row}, changes, false, 4, true);
}

UserRun RunPurslyEntriesAsUser(const std::filesystem::path& dir, int fixture,
                               const std::vector<int>& rows, bool changes,
                               const std::string& statement) {
    return RunAsUser(dir, fixture, rows, changes, false, 4, true, statement);
}

UserRun RunMenuEntryAsUser(const std::filesystem::path& dir, int fixture, int row, bool changes,
                           bool printer, int disk_setup) {
    return RunAsUser(dir, fixture, {row}, changes, printer, disk_setup, false);
}

}  // namespace purs::harness
