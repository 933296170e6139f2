// Rounding doubles to whole numbers without the maths library.
//
// These give exactly what std::nearbyint (in the default rounding mode) and std::llround
// give. They are written out because they were the programs' only calls into libm: without
// them the programs do not map that library at all (a third of a megabyte of resident pages,
// and one library less to load at start).
#pragma once

#include <climits>

namespace purs {

// To the nearest whole number, halfway values to the even one, as std::nearbyint does in
// the default rounding mode: adding and taking away 2^52 leaves no fraction bits, and the
// hardware's rounding of that sum is the halfway-to-even rule. Values from 2^52 up are
// whole already; not-a-number, the infinities and the sign of zero pass through.
inline double NearestWhole(double value) {
    constexpr double Unit = 4503599627370496.0;  // 2^52
    if (value > 0.0 && value < Unit) return (value + Unit) - Unit;
    if (value < 0.0 && value > -Unit) return -((-value + Unit) - Unit);
    return value;
}

// To the nearest whole number, halfway values away from zero, as std::llround does; a value
// outside the range of long long (and not-a-number) gives LLONG_MIN, as there. The fraction
// left after cutting off the whole part is exact in a double.
inline long long RoundHalfAwayFromZero(double value) {
    constexpr double Limit = 9223372036854775808.0;  // 2^63
    if (!(value > -Limit && value < Limit)) return LLONG_MIN;
    long long whole = static_cast<long long>(value);
    const double fraction = value - static_cast<double>(whole);
    if (fraction >= 0.5) ++whole;
    if (fraction <= -0.5) --whole;
    return whole;
}

}  // namespace purs
