#include "console/input_state.h"

namespace purs {

void ResetInputState() {
    Input = InputState{};
}

}  // namespace purs
