// A display for tests and fuzzing: keys come from a script, the screen is read back from
// the grid. Running out of keys while the program waits throws KeysExhausted, so a test
// fails clearly instead of hanging.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "term/display.h"

namespace purs {

struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("the scripted keys ran out while the program waited") {}
};

class ScriptedKeys : public Display {
  public:
    // Each character of text is one key ("\r" is Enter, "\b" Backspace).
    ScriptedKeys& Type(const std::string& text);
    // One key of one or two characters, e.g. std::string("\0H", 2).
    ScriptedKeys& Key(const std::string& key);
    // Keeps a copy of the screen as it is at the next key wait.
    ScriptedKeys& Snap();
    const Screen& Snapshot(size_t index) const { return snapshots_.at(index); }
    size_t SnapshotCount() const { return snapshots_.size(); }
    size_t KeysLeft() const;
    bool NumLock() const { return num_lock_; }
    bool Released() const { return released_; }
    int ShowCount() const { return shows_; }

    void Show(const Screen& screen) override;
    std::string NextKey() override;
    std::string PollKey() override;
    void SetNumLock(bool on) override { num_lock_ = on; }
    void Release() override { released_ = true; }

  private:
    struct Step {
        bool snap = false;
        std::string key;
    };
    void TakeSnaps();
    std::deque<Step> steps_;
    std::vector<Screen> snapshots_;
    bool num_lock_ = false;
    bool released_ = false;
    int shows_ = 0;
};

}  // namespace purs
