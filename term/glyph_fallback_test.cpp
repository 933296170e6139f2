#include "term/glyph_fallback.h"

#include <gtest/gtest.h>

namespace purs {
namespace {

TEST(GlyphFallback, LinesArrowsAndSymbolsHaveTheirAlternateGlyphs) {
    const struct {
        unsigned char code;
        char key;
    } cases[] = {
        {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xC9, 'l'}, {0xBF, 'k'}, {0xC0, 'm'},
        {0xBC, 'j'}, {0xC3, 't'}, {0xB9, 'u'}, {0xD1, 'w'}, {0xC1, 'v'}, {0xCE, 'n'},
        {0xB1, 'a'}, {0xDB, '0'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','},
        {0xF8, 'f'}, {0xF1, 'g'}, {0x9C, '}'}, {'A', 0},    {0x82, 0},   {0x01, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AlternateGlyphKey(c.code), c.key) << int(c.code);
}

TEST(GlyphFallback, EveryCodeHasAPrintableAsciiStandIn) {
    for (int code = 0; code < 256; ++code) {
        char shown = AsciiStandIn(static_cast<unsigned char>(code));
        EXPECT_TRUE(shown >= 32 && shown <= 126) << code;
    }
    const struct {
        unsigned char code;
        char shown;
    } cases[] = {
        {'A', 'A'},  {'~', '~'},  {0x00, ' '}, {0x80, 'C'}, {0x82, 'e'}, {0x8E, 'A'},
        {0x99, 'O'}, {0x9A, 'U'}, {0xA4, 'n'}, {0xA5, 'N'}, {0x18, '^'}, {0x19, 'v'},
        {0xC4, '-'}, {0xB3, '|'}, {0xDA, '+'}, {0xDB, '#'}, {0xE1, 's'}, {0x01, '?'},
    };
    for (const auto& c : cases) EXPECT_EQ(AsciiStandIn(c.code), c.shown) << int(c.code);
}

}  // namespace
}  // namespace purs
