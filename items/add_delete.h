// Adding and deleting whole budget items.
#pragma once

namespace purs {

void AddItem();
void DeleteItem();

}  // namespace purs
