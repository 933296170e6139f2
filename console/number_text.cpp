// The conversions between typed or printed text and numbers: NumberValue, RoundToInteger,
// the plain number form and the number and text masks.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/console.h"

namespace purs {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Values that a single cannot hold are held at the largest single of the same sign, so a
// huge typed number never turns into infinity when it is stored.
double KeepInSingleRange(double value) {
    return std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
}

}  // namespace

double NumberValue(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s.push_back(c);

    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    std::string digits;   // mantissa digits without the point
    int point_shift = 0;  // digits after the point
    bool seen_point = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digits.push_back(s[i]);
            if (seen_point) ++point_shift;
        } else if (s[i] == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (digits.empty()) return 0;

    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        bool exp_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp_negative = s[j++] == '-';
        // The exponent is held at a size far beyond any single, so it cannot overflow.
        for (; j < s.size() && IsDigit(s[j]); ++j)
            exponent = std::min(exponent * 10 + (s[j] - '0'), 100000L);
        if (exp_negative) exponent = -exponent;
    }
    exponent -= point_shift;

    std::string normal = digits + "e" + std::to_string(exponent);
    double value = 0;
    auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too small gives 0; too large is held at the largest single.
        bool all_zero = digits.find_first_not_of('0') == std::string::npos;
        long magnitude = exponent + static_cast<long>(digits.size());
        value = (all_zero || magnitude <= 0) ? 0.0 : static_cast<double>(FLT_MAX);
    }
    value = KeepInSingleRange(value);
    return negative ? -value : value;
}

// Halfway values go to the even neighbour. A value outside the signed 16-bit range is held
// at -32768 or 32767 (and a value that is not a number gives 0), so an oversized typed
// count becomes the largest count the program can hold instead of failing.
std::int16_t RoundToInteger(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    double whole = std::floor(value);
    double fraction = value - whole;
    // whole is in the 16-bit range here, so it converts exactly.
    if (fraction > 0.5 || (fraction == 0.5 && static_cast<long>(whole) % 2 != 0)) whole += 1.0;
    return static_cast<std::int16_t>(std::clamp(whole, -32768.0, 32767.0));
}

std::string FormatNumber(long value) {
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

namespace {

// The value's decimal digits as the program shows it: the first correctly rounded decimal,
// taking one digit more at a time, that reads back as the same single for a single (so 0.145
// typed is 0.145, not 0.14499999) or as the same double for any other value. An exact halfway
// case rounds to the even digit. value = d.ddd x 10^exp10, the first digit never 0.
struct DecimalDigits {
    char digits[24];
    int count = 0;
    int exp10 = 0;
};

// The digits and exponent of to_chars' scientific form ("d.ddde+XX").
void ReadScientific(const char* text, const char* end, DecimalDigits& d) {
    d.digits[0] = text[0];
    d.count = 1;
    const char* p = text + 1;
    if (p < end && *p == '.')
        for (++p; p < end && *p != 'e'; ++p) d.digits[d.count++] = *p;
    int exponent = 0;
    bool negative = false;
    if (p < end) ++p;  // 'e'
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    d.exp10 = negative ? -exponent : exponent;
}

// Whether the value's binary mantissa is a bare power of two (all stored fraction bits 0).
// Only there are the neighbours below and above the value at different distances.
template <typename Float, typename Bits>
bool IsPowerOfTwo(Float value, Bits fraction_mask) {
    Bits bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & fraction_mask) == 0;
}

// That search for a single from about 1e-10 to 2^24, on whole numbers: the single x 10^k is
// exact in a double, and its nearest whole number and 10^k are exact singles, so one correctly
// rounded division gives what that decimal reads back as. False for a single out of reach.
bool SmallSingleDigits(float single, DecimalDigits& d) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    static constexpr float kSingleTens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                            1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const double exact = single;
    for (int k = 0; k <= 10; ++k) {
        const double scaled = exact * kTens[k];  // at most 24 + 24 significant bits
        if (scaled >= 16777215.0) return false;
        auto nearest = static_cast<std::uint32_t>(scaled);
        const double rest = scaled - nearest;
        if (rest > 0.5 || (rest == 0.5 && nearest % 2 != 0)) ++nearest;
        if (nearest == 0 || static_cast<float>(nearest) / kSingleTens[k] != single) continue;
        char low_first[10];
        int count = 0;
        for (; nearest != 0; nearest /= 10)
            low_first[count++] = static_cast<char>('0' + nearest % 10);
        d.exp10 = count - 1 - k;
        int zeros = 0;
        while (low_first[zeros] == '0') ++zeros;
        d.count = count - zeros;
        for (int i = 0; i < d.count; ++i) d.digits[i] = low_first[count - 1 - i];
        return true;
    }
    return false;
}

