#include "testing/harness/responder.h"

#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/save_prompts.h"
#include "items/budget_sheet.h"
#include "platform/test_machine.h"
#include "store/budget_model.h"
#include "term/display.h"
#include "term/screen.h"
#include "testing/harness/fixture.h"

namespace purs::harness {

namespace {

std::string RowsText(int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row) text += TheScreen().RowText(row) + "\n";
    return text;
}

bool Has(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

const char* const kFrequencies[] = {"M", "W", "Q", "S", "A", "I"};

}  // namespace

std::string CreationResponder::Answer() {
    std::string all = RowsText(1, Screen::Rows);
    std::string bottom = RowsText(20, Screen::Rows);
    if (Has(all, "Reread? (Y")) return "N";
    if (Has(bottom, "Any changes?")) throw CreationRunOver{};
    if (Has(all, "End of explanation") || Has(bottom, "press any key") ||
        Has(bottom, "Press any key"))
        return " ";
    if (Has(all, "How many Time-Payment accounts")) return std::to_string(time_pay_) + "\r";
    if (Has(all, "Which week of the month is it")) return "2";
    if (Has(bottom, "Is this your last Code entry")) return codes_given_ >= items_ ? "Y" : "N";
    if (Has(bottom, "Enter code (5 letters")) {
        if (codes_given_ >= items_) return "D\r";
        ++codes_given_;
        if (codes_given_ >= items_) return "MISC\r";
        return "C" + std::to_string(100 + codes_given_).substr(1) + "\r";
    }
    if (Has(bottom, "Interest Rate")) return ".075\r";
    if (Has(bottom, "Escrow")) return "25\r";
    if (Has(bottom, "Enter Balance")) return "5000\r";
    if (Has(bottom, "payment required")) return "120.5\r";
    if (Has(bottom, "how often paid")) return std::string(kFrequencies[frequency_++ % 6]) + "\r";
    if (Has(bottom, "Wk of month bill is due")) return "2\r";
    if (Has(bottom, "month is this item next due")) return "3\r";
    if (Has(bottom, "payments in arrears")) return "0\r";
    throw UnknownQuestion("no answer known for:\n" + all);
}

std::string CreationResponder::NextKey() {
    if (pending_.empty()) {
        std::string screen = RowsText(1, Screen::Rows);
        same_screen_ = screen == last_screen_ ? same_screen_ + 1 : 0;
        last_screen_ = screen;
        if (same_screen_ > 20) throw UnknownQuestion("the screen stopped changing:\n" + screen);
        pending_ = Answer();
    }
    std::string key(1, pending_[0]);
    pending_.erase(0, 1);
    keys_.push_back(key);
    return key;
}

std::vector<std::string> CreationRunKeys(int items, int time_pay) {
    ResetBudgetModel();
    ResetRunState();
    ResetConsole();
    Model = BlankSlotsModel();
    TodayText = "04-17-92";
    CurrentMonth = 4;
    MenuChoice = 1;
    CreationResponder responder(items, time_pay);
    TestMachine machine;
    InstallDisplay(&responder);
    InstallSavePrompts(&ConsoleSavePrompts());
    InstallMachine(&machine);
    std::vector<std::string> keys;
    try {
        ShowBudgetSheet();
        if (AbortToMenu == 0) keys = responder.Keys();
    } catch (const CreationRunOver&) {
        keys = responder.Keys();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "creation run not completed: %s\n", e.what());
    }
    InstallDisplay(nullptr);
    InstallSavePrompts(nullptr);
    InstallMachine(nullptr);
    return keys;
}

}  // namespace purs::harness
