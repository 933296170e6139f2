#include "income/income.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_parts.h"
#include "store/budget_model.h"
#include "store/data_file.h"

namespace purs {

namespace {

constexpr int FirstSourceRow = 4;
constexpr int LastSourceRow = FirstSourceRow + MaxIncome - 1;  // 9
constexpr int CodeCol = 3;
constexpr int AmountCol = 9;

// The choices of "How often received? ": the initial in pair 5, the rest in pair 3.
struct FrequencyChoice {
    const char* initial;
    const char* rest;
};
constexpr FrequencyChoice FrequencyChoices[] = {
    {"W", "eekly, "},       {"M", "onthly, "}, {"Q", "uarterly, "},
    {"S", "emiannually, "}, {"A", "nnually"},
};

bool SourceInRange() {
    return CurrentItem >= 1 && CurrentItem <= MaxIncome;
}

void PrintSourceNumber() {
    MoveCursor(CursorRow, 2);
    PrintMasked(NumberMask, CurrentItem);
}

// Prints a figure through its mask where an earlier one stood. A figure too wide for the
// mask is shown wider (with the overflow mark), so a narrower one printed over it is padded
// with blanks to the earlier width: no digits of the earlier figure may stay behind it.
void PrintOverFigure(std::string_view mask, double figure, double earlier) {
    std::string text = FormatMasked(mask, figure);
    const size_t earlier_width = FormatMasked(mask, earlier).size();
    if (text.size() < earlier_width) text.append(earlier_width - text.size(), ' ');
    PrintText(text);
}

// The TOTAL row and the closing rule of the block.
void PrintIncomeTotal() {
    PrintAt(11, 2, 2, "TOTAL");
    AddUpTotalIncome();
    MoveCursor(11, 11);
    PrintMasked(TotalMask, TotalIncome);
    PrintAt(12, 2, Rule51);
    SetColourPair(4);
    ClearRow(StatusRow);
}

// Asks the sources from CurrentItem (on row CursorRow) through source 6.
void EnterMissingSources() {
    for (;;) {
        SetColourPair(2);
        PrintSourceNumber();
        EnterIncomeCode();
        if (AbortToMenu != 0) return;
        if (IsAnswer(Entry, 'D')) {
            AddUpTotalIncome();
            return;
        }
        if (SourceInRange() && IncomeCode[CurrentItem] == PlaceholderCode) {
            ++CursorRow;  // the last source was answered as none
            break;
        }
        EnterIncomeAmount();
        if (AbortToMenu != 0) return;
        if (IsAnswer(Entry, 'D')) {
            AddUpTotalIncome();
            return;
        }
        ++CursorRow;
        CursorCol = CodeCol;
        ++CurrentItem;
        if (CurrentItem > MaxIncome) break;
    }
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(CursorRow, 11, 2, Rule7);
    PrintIncomeTotal();
}

// Row 24 reads "Enter Source # n . If none, press <ENTER>." under the status line.
void PrintSourceQuestion() {
    SetColourPair(3);
    ClearRow(PromptRow);
    SetColourPair(4);
    ClearRow(StatusRow);
    PrintAt(StatusRow, 1, StatusErrorMenu);
    SetColourPair(3);
    ClearRow(PromptRow);
    MoveCursor(PromptRow, 1);
    PrintText("Enter Source #");
    PrintNumber(CurrentItem);
    PrintText(". If none, press <ENTER>.");
}

// The usual refusal line for a code that would spoil the data file.
void RefuseEntry() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, EntryMessage(Entry, " is in error. Press any key"));
    WaitKey();
}

void AskFrequency() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "How often received? ");
    for (const FrequencyChoice& choice : FrequencyChoices) {
        SetColourPair(5);
        PrintText(choice.initial);
        SetColourPair(3);
        PrintText(choice.rest);
    }
    Entry = AskPromptRowAnswer();
}

}  // namespace

std::optional<float> WeeklyIncome(float amount, std::string_view frequency) {
    if (frequency.size() != 1) return std::nullopt;
    double divisor = 0;
    switch (std::toupper(static_cast<unsigned char>(frequency[0]))) {
        case 'W':
            return amount;
        case 'M':
            divisor = 4;
            break;
        case 'Q':
            divisor = 12;
            break;
        case 'S':
            divisor = 24;
            break;
        case 'A':
            divisor = 48;
            break;
        default:
            return std::nullopt;
    }
    const double x = amount;
    return static_cast<float>(std::floor(x * 100.0 / divisor) / 100.0);
}

void AddUpTotalIncome() {
    float total = 0;
    for (int i = 1; i <= MaxIncome; ++i) total += IncomeAmounts[i][3];
    TotalIncome = total;
}

