#include "term/key_map.h"

#include <gtest/gtest.h>

#include <string>

namespace purs {
namespace {

std::string Extended(char scan_code) {
    return std::string{'\0', scan_code};
}

struct SpecialCase {
    TerminalKey key;
    std::string num_lock_off;
    std::string num_lock_on;
};

TEST(KeyMap, SpecialKeysGiveScanCodesAndCursorKeysDigitsUnderNumLock) {
    const SpecialCase cases[] = {
        {TerminalKey::Up, Extended(0x48), "8"},
        {TerminalKey::Down, Extended(0x50), "2"},
        {TerminalKey::Left, Extended(0x4B), "4"},
        {TerminalKey::Right, Extended(0x4D), "6"},
        {TerminalKey::Home, Extended(0x47), Extended(0x47)},
        {TerminalKey::End, Extended(0x4F), Extended(0x4F)},
        {TerminalKey::PageUp, Extended(0x49), Extended(0x49)},
        {TerminalKey::PageDown, Extended(0x51), Extended(0x51)},
        {TerminalKey::Insert, Extended(0x52), Extended(0x52)},
        {TerminalKey::Delete, Extended(0x53), Extended(0x53)},
        {TerminalKey::KeypadHome, Extended(0x47), "7"},
        {TerminalKey::KeypadCentre, Extended(0x4C), "5"},
        {TerminalKey::F1, Extended(0x3B), Extended(0x3B)},
        {TerminalKey::F10, Extended(0x44), Extended(0x44)},
        {TerminalKey::Enter, "\r", "\r"},
        {TerminalKey::Backspace, "\b", "\b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(static_cast<int>(c.key)));
        EXPECT_EQ(KeyTextOf(c.key, false), c.num_lock_off);
        EXPECT_EQ(KeyTextOf(c.key, true), c.num_lock_on);
    }
}

struct CharacterCase {
    char32_t typed;
    std::string key;
};

TEST(KeyMap, TypedCharactersBecomeKeyTexts) {
    const CharacterCase cases[] = {
        {U'\r', "\r"},       {U'\n', "\r"},       {8, "\b"},
        {127, "\b"},         {27, "\x1b"},        {3, "\x03"},
        {U'a', "a"},         {U'8', "8"},         {U' ', " "},
        {U'\u00E9', "\x82"}, {U'\u00A3', "\x9C"}, {U'\u00BD', "\xAB"},
        {U'\u20AC', ""},     {U'\u4E2D', ""},     {0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("character " + std::to_string(static_cast<unsigned long>(c.typed)));
        EXPECT_EQ(KeyTextOfCharacter(c.typed), c.key);
    }
}

}  // namespace
}  // namespace purs
