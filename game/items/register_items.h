#pragma once

namespace game {

// Registers the item types and inventories by name. Idempotent.
void RegisterItemsTypes();

}  // namespace game
