#include "game/economy/register_economy.h"

#include "engine/content/registry.h"

namespace game {

void RegisterEconomyTypes() {
    using engine::TypeRegistry;
    // Pickups, spawners, cash stacks, generators.

    // Pay zones and money on screen.
}

}  // namespace game
