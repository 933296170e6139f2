// The one program-wide state: the stored budget (BudgetModel, the image of PURSFILE) and
// the values that live only while the program runs (RunState). Screens read and write
// them in place through the names below. Arrays are indexed from 1; index 0 is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace purs {

// The sizes of the stored arrays. Every array has one more element or column than it
// holds, for the unused index 0.
inline constexpr int MaxItems = 38;      // item slots
inline constexpr int AmountRows = 39;    // ItemAmounts rows: the slots and one more stored row
inline constexpr int MaxIncome = 6;      // income sources
inline constexpr int MaxSavings = 5;     // reserve accounts
inline constexpr int WeeksOfMonth = 5;   // WeekTable columns
inline constexpr int MonthsOfYear = 12;  // DueMonths columns
inline constexpr int NotesPerItem = 3;   // ItemNotes columns
inline constexpr int ArrearsRows = 5;    // ArrearsWeeks: the week of the month it is now...
inline constexpr int ArrearsCols = 4;    // ...by the week of the month the item falls due
inline const std::string PlaceholderCode = "-----";

// A slot number that the item arrays hold, an income source's, a reserve account's.
constexpr bool IsItemSlot(int slot) {
    return slot >= 1 && slot <= MaxItems;
}
constexpr bool IsIncomeSource(int source) {
    return source >= 1 && source <= MaxIncome;
}
constexpr bool IsReserveAccount(int account) {
    return account >= 1 && account <= MaxSavings;
}

// The columns of ItemTerms.
inline constexpr int TermRate = 1;    // annual interest rate, a fraction below 1
inline constexpr int TermEscrow = 2;  // escrow paid with each payment
inline constexpr int TermColumns = 2;
// The columns of ItemAmounts.
inline constexpr int AmountPayment = 1;  // payment required when the item falls due
inline constexpr int AmountWeekly = 2;   // weekly budget amount
inline constexpr int AmountEnvelope =
    3;                                 // pursly's envelope; moves with the item, to MISC on delete
inline constexpr int AmountSpare = 4;  // the sibling's; the review's temporary store in item 2
inline constexpr int AmountBalance = 5;  // outstanding balance of a time-payment account
inline constexpr int AmountArrears = 6;  // negative is behind; pursly's above zero is ahead
inline constexpr int AmountColumns = 6;
// The columns of IncomeAmounts.
inline constexpr int IncomeEntered = 1;    // 0 once the source is entered as none
inline constexpr int IncomeDeposited = 2;  // pursly's: what the source brought this week
inline constexpr int IncomeWeekly = 3;     // weekly income of the source
inline constexpr int IncomeColumns = 3;
// The columns of ItemNotes: pursly's last three payments, the newest first.
inline constexpr int NewestNote = 1;

template <typename T, size_t N>
using Arr = std::array<T, N>;
template <typename T, size_t N, size_t M>
using Arr2 = std::array<std::array<T, M>, N>;

struct BudgetModel {
    Arr<std::string, MaxItems + 1> ItemCode{};
    Arr2<float, MaxItems + 1, TermColumns + 1> ItemTerms{};
    Arr2<float, AmountRows + 1, AmountColumns + 1> ItemAmounts{};
    Arr<std::string, MaxItems + 1> ItemFreq{};
    Arr2<std::int16_t, MaxItems + 1, WeeksOfMonth + 1> WeekTable{};
    Arr2<std::int16_t, MaxItems + 1, MonthsOfYear + 1> DueMonths{};
    Arr<std::int16_t, MaxItems + 1> ItemMarks{};
    Arr2<std::string, MaxItems + 1, NotesPerItem + 1> ItemNotes{};
    Arr<std::string, MaxIncome + 1> IncomeCode{};
    Arr2<float, MaxIncome + 1, IncomeColumns + 1> IncomeAmounts{};
    Arr<std::string, MaxSavings + 1> SavingsCode{};
    Arr<float, MaxSavings + 1> SavingsAmount{};
    Arr2<std::int16_t, ArrearsRows + 1, ArrearsCols + 1> ArrearsWeeks{};

    std::int16_t DiskSetup = 0;
    std::int16_t ItemCount = 0;
    std::int16_t TimePayCount = 0;
    float CheckingBalance = 0;
    float CheckingAux = 0;
    float CheckingCopy = 0;
    float TotalSavings = 0;
    float TotalReserve = 0;
    float FreeSavings = 0;
    std::int16_t ReservedInt1 = 0;
    std::string ReservedText;
    std::int16_t ReservedInt2 = 0;
    std::int16_t SetupDone = 0;
    std::int16_t IncomeSavingsDone = 0;
    std::int16_t ReservedFlag = 0;

