#include "store/file_items.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "console/program_exit.h"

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

}  // namespace

std::string ItemReader::NextItem() {
    if (pos_ >= text_.size()) throw FatalError("Input past end of file");
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) throw FatalError("Input past end of file");

    std::string item;
    if (text_[pos_] == '"') {
        // A quoted text ends at its closing quote. One without a closing quote ends at the
        // line end, so an unbalanced quote damages one line instead of swallowing the rest
        // of the file. Whatever stands between the quote and the separator is dropped.
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"' && !IsLineEnd(text_[pos_]))
            item += text_[pos_++];
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    } else {
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]))
            item += text_[pos_++];
        while (!item.empty() && IsBlank(item.back())) item.pop_back();
    }

    if (pos_ < text_.size()) {
        if (text_[pos_] == ',') {
            ++pos_;
        } else if (text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        } else {
            ++pos_;  // '\n'
        }
    }
    return item;
}

std::string ItemReader::ReadText() {
    return NextItem();
}
float ItemReader::ReadSingle() {
    return SingleValue(NextItem());
}
std::int16_t ItemReader::ReadInteger() {
    return IntegerValue(NextItem());
}

float SingleValue(std::string_view item) {
    return DecimalValue<float>(item);
}

std::int16_t IntegerValue(std::string_view item) {
    double value = std::nearbyint(DecimalValue<double>(item));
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
