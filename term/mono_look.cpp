#include "term/mono_look.h"

namespace purs {

MonoLook MonoLookOf(const Cell& cell, int usual_ground) {
    MonoLook look;
    look.bold = (cell.fg & 8) != 0;
    look.blink = (cell.fg & 16) != 0;
    look.reverse = (cell.bg & 7) != (usual_ground & 7);
    return look;
}

}  // namespace purs
