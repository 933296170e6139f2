#include "base/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace purs {
namespace {

struct GlyphCase {
    int code;
    char32_t glyph;
};

constexpr GlyphCase Anchors[] = {
    {0, U' '},         {1, U'\u263A'},    {3, U'\u2665'},    {24, U'\u2191'},   {25, U'\u2193'},
    {26, U'\u2192'},   {27, U'\u2190'},   {32, U' '},        {65, U'A'},        {126, U'~'},
    {127, U'\u2302'},  {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
    {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xFA, U'\u00B7'},
    {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
};

TEST(Cp437, AnchorCodesShowTheirPcGlyphs) {
    for (const auto& c : Anchors) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(c.code)), c.glyph);
    }
}

TEST(Cp437, EveryCodeShowsOneSingleWidthPrintableCharacter) {
    std::string old = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::set<char32_t> glyphs;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        char32_t glyph = Cp437ToUnicode(static_cast<unsigned char>(code));
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1);
        glyphs.insert(glyph);
    }
    std::setlocale(LC_CTYPE, old.c_str());
    EXPECT_EQ(glyphs.size(), 255u);  // only 0 and 32 share the blank
}

TEST(Cp437, UpperHalfReadsBackFromItsGlyph) {
    for (int code = 128; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(code))), code);
    }
}

TEST(Cp437, CharacterWithoutCodeAndControlGlyphsHaveNone) {
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // euro sign
    EXPECT_EQ(UnicodeToCp437(U'\u2191'), -1);  // the arrow of code 24 is a control code
    EXPECT_EQ(UnicodeToCp437(U'A'), -1);
}

TEST(Cp437, TextBecomesUtf8) {
    EXPECT_EQ(Cp437ToUtf8("Caf\x82 \x18\x19 \xC4\xDB"), "Caf\u00E9 \u2191\u2193 \u2500\u2588");
}

}  // namespace
}  // namespace purs