void ShowIncome() {
    ClearScreen();
    SetColourPair(2);
    PrintAt(1, 2, 5, "ESTIMATED INCOME");
    CursorRow = 2;
    CursorCol = 3;
    PrintAt(2, 2, 2, "# SOURCE  AMOUNT");
    PrintAt(3, 2, Rule16);
    CursorRow = FirstSourceRow;
    for (CurrentItem = 1; CurrentItem <= MaxIncome; ++CurrentItem) {
        SetColourPair(2);
        PrintSourceNumber();
        const std::string& code = IncomeCode[CurrentItem];
        if (MenuChoice == 3 && (code.empty() || code == PlaceholderCode)) {
            EnterMissingSources();
            return;
        }
        PrintText(" ");
        PrintMasked(CodeMask, code);
        PrintText(" ");
        PrintMasked(AmountMask, IncomeAmounts[CurrentItem][3]);
        ++CursorRow;
    }
    PrintAt(10, 10, 2, Rule8);
    PrintIncomeTotal();
}

void EnterIncomeCode() {
    for (;;) {
        if (!SourceInRange()) return;
        PrintAt(CursorRow, CursorCol, 1, ">");
        PrintSourceQuestion();
        ReadShortEntry();
        if (Entry.size() > 5) {
            SetColourPair(3);
            ClearRow(PromptRow);
            PrintAt(PromptRow, 1, EntryMessage(Entry, ", is over 5 characters. Press '/'"));
            do WaitKey();
            while (KeyIn != "/");
            continue;
        }
        if (HoldsDoubleQuote(Entry)) {
            RefuseEntry();
            continue;
        }
        SetColourPair(3);
        ClearRow(PromptRow);
        IncomeCommand();
        if (AbortToMenu != 0 || IsAnswer(Entry, 'Z') || IsAnswer(Entry, 'D')) return;
        if (IsAnswer(Entry, 'E')) continue;

        PrintAt(CursorRow, CursorCol, 2, " ");
        const float shown_before = IncomeAmounts[CurrentItem][3];
        if (Entry.empty()) {
            IncomeCode[CurrentItem] = PlaceholderCode;
            IncomeAmounts[CurrentItem][1] = 0;
            IncomeAmounts[CurrentItem][3] = 0;
        } else {
            IncomeCode[CurrentItem] = Entry;
        }
        MoveCursor(CursorRow, CursorCol + 1);
        PrintMasked(CodeMask, IncomeCode[CurrentItem]);
        if (IncomeCode[CurrentItem] == PlaceholderCode) {
            MoveCursor(CursorRow, 10);
            PrintOverFigure(AmountMask, IncomeAmounts[CurrentItem][3], shown_before);
            if (CorrectingField == 1) {
                CorrectingField = 0;
                return;
            }
            if (CurrentItem >= MaxIncome) return;
            ++CursorRow;
            ++CurrentItem;
            PrintSourceNumber();
            CursorCol = CodeCol;
            continue;
        }
        if (CorrectingField == 1) {
            CorrectingField = 0;
            return;
        }
        CursorCol += 6;
        return;
    }
}

void EnterIncomeAmount() {
    if (!SourceInRange()) return;
    const float shown_before = IncomeAmounts[CurrentItem][3];
    PrintAt(CursorRow, CursorCol, 1, ">");
    for (;;) {
        // Cleared at every asking: a refusal message is longer than the question and would
        // otherwise show its tail behind the new "? ".
        SetColourPair(3);
        ClearRow(PromptRow);
        PrintAt(PromptRow, 1, 3, "Enter amount of Source: ");
        PrintNumber(CurrentItem);
        Entry = AskPromptRowAnswer();
        StepSignal = 0;  // the question reaches past column 20: refusals from column 1
        CheckNumberEntry();
        if (StepSignal == 1) {
            StepSignal = 0;
            continue;
        }
        IncomeCommand();
        if (AbortToMenu != 0) return;
        if (IsAnswer(Entry, 'E')) continue;
        break;
    }
    if (IsAnswer(Entry, 'Z') || IsAnswer(Entry, 'D')) return;

    float weekly = 0;
    if (Entry != "0") {
        // The amount text is held aside while Entry takes the frequency answer.
        const float amount = static_cast<float>(NumberValue(Entry));
        for (;;) {
            AskFrequency();
            IncomeCommand();
            if (AbortToMenu != 0 || IsAnswer(Entry, 'Z') || IsAnswer(Entry, 'D')) return;
            if (const std::optional<float> figure = WeeklyIncome(amount, Entry)) {
                weekly = *figure;
                break;
            }
        }
    }
    if (!SourceInRange()) return;  // the grid of an E answer may have moved the source
    IncomeAmounts[CurrentItem][3] = weekly;
    PrintAt(CursorRow, CursorCol, 2, " ");
    MoveCursor(CursorRow, CursorCol + 1);
    PrintOverFigure(AmountMask, weekly, shown_before);
    if (CorrectingField == 1) CorrectingField = 0;
}

