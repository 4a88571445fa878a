#include "game/presentation/register_presentation.h"

#include "engine/content/registry.h"
#include "game/presentation/camera/camera_adjuster.h"
#include "game/presentation/camera/camera_adjuster_update.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_cover.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/presentation/camera/camera_frustum_check.h"
#include "game/presentation/camera/camera_manager.h"
#include "game/presentation/camera/camera_shake.h"
#include "game/presentation/camera/screen_cover.h"
#include "game/presentation/camera/shaker.h"
#include "game/presentation/components/animation_player.h"
#include "game/presentation/components/object_activator.h"
#include "game/presentation/components/smooth_parenting.h"
#include "game/presentation/splash/splasher.h"
#include "game/presentation/splash/unlock_pop.h"

namespace game {

void RegisterPresentationTypes() {
    using engine::TypeRegistry;
    // The camera rig and its companions.
    TypeRegistry::RegisterComponent<CameraController>();
    TypeRegistry::RegisterComponent<CameraFocusManager>();
    TypeRegistry::RegisterComponent<CameraManager>();
    TypeRegistry::RegisterComponent<CameraFrustumCheck>();
    TypeRegistry::RegisterComponent<CameraAdjuster>();
    TypeRegistry::RegisterComponent<CameraAdjuster_Update>();
    TypeRegistry::RegisterComponent<CameraCover>();
    TypeRegistry::RegisterComponent<ScreenCover>();
    TypeRegistry::RegisterComponent<Shaker>();
    TypeRegistry::RegisterComponent<CameraShake>();
    TypeRegistry::RegisterComponent<AnimationPlayer>();
    TypeRegistry::RegisterComponent<ObjectActivator>();
    TypeRegistry::RegisterComponent<SmoothParenting>();
    // Tweens.
    TypeRegistry::RegisterComponent<Splasher>();
    TypeRegistry::RegisterComponent<UnlockPop>();
}

}  // namespace game
