// The end of an action: after a completed one the save, then the offer to print the page on
// the screen; after an abandoned one the reload of what was last saved.
#include "console/console.h"
#include "console/input_state.h"
#include "console/keys.h"
#include "console/save_prompts.h"
#include "platform/machine.h"
#include "shell/program_parts.h"
#include "store/budget_model.h"
#include "store/data_file.h"

namespace purs {

namespace {

bool WantsPrintedPage() {
    SetColourPair(3);
    ShowSaveMessage("Do you want to print this page? (Y/N)");
    WaitYesNo();
    return !AnswerIs(KeyIn, "Nn");
}

void WaitForPrinterOn() {
    do {
        ShowSaveMessage("When printer is ON, press SHIFT D.");
        WaitKey();
    } while (!AnswerIs(KeyIn, "Dd"));
}

// Two pages share a sheet: the form feed goes out after every second printed page.
void CountPrintedPage() {
    ++PrintedPages;
    if (PrintedPages < 2) return;
    PrintedPages = 0;
    CurrentMachine().SendToPrinter("\f\r\n");
}

}  // namespace

void ReloadAfterAbort() {
    if (AbortToMenu == 2) AbortToMenu = 0;
    if (AbortToMenu != 1) return;
    AbortToMenu = 0;
    SetColourPair(4);
    ClearRow(StatusRow);
    SetColourPair(3);
    MoveCursor(PromptRow, 1);
    PrintText("Loading last-saved data");
    ShowNow();  // on the terminal before the file is read, not after
    LoadDataFile();
}

void CloseScreen() {
    SaveClosingData();
    OfferPrintedPage();
}

void SaveClosingData() {
    SetColourPair(3);
    ShowSaveMessage("Now Saving Data.");
    SaveDataFile();
}

void OfferPrintedPage() {
    if (PrinterCount == 0) return;
    if (!WantsPrintedPage()) return;
    WaitForPrinterOn();
    ShowSaveMessage("To print page press SHIFT and PRTSC, and then press any key");
    WaitKey();
    // A terminal has no print-screen key that reaches the printer, so after the key the
    // program sends the page itself, as it stands with this prompt on it, like the key did.
    CurrentMachine().PrintScreen(TheScreen());
    CountPrintedPage();
    ClearRow(PromptRow);
    SetColourPair(2);
}

}  // namespace purs
