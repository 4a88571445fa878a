#include "game/tutorial/register_tutorial.h"

#include "engine/content/registry.h"
#include "game/tutorial/unlock_area_multi_targeter.h"

namespace game {

void RegisterTutorialTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<UnlockAreaMultiTargeter>();
}

}  // namespace game
