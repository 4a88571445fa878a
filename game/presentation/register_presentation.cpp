#include "game/presentation/register_presentation.h"

#include "engine/content/registry.h"
#include "game/presentation/camera/camera_follow.h"
#include "game/presentation/components/animation_player.h"
#include "game/presentation/components/object_activator.h"
#include "game/presentation/components/smooth_parenting.h"

namespace game {

void RegisterPresentationTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<CameraFollow>();
    TypeRegistry::RegisterComponent<AnimationPlayer>();
    TypeRegistry::RegisterComponent<ObjectActivator>();
    TypeRegistry::RegisterComponent<SmoothParenting>();
}

}  // namespace game