    bool operator==(const BudgetModel&) const = default;
};

struct RunState {
    int MenuChoice = 0;
    int AbortToMenu = 0;
    int AskAgain = 0;
    int NextStepHint = 0;
    int RevisionRequest = 0;
    int WeekOfMonth = 0;
    std::string TodayText;
    int CurrentMonth = 0;
    int DayOfMonth = 0;
    int PrinterCount = 0;
    int PrintedPages = 0;
    float TotalIncome = 0;
    std::array<std::uint8_t, 4> SavedCtrlBreak{};

    // The budget sheet and its editors; the income and savings screens use the same. (What
    // was typed and where the cursor stands are the console's: console/input_state.h.)
    int MiscMissing = 0;
    int CurrentItem = 0;
    int RunFirst = 0;
    int RunLast = 0;
    int ResumeItem = 0;
    int CorrectingField = 0;
    int AddMode = 0;

    std::int16_t OverBudgetDollars = 0;

    // PURSFILE as this program last read or wrote it: device, inode, size and modification
    // time in nanoseconds; all zero before the first load. A save refuses to replace a file
    // that no longer matches, as it would throw away what another program wrote there.
    std::array<std::int64_t, 4> DataFileStamp{};
};

inline BudgetModel Model;
inline RunState Run;

// Puts both back to their start-up state (everything zero or empty).
void ResetBudgetModel();
void ResetRunState();

// One of the six codes of the closing item, exactly.
bool IsClosingCode(std::string_view code);
// Slot never entered: code "-----" with frequency "0".
bool IsBlankSlot(int i);
// Fills ArrearsWeeks from its five start-up texts.
void FillArrearsTable();

// The shared values under their own names.
inline auto& ItemCode = Model.ItemCode;
inline auto& ItemTerms = Model.ItemTerms;
inline auto& ItemAmounts = Model.ItemAmounts;
inline auto& ItemFreq = Model.ItemFreq;
inline auto& WeekTable = Model.WeekTable;
inline auto& DueMonths = Model.DueMonths;
inline auto& ItemMarks = Model.ItemMarks;
inline auto& ItemNotes = Model.ItemNotes;
inline auto& IncomeCode = Model.IncomeCode;
inline auto& IncomeAmounts = Model.IncomeAmounts;
inline auto& SavingsCode = Model.SavingsCode;
inline auto& SavingsAmount = Model.SavingsAmount;
inline auto& ArrearsWeeks = Model.ArrearsWeeks;
inline auto& DiskSetup = Model.DiskSetup;
inline auto& ItemCount = Model.ItemCount;
inline auto& TimePayCount = Model.TimePayCount;
inline auto& CheckingBalance = Model.CheckingBalance;
inline auto& CheckingAux = Model.CheckingAux;
inline auto& CheckingCopy = Model.CheckingCopy;
inline auto& TotalSavings = Model.TotalSavings;
inline auto& TotalReserve = Model.TotalReserve;
inline auto& FreeSavings = Model.FreeSavings;
inline auto& ReservedInt1 = Model.ReservedInt1;
inline auto& ReservedText = Model.ReservedText;
inline auto& ReservedInt2 = Model.ReservedInt2;
inline auto& SetupDone = Model.SetupDone;
inline auto& IncomeSavingsDone = Model.IncomeSavingsDone;
inline auto& ReservedFlag = Model.ReservedFlag;

inline auto& MenuChoice = Run.MenuChoice;
inline auto& AbortToMenu = Run.AbortToMenu;
inline auto& AskAgain = Run.AskAgain;
inline auto& NextStepHint = Run.NextStepHint;
inline auto& RevisionRequest = Run.RevisionRequest;
inline auto& WeekOfMonth = Run.WeekOfMonth;
inline auto& TodayText = Run.TodayText;
inline auto& CurrentMonth = Run.CurrentMonth;
inline auto& DayOfMonth = Run.DayOfMonth;
inline auto& PrinterCount = Run.PrinterCount;
inline auto& PrintedPages = Run.PrintedPages;
inline auto& TotalIncome = Run.TotalIncome;
inline auto& SavedCtrlBreak = Run.SavedCtrlBreak;
inline auto& MiscMissing = Run.MiscMissing;
inline auto& CurrentItem = Run.CurrentItem;
inline auto& RunFirst = Run.RunFirst;
inline auto& RunLast = Run.RunLast;
inline auto& ResumeItem = Run.ResumeItem;
inline auto& CorrectingField = Run.CorrectingField;
inline auto& AddMode = Run.AddMode;
inline auto& OverBudgetDollars = Run.OverBudgetDollars;
inline auto& DataFileStamp = Run.DataFileStamp;

}  // namespace purs
