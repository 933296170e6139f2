// How terminal keys become the program's key texts: one character, or character 0
// followed by the PC scan code for a key without a character code. The terminal backend
// names its keys with TerminalKey first, so nothing here knows a terminal library.
#pragma once

#include <string>

namespace purs {

enum class TerminalKey {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    KeypadHome,
    KeypadPageUp,
    KeypadCentre,
    KeypadEnd,
    KeypadPageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    BackTab,
    Enter,
    Backspace,
};

// The key text of a key without a character of its own. While Num Lock is on the cursor
// keys (and the keypad's corner and centre keys) give the keypad digits instead.
std::string KeyTextOf(TerminalKey key, bool num_lock);

// The key text of a typed character: Enter (CR or LF) is "\r", Backspace and Delete
// (8 and 127) are "\b", other ASCII characters stand for themselves, and a character
// outside ASCII becomes its code page 437 code, or "" (no key) when it has none.
std::string KeyTextOfCharacter(char32_t ch);

}  // namespace purs