// Any other value: the search starts at the shortest digits to_chars finds. They are the
// nearest to the value of all that read back as it, so the correctly rounded decimal of that
// many digits reads back too and is the same decimal, ties going to the even digit in both.
// The one exception is a power of two, whose next lower neighbour is half as far away as the
// next higher one: the nearest decimal can then lie below, outside the values that read back,
// and the search goes on with to_chars' correctly rounded digits, one or more digits longer.
void ShortestDecimal(double magnitude, DecimalDigits& d) {
    const float single = static_cast<float>(magnitude);
    const bool is_single = static_cast<double>(single) == magnitude;
    if (is_single && SmallSingleDigits(single, d)) return;
    char text[64];
    auto shortest =
        is_single
            ? std::to_chars(text, text + sizeof text, single, std::chars_format::scientific)
            : std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    ReadScientific(text, shortest.ptr, d);
    const bool power_of_two = is_single ? IsPowerOfTwo(single, std::uint32_t{0x7FFFFF})
                                        : IsPowerOfTwo(magnitude, std::uint64_t{0xFFFFFFFFFFFFF});
    if (!power_of_two) return;
    for (int precision = std::max(d.count - 1, 0); precision <= 16; ++precision) {
        auto rounded = std::to_chars(text, text + sizeof text, magnitude,
                                     std::chars_format::scientific, precision);
        bool same = false;
        if (is_single) {
            float back = 0;
            auto read = std::from_chars(text, rounded.ptr, back);
            same = read.ec == std::errc() && back == single;
        } else {
            double back = 0;
            auto read = std::from_chars(text, rounded.ptr, back);
            same = read.ec == std::errc() && back == magnitude;
        }
        if (same || precision == 16) {
            ReadScientific(text, rounded.ptr, d);
            return;
        }
    }
}

// The value x 10^places rounded to a whole number: `digits` (no leading zeros, "0" for
// zero) followed by `zeros` more zeros. An exact decimal tie is rounded away from zero, as
// money is usually rounded: 0.125 through "#.##" shows 0.13.
struct Scaled {
    char digits[24];
    size_t count = 0;
    size_t zeros = 0;
    bool is_zero() const { return count == 1 && digits[0] == '0'; }
};

Scaled ScaledDigits(double magnitude, size_t places) {
    Scaled s;
    if (magnitude != 0) {
        DecimalDigits d;
        ShortestDecimal(magnitude, d);
        // Digits before the rounding place.
        const long keep = d.exp10 + 1 + static_cast<long>(places);
        if (keep >= d.count) {
            std::memcpy(s.digits, d.digits, static_cast<size_t>(d.count));
            s.count = static_cast<size_t>(d.count);
            s.zeros = static_cast<size_t>(keep - d.count);
            return s;
        }
        if (keep >= 0) {
            s.count = static_cast<size_t>(keep);
            std::memcpy(s.digits + 1, d.digits, s.count);
            if (d.digits[keep] >= '5') {
                size_t k = s.count;
                while (k > 0 && s.digits[k] == '9') s.digits[k--] = '0';
                if (k == 0) {
                    s.digits[0] = '1';  // 999.5 becomes 1000
                    ++s.count;
                    return s;
                }
                ++s.digits[k];
            }
            if (s.count > 0) {
                std::memmove(s.digits, s.digits + 1, s.count);
                return s;
            }
        }
    }
    s.digits[0] = '0';
    s.count = 1;
    return s;
}

}  // namespace

std::string FormatMasked(std::string_view mask, double value) {
    // Places before and after the first point; only the '#'s count.
    size_t before = 0;
    size_t after = 0;
    const char* c = mask.data();
    const char* const end = c + mask.size();
    for (; c != end && *c != '.'; ++c) before += *c == '#' ? 1 : 0;
    const bool has_point = c != end;
    if (has_point)
        for (++c; c != end; ++c) after += *c == '#' ? 1 : 0;

    // Not a number: shown as 0. Infinite: shown as the largest single (an overflow).
    if (std::isnan(value)) value = 0;
    value = KeepInSingleRange(value);

    // The scaled digits, led by zeros to at least one digit before the point, split into the
    // whole part and the `after` fraction digits.
    const Scaled scaled = ScaledDigits(std::fabs(value), after);
    const bool is_zero = scaled.is_zero();
    const size_t length = scaled.count + scaled.zeros;
    const size_t width = std::max(length, after + 1);
    const size_t lead_zeros = width - length;
    const size_t whole = width - after;  // digits before the point
    const bool whole_is_zero = is_zero || lead_zeros > 0;

    const bool minus = value < 0 && !is_zero;
    const size_t shown_whole = (!whole_is_zero || before > 0) ? whole : 0;
    const size_t lead = (minus ? 1 : 0) + shown_whole;  // sign and digits before the point
    const bool overflow = lead > before;

    // The text is made at its full length in zeros and the rest written over them: the
    // scaled digits stand between the lead zeros and the trailing zeros.
    const size_t pad = overflow ? 1 : before - lead;
    std::string out(pad + lead + (has_point ? 1 + after : 0), '0');
    char* text = out.data();
    if (overflow)
        text[0] = '%';
    else
        std::memset(text, ' ', pad);
    if (minus) text[pad] = '-';
    const size_t first = shown_whole > 0 ? 0 : whole;  // the first digit shown
    const size_t start = pad + (minus ? 1 : 0);        // where it stands
    if (has_point) text[start + whole - first] = '.';
    const size_t digits_from = std::max(lead_zeros, first);
    const size_t digits_to = lead_zeros + scaled.count;
    const size_t whole_to = std::min(digits_to, whole);
    if (digits_from < whole_to)
        std::memcpy(text + start + digits_from - first, scaled.digits + digits_from - lead_zeros,
                    whole_to - digits_from);
    const size_t fraction_from = std::max(digits_from, whole);
    if (fraction_from < digits_to)
        std::memcpy(text + start + fraction_from - first + 1,
                    scaled.digits + fraction_from - lead_zeros, digits_to - fraction_from);
    return out;
}

std::string FormatTextMask(std::string_view text) {
    std::string field(text.substr(0, std::min<size_t>(text.size(), 5)));
    field.resize(5, ' ');
    return field;
}

}  // namespace purs
