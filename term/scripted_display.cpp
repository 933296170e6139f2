#include "term/scripted_display.h"

namespace purs {

ScriptedKeys& ScriptedKeys::Type(const std::string& text) {
    for (char c : text) steps_.push_back({false, std::string(1, c)});
    return *this;
}

ScriptedKeys& ScriptedKeys::Key(const std::string& key) {
    steps_.push_back({false, key});
    return *this;
}

ScriptedKeys& ScriptedKeys::Snap() {
    steps_.push_back({true, {}});
    return *this;
}

size_t ScriptedKeys::KeysLeft() const {
    size_t n = 0;
    for (const auto& s : steps_) n += s.snap ? 0 : 1;
    return n;
}

void ScriptedKeys::Show(const Screen&) {
    ++shows_;
}

void ScriptedKeys::TakeSnaps() {
    while (!steps_.empty() && steps_.front().snap) {
        snapshots_.push_back(TheScreen());
        steps_.pop_front();
    }
}

std::string ScriptedKeys::NextKey() {
    TakeSnaps();
    if (steps_.empty()) throw KeysExhausted();
    std::string key = steps_.front().key;
    steps_.pop_front();
    return key;
}

std::string ScriptedKeys::PollKey() {
    TakeSnaps();
    if (steps_.empty()) return {};
    std::string key = steps_.front().key;
    steps_.pop_front();
    return key;
}

}  // namespace purs
