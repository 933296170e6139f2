// The item syntax of the program's sequential text files (PURSFILE): how one item is read
// from a text and how a number is written so that it reads back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace purs {

// Reads items one after another, like the classic sequential reader: blanks before an item
// are skipped; a text beginning with a double quote ends at its closing quote (commas
// inside belong to it); any other item ends at a comma or a line end (CR LF, LF or a lone
// CR) and loses its trailing blanks. Reading past the last item stops the program with
// "Input past end of file". Any bytes are accepted; nothing is validated. The text must
// outlive the reader and every text it hands out, which are views into it.
class ItemReader {
  public:
    explicit ItemReader(std::string_view text) : text_(text) {}
    std::string_view ReadText();
    float ReadSingle();
    std::int16_t ReadInteger();

  private:
    std::string_view NextItem();
    std::string_view text_;
    size_t pos_ = 0;
};

// The numeric value at the start of an item: optional sign, digits with at most one point,
// an optional exponent ("E" or "D", either case, optional sign, digits). Reading stops at
// the first character that cannot continue the number; an item holding no number is 0.
// A value beyond the single range gives the largest single of its sign, one too small for
// it gives 0, so a damaged file never puts an infinity into the budget.
float SingleValue(std::string_view item);
// The same number rounded to the nearest integer (halves to the even neighbour); values
// beyond the 16-bit range give -32768 or 32767.
std::int16_t IntegerValue(std::string_view item);

// The shortest decimal text that SingleValue reads back as exactly this value: 12.5, 100,
// -3.25, 0.1, 16777216; exponent form ("1e+08", "1.5e-07") only for magnitudes below
// 0.00001 or from 100000000 on, where plain digits would be long and mostly noise.
// Infinities are written as the largest single of their sign and NaN as 0, so the file
// always holds a number.
std::string FormatSingle(float value);

}  // namespace purs
