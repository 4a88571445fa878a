#include "game/presentation/register_presentation.h"

#include "engine/content/registry.h"
#include "game/presentation/camera/camera_follow.h"

namespace game {

void RegisterPresentationTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<CameraFollow>();
}

}  // namespace game
