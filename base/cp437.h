// Code page 437, the PC's character set, as Unicode: the glyph each of the 256 codes shows
// (the control codes 1..31 and 127 included, as the PC's screen drew them), and back.
#pragma once

#include <string>
#include <string_view>

namespace purs {

// The Unicode character shown for a code page 437 code; code 0 shows as a blank.
char32_t Cp437ToUnicode(unsigned char code);

// The code page 437 code in 128..255 whose glyph is the character, or -1 when there is
// none. Used for typed characters outside ASCII, so the control glyphs are never returned.
int UnicodeToCp437(char32_t ch);

// Appends the character in UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

// Code page 437 text as UTF-8, every code shown by its glyph.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace purs
