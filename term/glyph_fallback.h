// How the code page 437 glyphs outside ASCII are shown on a terminal whose character set is
// not UTF-8 (LANG=C, a Latin-1 terminal): the line and block drawing, arrows and a few
// symbols through the terminal's alternate character set, the rest as ASCII stand-ins, so
// that no UTF-8 byte ever reaches such a terminal.
#pragma once

namespace purs {

// The alternate-character-set key (the VT100 letter curses' ACS_ names stand for, such as
// 'q' for a horizontal line or '-' for an up arrow) of the nearest alternate glyph, or 0 when
// the code has none. Double and mixed box lines map to the single ones.
char AlternateGlyphKey(unsigned char code);

// A printable ASCII character for the code: the code itself for 32..126, the base letter of
// an accented one, a look-alike for the symbols, '?' when nothing is near.
char AsciiStandIn(unsigned char code);

}  // namespace purs
