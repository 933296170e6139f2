#include "store/file_items.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "base/program_exit.h"
#include "base/whole_numbers.h"

namespace purs {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number at the start of an item, parsed as T. Anything after the number is ignored,
// and an item without digits is 0. The digits are copied into a plain form ("123.45e-6")
// because the library parser takes no leading "+" and no "D" exponent.
template <typename T>
T DecimalValue(std::string_view item) {
    size_t i = 0;
    while (i < item.size() && IsBlank(item[i])) ++i;
    bool negative = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) negative = item[i++] == '-';

    std::string digits;
    auto take_digits = [&] {
        while (i < item.size() && IsDigit(item[i])) digits += item[i++];
    };
    take_digits();
    size_t point = digits.size();
    if (i < item.size() && item[i] == '.') {
        digits += item[i++];
        take_digits();
    }
    if (digits.find_first_of("0123456789") == std::string::npos) return T(0);

    // The exponent counts only when digits follow its letter (and sign): "12E" is 12.
    long long exponent = 0;
    if (i < item.size() && (item[i] == 'E' || item[i] == 'e' || item[i] == 'D' || item[i] == 'd')) {
        size_t j = i + 1;
        bool exponent_negative = false;
        if (j < item.size() && (item[j] == '+' || item[j] == '-'))
            exponent_negative = item[j++] == '-';
        if (j < item.size() && IsDigit(item[j])) {
            constexpr long long kExponentLimit = 1'000'000'000;  // far beyond any float
            while (j < item.size() && IsDigit(item[j])) {
                if (exponent < kExponentLimit) exponent = exponent * 10 + (item[j] - '0');
                ++j;
            }
            if (exponent_negative) exponent = -exponent;
        }
    }
    std::string plain = digits + "e" + std::to_string(exponent);

    T value{};
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for T: which one follows from where the first
        // significant digit stands relative to the point.
        size_t first = digits.find_first_not_of("0.");
        if (first == std::string::npos) return T(0);
        long long order = static_cast<long long>(point) - static_cast<long long>(first);
        if (first > point) order += 1;  // the point itself is not a digit place
        value = order + exponent > 0 ? std::numeric_limits<T>::max() : T(0);
    } else if (ec != std::errc()) {
        value = T(0);
    }
    return negative ? -value : value;
}

// The item without one leading sign; the item itself when it has none.
std::string_view WithoutSign(std::string_view item) {
    if (!item.empty() && (item[0] == '+' || item[0] == '-')) item.remove_prefix(1);
    return item;
}

// Out of line and never inlined: the message's string would otherwise make every item's
// read keep the stack guard's check for a throw it almost never makes.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowPastEnd() {
    throw FatalError("Input past end of file");
}

}  // namespace

inline std::string_view ItemReader::NextItem() {
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    while (p < end && IsBlank(*p)) ++p;
    if (p >= end) ThrowPastEnd();

    std::string_view item;
    if (*p == '"') {
        // A quoted text ends at its closing quote. One without a closing quote ends at the
        // line end, so an unbalanced quote damages one line instead of swallowing the rest
        // of the file. Whatever stands between the quote and the separator is dropped.
        const char* start = ++p;
        while (p < end && *p != '"' && !IsLineEnd(*p)) ++p;
        item = std::string_view(start, static_cast<size_t>(p - start));
        while (p < end && *p != ',' && !IsLineEnd(*p)) ++p;
    } else {
        const char* start = p;
        while (p < end && *p != ',' && !IsLineEnd(*p)) ++p;
        const char* last = p;
        while (last > start && IsBlank(last[-1])) --last;
        item = std::string_view(start, static_cast<size_t>(last - start));
    }

    if (p < end) {
        // The separator: a comma, CR LF, LF or a lone CR.
        if (*p++ == '\r' && p < end && *p == '\n') ++p;
    }
    pos_ = static_cast<size_t>(p - text_.data());
    return item;
}

std::string_view ItemReader::ReadText() {
    return NextItem();
}
float ItemReader::ReadSingle() {
    return SingleValue(NextItem());
}
std::int16_t ItemReader::ReadInteger() {
    return IntegerValue(NextItem());
}

float SingleValue(std::string_view item) {
    // The writer's own forms (digits with at most one point and a sign, nothing else in the
    // item: "12", "-3.25", "1.", ".5") are parsed in place; every other form, and any value
    // out of the single range, takes the general path, which gives the same value for these.
    std::string_view number = WithoutSign(item);
    std::uint32_t digits = 0;
    int count = 0, places = -1;
    for (char c : number) {
        if (IsDigit(c)) {
            if (++count <= 8) digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
            if (places >= 0) ++places;
        } else if (c == '.' && places < 0) {
            places = 0;
        } else {
            return DecimalValue<float>(item);
        }
    }
    if (count == 0) return DecimalValue<float>(item);
    float value{};
    if (count <= 8 && digits <= (1u << 24)) {
        // At most 2^24 in eight digits: the digits and the power of ten are both exact
        // singles, so their one rounded division is the correctly rounded value.
        static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,
                                                 1e5f, 1e6f, 1e7f, 1e8f};
        value = static_cast<float>(digits) / kPowersOfTen[places < 0 ? 0 : places];
    } else {
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec != std::errc() || end != number.data() + number.size())
            return DecimalValue<float>(item);
    }
    return item[0] == '-' ? -value : value;
}

std::int16_t IntegerValue(std::string_view item) {
    // Whole numbers as the writer writes them are parsed as integers; fractions, exponents
    // and anything else are rounded from their decimal value.
    std::string_view number = WithoutSign(item);
    if (!number.empty() && number.size() <= 18) {
        long long value = 0;
        size_t k = 0;
        while (k < number.size() && IsDigit(number[k])) value = value * 10 + (number[k++] - '0');
        if (k == number.size()) {
            if (item[0] == '-') value = -value;
            if (value >= 32767) return 32767;
            if (value <= -32768) return -32768;
            return static_cast<std::int16_t>(value);
        }
    }
    double value = NearestWhole(DecimalValue<double>(item));
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    return static_cast<std::int16_t>(value);
}

std::string FormatSingle(float value) {
    if (std::isnan(value)) return "0";
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    if (value == 0.0f) return "0";  // also for -0, which reads back equal

    char buffer[64];
    auto scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, scientific.ptr);
    int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    if (exponent >= -5 && exponent < 8) {
        auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        text.assign(buffer, fixed.ptr);
    }
    if (SingleValue(text) != value) {
        // Never expected; nine significant digits always identify a single.
        auto exact =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 8);
        text.assign(buffer, exact.ptr);
    }
    return text;
}

}  // namespace purs
