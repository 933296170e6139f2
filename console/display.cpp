#include "console/display.h"

#include <stdexcept>

#include "console/save_prompts.h"

namespace purs {

namespace {
Display* installed = nullptr;
}

// A save asks its disk questions on the display, so they are installed with it.
void InstallDisplay(Display* display) {
    installed = display;
    InstallSavePrompts(display != nullptr ? &ConsoleSavePrompts() : nullptr);
}

Display& CurrentDisplay() {
    if (installed == nullptr) throw std::logic_error("no display installed");
    return *installed;
}

bool HasDisplay() {
    return installed != nullptr;
}

}  // namespace purs
