#include "console/save_prompts.h"

#include "base/held_signals.h"
#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "store/budget_model.h"
#include "term/screen.h"

namespace purs {

namespace {

class PromptRowSavePrompts : public SavePrompts {
  public:
    // Asked again until the user answers with D (shifted or not).
    // Both waits let a held stop through: what was written so far is whole.
    void AskForDisk(std::string_view prompt) override {
        const SignalsLetThrough waiting;
        SetColourPair(3);
        do {
            ShowSaveMessage(prompt);
            WaitKey();
        } while (!AnswerIs(KeyIn, "Dd"));
    }
    void Tell(std::string_view message) override { ShowSaveMessage(message); }
    void ClearMessage() override { ClearSaveMessage(); }
    void BeforeWriting() override { ShowNow(); }
    void Finish() override { SetColourPair(2); }
    bool OfferRetry(std::string_view message) override {
        const SignalsLetThrough waiting;
        const Screen before = TheScreen();
        SetColours(7, 0);
        ClearScreen();
        MoveCursor(RetryOfferRow, 1);
        PrintText("Press R to save again once space is freed or the disk is ready.");
        MoveCursor(PromptRow, 1);
        PrintText(message);
        MoveCursor(ContinueRow, 1);
        PrintText("Hit any key to return to system");
        WaitKey();
        if (!AnswerIs(KeyIn, "Rr")) return false;
        TheScreen() = before;
        return true;
    }

  private:
    static constexpr int RetryOfferRow = 22;  // above the stop's own two rows, one row apart
};

}  // namespace

SavePrompts& ConsoleSavePrompts() {
    // Built at first use and shared by later callers.
    static PromptRowSavePrompts prompts;
    return prompts;
}

int SaveMessageCol() {
    return MenuChoice == 4 ? 20 : 1;
}

void ClearSaveMessage() {
    if (SaveMessageCol() == 20)
        ClearRowTail(PromptRow);
    else
        ClearRow(PromptRow);
}

void ShowSaveMessage(std::string_view text) {
    // Clearing moves the cursor, so the position is set after it.
    ClearSaveMessage();
    MoveCursor(PromptRow, SaveMessageCol());
    PrintText(text);
}

}  // namespace purs
