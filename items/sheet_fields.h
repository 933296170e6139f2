// The fields of a budget-sheet row: the one description that the sheet, the correction grid,
// the field editors and the help read. A field's marker ">" stands in its marker column; its
// value is shown one column to the right of it through the field's mask.
#pragma once

#include <string_view>

namespace purs {

// Slots 1 to LeftHalfSlots are drawn in the left half, on rows FirstSheetRow to
// LastSheetRow; the others in the right half, on the same rows.
inline constexpr int LeftHalfSlots = 19;
inline constexpr int FirstRightSlot = LeftHalfSlots + 1;
inline constexpr int FirstSheetRow = 4;
inline constexpr int LastSheetRow = 22;

// The slot drawn on a sheet row of the left half, and of the right half.
constexpr int LeftSlotOnRow(int row) {
    return row - FirstSheetRow + 1;
}
constexpr int RightSlotOnRow(int row) {
    return LeftSlotOnRow(row) + LeftHalfSlots;
}
// The sheet row of slot i in its half.
constexpr int ItemRowOf(int i) {
    return i <= LeftHalfSlots ? i + FirstSheetRow - 1 : i - FirstRightSlot + FirstSheetRow;
}

// The item number of the left half stands at LeftNumberCol; marker columns from RightHalfCol on
// belong to the right half.
inline constexpr int LeftNumberCol = 1;
inline constexpr int RightHalfCol = 55;
// The first row's automatic help takes a marker from this column on as the right half's, the
// right half's item number column included.
inline constexpr int HelpRightHalfCol = 50;
// The marker columns of the left half (slots 1 to 19)...
inline constexpr int CodeCol = 3;
inline constexpr int RateCol = 9;
inline constexpr int EscrowCol = 14;
inline constexpr int BalanceCol = 22;
inline constexpr int PaymentCol = 32;
inline constexpr int FrequencyCol = 41;
inline constexpr int ArrearsCol = 43;
// ...and of the right half (slots 20 to 38), whose item number stands at RightNumberCol.
inline constexpr int RightNumberCol = 54;
inline constexpr int RightCodeCol = 56;
inline constexpr int RightPaymentCol = 62;
inline constexpr int RightFrequencyCol = 71;
inline constexpr int RightArrearsCol = 73;
// No field: the column by which the help of the payments-in-arrears question is chosen.
inline constexpr int PaymentsInArrearsHelpCol = 44;

enum class FieldHelp {
    Code,
    Rate,
    Escrow,
    Balance,
    Payment,
    Frequency,
    Arrears,
    PaymentsInArrears
};

struct SheetField {
    int col;                // marker column
    std::string_view mask;  // the value's mask; "" for the frequency letter, shown as typed
    int blanks;             // how many blanks wipe the value shown
    void (*editor)();       // asks the field again
    FieldHelp help;         // the help box shown for it
};

// The field whose marker column is col, or null for a column without one.
const SheetField* SheetFieldAt(int col);
// The mask of the field at col ("" when there is none).
std::string_view FieldMask(int col);
// The arrears mask for a marker at col: the left half's at ArrearsCol, else the right half's.
std::string_view ArrearsMask(int col);

}  // namespace purs