void IncomeCommand() {
    if (IsAnswer(Entry, 'E')) {
        GridHomeRow = CursorRow;
        GridHomeCol = CursorCol;
        ResumeItem = CurrentItem;
        // A field re-entered inside the grid may open the grid again and overwrite the
        // shared home values, so the interrupted question's place is also held here.
        const int home_row = CursorRow;
        const int home_col = CursorCol;
        const int home_item = CurrentItem;
        SetColourPair(4);
        ClearRow(StatusRow);
        PrintAt(StatusRow, 1, StatusGridCorrect);
        SetColourPair(3);
        ClearRow(PromptRow);
        IncomeGrid();
        PrintAt(CursorRow, CursorCol, 2, " ");
        CursorRow = home_row;
        CursorCol = home_col;
        CurrentItem = home_item;
        // assign, not "= \"E\"": g++ 12 gives a false -Wrestrict warning on the latter
        if (AbortToMenu == 0) Entry.assign(1, 'E');
        return;
    }
    if (IsAnswer(Entry, 'Z')) {
        SetColourPair(4);
        ClearRow(StatusRow);
        SetColourPair(3);
        ClearRow(PromptRow);
        PrintAt(PromptRow, 1, "Save data? (Y/N)");
        WaitYesNo();
        if (IsAnswer(KeyIn, 'N')) {
            AbortToMenu = 1;
            return;
        }
        AbortToMenu = 2;
        SetColourPair(3);
        ClearRow(PromptRow);
        PrintAt(PromptRow, 1, "Now Saving Data");
        SaveDataFile();
    }
}

void IncomeGrid() {
    if (CursorRow < FirstSourceRow) CursorRow = FirstSourceRow;
    if (CursorRow > LastSourceRow) CursorRow = LastSourceRow;
    if (CursorCol != AmountCol) CursorCol = CodeCol;
    for (;;) {
        PrintAt(CursorRow, CursorCol, 1, ">");
        WaitKey();
        if (KeyIn == "6" || KeyIn == "4" || KeyIn == "2" || KeyIn == "8") {
            PrintAt(CursorRow, CursorCol, 2, " ");
            if (KeyIn == "6") CursorCol = AmountCol;
            if (KeyIn == "4") CursorCol = CodeCol;
            if (KeyIn == "2" && CursorRow < LastSourceRow) ++CursorRow;
            if (KeyIn == "8" && CursorRow > FirstSourceRow) --CursorRow;
        } else if (IsAnswer(KeyIn, 'R')) {
            SetColourPair(4);
            ClearRow(StatusRow);
            IncomeGridReenter();
            if (AbortToMenu != 0) return;
            SetColourPair(4);
            ClearRow(StatusRow);
            SetColourPair(3);
            ClearRow(PromptRow);
            PrintAt(PromptRow, 1, StatusGridCorrect);
        } else if (IsAnswer(KeyIn, 'D')) {
            PrintAt(CursorRow, CursorCol, 2, " ");
            SetColourPair(4);
            ClearRow(StatusRow);
            return;
        } else if (IsAnswer(KeyIn, 'Z')) {
            Entry = KeyIn;
            IncomeCommand();
            return;
        }
    }
}

void IncomeGridReenter() {
    SetColourPair(2);
    CurrentItem = CursorRow - 3;
    CorrectingField = 1;
    if (CursorCol == CodeCol) {
        PrintAt(CursorRow, 4, std::string(6, ' '));
        EnterIncomeCode();
    } else {
        PrintAt(CursorRow, 10, std::string(8, ' '));
        EnterIncomeAmount();
    }
    CorrectingField = 0;
}

void AskIncomeChanges() {
    SetColourPair(3);
    ClearRow(PromptRow);
    PrintAt(PromptRow, 1, "Any Income changes (Y/N)? (Z=Menu)");
    WaitYesNo();
    Entry = KeyIn;
    IncomeCommand();
    if (AbortToMenu != 0) return;
    SetColourPair(3);
    ClearRow(PromptRow);
    if (IsAnswer(KeyIn, 'N')) {
        AskAgain = 0;
        return;
    }
    PrintAt(PromptRow, 1, StatusGridCorrect);
    CursorRow = FirstSourceRow;
    CursorCol = CodeCol;
    IncomeGrid();
    if (AbortToMenu != 0) return;
    SetColourPair(4);
    ClearRow(StatusRow);
    SetColourPair(3);
    ClearRow(PromptRow);
    const float total_before = TotalIncome;
    PrintAt(11, 11, 2, std::string(7, ' '));
    AddUpTotalIncome();
    MoveCursor(11, 11);
    PrintOverFigure(TotalMask, TotalIncome, total_before);
}

}  // namespace purs
