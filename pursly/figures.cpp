/*
 * Reads dollar amounts kept as floats in the data model and hands them out as whole cents,
 * rounding each one before it enters a sum or difference so that totals stay exact.
 */
#include "pursly/figures.h"

#include <cmath>

#include "store/budget_model.h"

namespace purs {

namespace {

// Rounds, since a float can lie just under its figure: 19.99 would truncate to 1998 but rounds to
// 1999.
std::int64_t Cents(float dollars) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(dollars) * 100.0));
}

}  // namespace

bool IsItemInUse(int item) {
    // The range is checked before the code is looked up, so any number may be passed.
    if (item < 1 || item > ItemCount || item > MaxItems) return false;
    return ItemCode[static_cast<size_t>(item)] != PlaceholderCode;
}

EnvelopeFigures FiguresOf(int item) {
    EnvelopeFigures f;
    const auto& amounts = ItemAmounts[static_cast<size_t>(item)];
    f.weekly = Cents(amounts[2]);
    f.envelope = Cents(amounts[3]);
    f.arrears = Cents(amounts[6]);
    return f;
}

bool IsDueThisWeek(int) {
    return false;
}

std::int64_t CheckingCents() {
    return Cents(CheckingBalance);
}

std::int64_t EnvelopesCents() {
    std::int64_t sum = 0;
    for (int i = 1; i <= MaxItems; ++i) sum += Cents(ItemAmounts[static_cast<size_t>(i)][3]);
    return sum;
}

std::int64_t UnassignedCents() {
    return CheckingCents() - EnvelopesCents();
}

}  // namespace purs
