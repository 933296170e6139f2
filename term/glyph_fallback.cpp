#include "term/glyph_fallback.h"

namespace purs {

namespace {

struct GlyphKey {
    unsigned char code;
    char key;
};

// Four codes a line, grouped by the glyph they stand for.
// clang-format off
constexpr GlyphKey AlternateKeys[] = {
    // Box lines, single, double and mixed alike: vertical, horizontal, the four corners,
    // the four tees and the cross.
    {0xB3, 'x'},
    {0xBA, 'x'},
    {0xC4, 'q'},
    {0xCD, 'q'},
    {0xDA, 'l'},
    {0xC9, 'l'},
    {0xD5, 'l'},
    {0xD6, 'l'},
    {0xBF, 'k'},
    {0xBB, 'k'},
    {0xB8, 'k'},
    {0xB7, 'k'},
    {0xC0, 'm'},
    {0xC8, 'm'},
    {0xD4, 'm'},
    {0xD3, 'm'},
    {0xD9, 'j'},
    {0xBC, 'j'},
    {0xBE, 'j'},
    {0xBD, 'j'},
    {0xC3, 't'},
    {0xCC, 't'},
    {0xC6, 't'},
    {0xC7, 't'},
    {0xB4, 'u'},
    {0xB9, 'u'},
    {0xB5, 'u'},
    {0xB6, 'u'},
    {0xC2, 'w'},
    {0xCB, 'w'},
    {0xD1, 'w'},
    {0xD2, 'w'},
    {0xC1, 'v'},
    {0xCA, 'v'},
    {0xCF, 'v'},
    {0xD0, 'v'},
    {0xC5, 'n'},
    {0xCE, 'n'},
    {0xD8, 'n'},
    {0xD7, 'n'},
    // Shades and the full block.
    {0xB0, 'a'},
    {0xB1, 'a'},
    {0xB2, 'a'},
    {0xDB, '0'},
    // Arrows and triangles.
    {0x18, '-'},
    {0x1E, '-'},
    {0x19, '.'},
    {0x1F, '.'},
    {0x1A, '+'},
    {0x10, '+'},
    {0x1B, ','},
    {0x11, ','},
    // Symbols.
    {0x04, '`'},
    {0x07, '~'},
    {0xF9, '~'},
    {0xFA, '~'},
    {0xF8, 'f'},
    {0xF1, 'g'},
    {0xF3, 'y'},
    {0xF2, 'z'},
    {0xE3, '{'},
    {0x9C, '}'},
};
// clang-format on

// Codes 128..191 in order: accented letters by their base letter, the rest by a look-alike.
constexpr char HighStandIns[] =
    "CueaaaaceeeiiiAA"   // 80: C cedilla, u umlaut, ...
    "EaAooouuyOUcLYPf"   // 90: ..., cent, pound, yen, peseta, florin
    "aiounNao?--%%!<>"   // A0: ..., inverted ?, not signs, a half and a quarter, inverted !
    "###|++++++|+++++";  // B0: shades, box lines

}  // namespace

char AlternateGlyphKey(unsigned char code) {
    for (const GlyphKey& known : AlternateKeys)
        if (known.code == code) return known.key;
    return 0;
}

char AsciiStandIn(unsigned char code) {
    if (code >= 32 && code <= 126) return static_cast<char>(code);
    if (code == 0 || code == 0xFF) return ' ';
    if (code >= 0x80 && code < 0xC0) return HighStandIns[code - 0x80];
    switch (code) {
        case 0x18:
        case 0x1E:
            return '^';
        case 0x19:
        case 0x1F:
            return 'v';
        case 0x1A:
        case 0x10:
            return '>';
        case 0x1B:
        case 0x11:
            return '<';
        case 0x07:
        case 0xF9:
        case 0xFA:
        case 0xFE:
            return '*';
        case 0xC4:
        case 0xCD:
            return '-';
        case 0xE1:
            return 's';
        case 0xE6:
            return 'u';
        case 0xF1:
            return '+';
        case 0xF2:
            return '>';
        case 0xF3:
            return '<';
        case 0xF6:
            return '/';
        case 0xF8:
            return 'o';
        case 0xFD:
            return '2';
        default:
            return code >= 0xC0 && code <= 0xDA ? '+' : code >= 0xDB && code <= 0xDF ? '#' : '?';
    }
}

}  // namespace purs
