// The conversions between typed or printed text and numbers: NumberValue, RoundToInteger,
// the plain number form and the number and text masks.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<std::int16_t>(std::clamp(whole, -32768.0, 32767.0));
}

std::string FormatNumber(long value) {
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

namespace {

// The value's decimal digits as the program would show it: singles by the shortest digits
// that read back as the same single (so 0.145 typed is 0.145, not 0.14499999), other values
// by the shortest that read back as the same double. value = d.ddd x 10^exp10.
struct DecimalDigits {
    std::string digits;
    int exp10 = 0;
};

DecimalDigits ShortestDecimal(double magnitude) {
    bool is_single = static_cast<double>(static_cast<float>(magnitude)) == magnitude;
    // No decimal with fewer digits than the shortest form to_chars finds reads back as the
    // value, so the search starts there: one or two tries instead of up to seventeen.
    char text[64];
    auto shortest =
        is_single
            ? std::to_chars(text, text + sizeof text, static_cast<float>(magnitude),
                            std::chars_format::scientific)
            : std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    int first = 0;
    if (shortest.ec == std::errc()) {
        for (const char* c = text; c < shortest.ptr && *c != 'e'; ++c)
            if (IsDigit(*c)) ++first;
        first = std::max(first - 1, 0);
    }
    for (int precision = first; precision <= 16; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
        bool same = is_single ? std::strtof(text, nullptr) == static_cast<float>(magnitude)
                              : std::strtod(text, nullptr) == magnitude;
        if (same) break;
    }
    DecimalDigits d;
    const char* p = text;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (IsDigit(*p)) d.digits.push_back(*p);
    if (*p == 'e') d.exp10 = std::atoi(p + 1);
    return d;
}

// The value x 10^places rounded to a whole number, as decimal digits (no leading zeros,
// "0" for zero). An exact decimal tie is rounded away from zero, as money is usually
// rounded: 0.125 through "#.##" shows 0.13.
std::string ScaledDigits(double magnitude, int places) {
    if (magnitude == 0) return "0";
    DecimalDigits d = ShortestDecimal(magnitude);
    long keep = static_cast<long>(d.exp10) + 1 + places;  // digits before the rounding place
    if (keep < 0) return "0";
    std::string kept;
    bool round_up = false;
    if (keep >= static_cast<long>(d.digits.size())) {
        kept = d.digits + std::string(static_cast<size_t>(keep) - d.digits.size(), '0');
    } else {
        kept = d.digits.substr(0, static_cast<size_t>(keep));
        round_up = d.digits[static_cast<size_t>(keep)] >= '5';
    }
    if (round_up) {
        size_t k = kept.size();
        while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
        if (k == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[k - 1];
    }
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size()));
    return kept.empty() ? "0" : kept;
}

}  // namespace

std::string FormatMasked(std::string_view mask, double value) {
    size_t point = mask.find('.');
    bool has_point = point != std::string_view::npos;
    std::string_view before_mask = mask.substr(0, has_point ? point : mask.size());
    std::string_view after_mask = has_point ? mask.substr(point + 1) : std::string_view{};
    int before = static_cast<int>(std::count(before_mask.begin(), before_mask.end(), '#'));
    int after = static_cast<int>(std::count(after_mask.begin(), after_mask.end(), '#'));

    // Not a number: shown as 0. Infinite: shown as the largest single (an overflow).
    if (std::isnan(value)) value = 0;
    value = KeepInSingleRange(value);

    std::string scaled = ScaledDigits(std::fabs(value), after);
    if (scaled.size() < static_cast<size_t>(after) + 1)
        scaled.insert(0, static_cast<size_t>(after) + 1 - scaled.size(), '0');
    std::string whole = scaled.substr(0, scaled.size() - static_cast<size_t>(after));
    std::string fraction = scaled.substr(scaled.size() - static_cast<size_t>(after));
    bool is_zero = scaled.find_first_not_of('0') == std::string::npos;

    std::string lead;  // sign and digits before the point
    if (value < 0 && !is_zero) lead = "-";
    if (whole != "0" || before > 0) lead += whole;
    std::string tail = has_point ? "." + fraction : std::string();

    if (static_cast<int>(lead.size()) > before) return "%" + lead + tail;
    return std::string(static_cast<size_t>(before) - lead.size(), ' ') + lead + tail;
}

std::string FormatTextMask(std::string_view text) {
    std::string field(text.substr(0, std::min<size_t>(text.size(), 5)));
    field.resize(5, ' ');
    return field;
}

}  // namespace purs
