/*
 * Keeps one constant table of the row's fields and answers lookups by marker column. Both mask
 * functions rest on the same linear search, so a column without a field ends as an empty mask, not
 * an error.
 */
#include "items/sheet_fields.h"

#include "items/frequency_entry.h"
#include "items/item_editors.h"

namespace purs {

namespace {

// Both halves share editors and help boxes; the arrears masks differ, nine characters on the left
// and seven on the right, and blanks must change with them.
constexpr SheetField SheetFields[] = {
    {CodeCol, "\\   \\", 5, EnterItemCode, FieldHelp::Code},
    {RateCol, ".###", 5, EnterInterestRate, FieldHelp::Rate},
    {EscrowCol, "###.##", 6, EnterEscrow, FieldHelp::Escrow},
    {BalanceCol, "######.##", 9, EnterBalance, FieldHelp::Balance},
    {PaymentCol, "#####.##", 8, EnterPayment, FieldHelp::Payment},
    {FrequencyCol, "", 1, EnterFrequency, FieldHelp::Frequency},
    {ArrearsCol, "######.##", 9, EnterPaymentsInArrears, FieldHelp::Arrears},
    {RightCodeCol, "\\   \\", 5, EnterItemCode, FieldHelp::Code},
    {RightPaymentCol, "#####.##", 8, EnterPayment, FieldHelp::Payment},
    {RightFrequencyCol, "", 1, EnterFrequency, FieldHelp::Frequency},
    {RightArrearsCol, "####.##", 7, EnterPaymentsInArrears, FieldHelp::Arrears},
};

}  // namespace

const SheetField* SheetFieldAt(int col) {
    for (const SheetField& field : SheetFields)
        if (field.col == col) return &field;
    return nullptr;
}

std::string_view FieldMask(int col) {
    const SheetField* field = SheetFieldAt(col);
    return field != nullptr ? field->mask : std::string_view();
}

// Never empty: 43 gives the left mask, while 73 and even 44 give the right one.
std::string_view ArrearsMask(int col) {
    return FieldMask(col == ArrearsCol ? ArrearsCol : RightArrearsCol);
}

}  // namespace purs
