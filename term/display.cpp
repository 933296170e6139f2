#include "term/display.h"

#include <stdexcept>

namespace purs {

namespace {
Display* installed = nullptr;
}

void InstallDisplay(Display* display) {
    installed = display;
}

Display& CurrentDisplay() {
    if (installed == nullptr) throw std::logic_error("no display installed");
    return *installed;
}

bool HasDisplay() {
    return installed != nullptr;
}

}  // namespace purs
