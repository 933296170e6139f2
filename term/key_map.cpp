#include "term/key_map.h"

#include "base/cp437.h"

namespace purs {

namespace {

struct KeyCodes {
    TerminalKey key;
    char scan_code;  // PC scan code, sent after character 0
    char keypad;     // the digit while Num Lock is on, 0 when Num Lock does not matter
};

// The PC's scan codes of the extended keys. Only the cursor keys and the keypad keys
// turn into digits under Num Lock: the separate Home/End/PgUp/PgDn/Ins/Del block of a
// PC keyboard ignores Num Lock, and terminals report those keys by name.
constexpr KeyCodes Table[] = {
    {TerminalKey::Up, 0x48, '8'},
    {TerminalKey::Down, 0x50, '2'},
    {TerminalKey::Left, 0x4B, '4'},
    {TerminalKey::Right, 0x4D, '6'},
    {TerminalKey::Home, 0x47, 0},
    {TerminalKey::End, 0x4F, 0},
    {TerminalKey::PageUp, 0x49, 0},
    {TerminalKey::PageDown, 0x51, 0},
    {TerminalKey::Insert, 0x52, 0},
    {TerminalKey::Delete, 0x53, 0},
    {TerminalKey::KeypadHome, 0x47, '7'},
    {TerminalKey::KeypadPageUp, 0x49, '9'},
    {TerminalKey::KeypadCentre, 0x4C, '5'},
    {TerminalKey::KeypadEnd, 0x4F, '1'},
    {TerminalKey::KeypadPageDown, 0x51, '3'},
    {TerminalKey::F1, 0x3B, 0},
    {TerminalKey::F2, 0x3C, 0},
    {TerminalKey::F3, 0x3D, 0},
    {TerminalKey::F4, 0x3E, 0},
    {TerminalKey::F5, 0x3F, 0},
    {TerminalKey::F6, 0x40, 0},
    {TerminalKey::F7, 0x41, 0},
    {TerminalKey::F8, 0x42, 0},
    {TerminalKey::F9, 0x43, 0},
    {TerminalKey::F10, 0x44, 0},
    {TerminalKey::F11, static_cast<char>(0x85), 0},
    {TerminalKey::F12, static_cast<char>(0x86), 0},
    {TerminalKey::BackTab, 0x0F, 0},
};

}  // namespace

std::string KeyTextOf(TerminalKey key, bool num_lock) {
    if (key == TerminalKey::Enter) return "\r";
    if (key == TerminalKey::Backspace) return "\b";
    for (const KeyCodes& codes : Table) {
        if (codes.key != key) continue;
        if (num_lock && codes.keypad != 0) return std::string(1, codes.keypad);
        return std::string{'\0', codes.scan_code};
    }
    return {};
}

std::string KeyTextOfCharacter(char32_t ch) {
    if (ch == '\r' || ch == '\n') return "\r";
    if (ch == 8 || ch == 127) return "\b";
    // A lone character 0 would read as the first half of an extended key.
    if (ch == 0) return {};
    if (ch < 128) return std::string(1, static_cast<char>(ch));
    int code = UnicodeToCp437(ch);
    if (code < 0) return {};
    return std::string(1, static_cast<char>(code));
}

}  // namespace purs
