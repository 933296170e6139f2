#include "items/add_delete.h"

namespace purs {

void AddItem() {}
void DeleteItem() {}

}  // namespace purs
