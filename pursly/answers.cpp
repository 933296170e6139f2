#include "pursly/answers.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/screen_parts.h"
#include "pursly/core/envelopes.h"
#include "pursly/help_texts.h"
#include "store/budget_model.h"

namespace purs {

namespace {

constexpr size_t MaxNoteLength = 24;  // as the payment logic and ItemNotes keep it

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

void RefuseEntry() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, 3, EntryMessage(Entry, " is in error. Press any key"));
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
        // The number check refuses any minus sign; a signed amount is left to ParseCents,
        // which takes one leading minus and refuses the rest with the same message.
        if (!negative_allowed) {
            StepSignal = 0;
            CheckNumberEntry();
            if (StepSignal == 1) {
                StepSignal = 0;
                continue;
            }
        }
        const bool command = AnswerIs(Entry, "Dd") || AnswerIs(Entry, "Ee");
        if (Entry.find_first_not_of(' ') == std::string::npos && !command) {
            if (preset_cents >= 0) {
                cents = preset_cents;
                return true;
            }
            RefuseEntry();
            continue;
        }
        const std::optional<pursly::Cents> typed =
            command ? std::nullopt : pursly::ParseCents(Entry);
        if (!typed) {
            RefuseEntry();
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
        if (Entry.size() > MaxNoteLength || HoldsDoubleQuote(Entry)) {
            RefuseEntry();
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
    const bool digits = !answer.empty() && answer.size() <= 2 &&
                        answer.find_first_not_of("0123456789") == std::string::npos;
    const int slot = digits ? std::stoi(answer) : 0;
    return pursly::SlotInUse(slot) ? slot : -1;
}

int AskSavingsAccount(HelpEntry help, std::string_view question) {
    return AskUntilAccepted(help, question, [](const std::string& answer) {
        if (answer.empty()) return 0;
        const int account =
            answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5' ? answer[0] - '0' : 0;
        return account != 0 && pursly::ReserveInUse(account) ? account : -1;
    });
}

void AskYesNoKey(HelpEntry help, std::string_view question) {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, 3, WithHelpKey(question, 0));
    for (;;) {
        WaitKey();
        if (AnswerIs(KeyIn, "YyNnZz")) return;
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
