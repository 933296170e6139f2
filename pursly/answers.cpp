#include "pursly/answers.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "pursly/core/envelopes.h"
#include "pursly/help_texts.h"
#include "store/budget_model.h"
#include "term/screen.h"

namespace purs {

namespace {

// The question with " (H=Help)" after it, when the row holds both and min_room characters
// more; a question too long for it is asked as it is, and H works there still.
std::string WithHelpKey(std::string_view question, size_t min_room) {
    constexpr std::string_view HelpKeyText = " (H=Help)";
    std::string text(question);
    if (text.size() + HelpKeyText.size() + min_room <= static_cast<size_t>(Screen::Cols))
        text += HelpKeyText;
    return text;
}

// Asks on the prompt row until the answer is not a request for help; each request shows the
// help and asks the question again. Entry holds the answer. A lone H (or h) is always help,
// in a note as well: the one letter is no shop or check number a household would keep, and
// a key that means help at every question but one would be a trap. An H among other text is
// text.
void AskOnPromptRow(HelpEntry help, std::string_view question) {
    // "? " and six characters: an answer longer than the rest of the row runs on to row 25.
    constexpr size_t AnswerRoom = 2 + 6;
    for (;;) {
        SetColourPair(3);
        ClearRow(PromptRow);
        PrintAt(PromptRow, 1, 3, WithHelpKey(question, AnswerRoom));
        Entry = AskPromptRowAnswer(HelpEndingKeys());
        if (!IsHelpKey(Entry)) return;
        ShowPurslyHelp(help);
    }
}

// "Your entry, ... is in error. Press any key", with the reason after "error: " where there is
// one. The reason is what the household needs, so it keeps the one row: an entry too long to
// leave it room is shown cut, its first characters and "...".
void RefuseEntry(std::string_view why = {}) {
    SetColourPair(3);
    ClearRow(PromptRow);
    if (why.empty()) {
        PrintAt(PromptRow, 1, 3, EntryMessage(Entry, " is in error. Press any key"));
    } else {
        const std::string rest = " is in error: " + std::string(why) + ". Press any key";
        constexpr std::string_view Cut = "...";
        const size_t room = static_cast<size_t>(Screen::Cols) - EntryMessage("", rest).size();
        const std::string shown =
            Entry.size() <= room ? Entry : Entry.substr(0, room - Cut.size()) + std::string(Cut);
        PrintAt(PromptRow, 1, 3, EntryMessage(shown, rest));
    }
    WaitKey();
}

}  // namespace

bool AskAmount(HelpEntry help, std::string_view question, std::int64_t preset_cents,
               std::int64_t& cents, bool negative_allowed) {
    for (;;) {
        AskOnPromptRow(help, question);
        if (AnswerIs(Entry, "Zz")) {
            AbortToMenu = 1;
            return false;
        }
        if (AnswerIs(Entry, "Dd") || AnswerIs(Entry, "Ee")) {
            RefuseEntry("a command letter, not an amount");
            continue;
        }
        // Without negative_allowed a minus sign anywhere is refused, as the number check
        // refuses it; with it, one leading minus is ParseCents' to take.
        if (!negative_allowed && Entry.find('-') != std::string::npos) {
            RefuseEntry("no minus sign");
            continue;
        }
        if (Entry.find_first_not_of(' ') == std::string::npos && preset_cents >= 0) {
            cents = preset_cents;
            return true;
        }
        const std::optional<pursly::Cents> typed = pursly::ParseCents(Entry);
        if (!typed) {
            RefuseEntry(pursly::WhyNotCents(Entry));
            continue;
        }
        cents = *typed;
        return true;
    }
}

bool AskNote(HelpEntry help, std::string_view question, std::string& note) {
    for (;;) {
        AskOnPromptRow(help, question);
        if (AnswerIs(Entry, "Zz")) {
            AbortToMenu = 1;
            return false;
        }
        // The note goes into the data file's texts, which cannot hold a double quote.
        if (Entry.size() > pursly::MaxNoteLength) {
            RefuseEntry("at most " + std::to_string(pursly::MaxNoteLength) + " characters");
            continue;
        }
        if (HoldsDoubleQuote(Entry)) {
            RefuseEntry("no double quote");
            continue;
        }
        note = Entry;
        return true;
    }
}

int AskUntilAccepted(HelpEntry help, std::string_view question,
                     int (*accept)(const std::string& answer)) {
    for (;;) {
        AskOnPromptRow(help, question);
        if (AnswerIs(Entry, "Zz")) {
            AbortToMenu = 1;
            return -1;
        }
        const int accepted = accept(Entry);
        if (accepted >= 0) {
            ClearRow(PromptRow);
            return accepted;
        }
        RefuseEntry();
    }
}

int SlotNumberOf(const std::string& answer) {
    // The two-character limit also keeps std::stoi from overflowing. "07" gives slot 7, while
    // "123" or "4x" becomes 0, so the -1 for bad input relies on SlotInUse turning 0 down.
    const bool digits = !answer.empty() && answer.size() <= 2 &&
                        answer.find_first_not_of("0123456789") == std::string::npos;
    const int slot = digits ? std::stoi(answer) : 0;
    return pursly::SlotInUse(slot) ? slot : -1;
}

namespace {

// The reserve accounts in use, with their numbers, names and what each holds, and free
// savings, for the key line while an account is asked. Five long names with large figures
// do not fit the row: then the heading goes, and then the figures, the numbers and names
// being what the answer needs.
std::string SavingsAccountsLine() {
    for (int shorter = 0; shorter <= 2; ++shorter) {
        const bool figures = shorter < 2;
        std::string line = shorter == 0 ? "Reserve accounts:  " : "";
        for (int a = 1; a <= MaxSavings; ++a) {
            if (!pursly::ReserveInUse(a)) continue;
            line += std::to_string(a) + " " + SavingsCode[static_cast<size_t>(a)];
            if (figures) line += " " + pursly::FormatCents(pursly::ReserveCents(a));
            line += "  ";
        }
        line += "ENTER=free savings";
        if (figures) line += " " + pursly::FormatCents(pursly::FreeSavingsCents());
        if (line.size() <= static_cast<size_t>(Screen::Cols)) return line;
    }
    return "";
}

}  // namespace

int AskSavingsAccount(HelpEntry help, std::string_view question) {
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, 4, SavingsAccountsLine());
    return AskUntilAccepted(help, question, [](const std::string& answer) {
        if (answer.empty()) return 0;
        const int account =
            answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5' ? answer[0] - '0' : 0;
        return account != 0 && pursly::ReserveInUse(account) ? account : -1;
    });
}

void AskYesNoKey(HelpEntry help, std::string_view question) {
    AskOneKey(help, question, "YyNnZz");
}

void AskOneKey(HelpEntry help, std::string_view question, std::string_view answers) {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, 3, WithHelpKey(question, 0));
    for (;;) {
        WaitKey();
        if (AnswerIs(KeyIn, answers)) return;
        HelpOnKey(help);
    }
}

bool AskYesNo(HelpEntry help, std::string_view question) {
    AskYesNoKey(help, question);
    if (AnswerIs(KeyIn, "Zz")) AbortToMenu = 1;
    return AnswerIs(KeyIn, "Yy");
}

bool HelpOnKey(HelpEntry help) {
    if (!IsHelpKey(KeyIn)) return false;
    ShowPurslyHelp(help);
    return true;
}

void ShowMessage(std::string_view message) {
    SetColourPair(3);
    ClearRow(PromptRow);
    std::string text(message);
    text += " Press any key.";
    PrintAt(PromptRow, 1, 3, text);
    WaitKey();
    ClearRow(PromptRow);
}

}  // namespace purs
