// What the console needs from whatever shows the screen and delivers keys: a real terminal
// (curses backend) or a script of keys in tests.
#pragma once

#include <string>

#include "term/screen.h"

namespace purs {

class Display {
  public:
    virtual ~Display() = default;
    // Makes the terminal look like the grid. Called only when the program is about to wait.
    virtual void Show(const Screen& screen) = 0;
    // Shows the screen the terminal is to be given back with: nothing but Release follows
    // (or, should something go wrong first, another Show). A display may hold it back and send
    // it with the release, in one piece.
    virtual void ShowLast(const Screen& screen) { Show(screen); }
    // Blocks until a key arrives and returns it as the program's key text: one character,
    // or character 0 followed by the PC scan code for keys without a character code.
    virtual std::string NextKey() = 0;
    // Returns a waiting key at once, or "" when none is waiting.
    virtual std::string PollKey() = 0;
    // While on, the cursor keys arrive as the keypad digits "8", "2", "4" and "6".
    virtual void SetNumLock(bool on) = 0;
    // Gives the terminal back in the state it was found in (before the program ends or
    // hands over to another program). Safe to call more than once.
    virtual void Release() = 0;
};

// The display in use; the program installs one at start, tests install a scripted one.
void InstallDisplay(Display* display);
Display& CurrentDisplay();
bool HasDisplay();

}  // namespace purs
